// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Sicoob: beneficiary code 1234567, the seven its free field carries, modalidade 01.
void SicoobCedente(TQkCedente& c) {
    // The shared data go in first, so that the two assignments below have the last word on their
    // fields.
    qk::test::FillCedente(c);
    // Seven digits fill the free field's place exactly; the CNAB 400 place is nine wide, as
    // lugares400 says.
    c.CodigoCedente = "1234567";
    // Kept as text with its leading zero, since both the barcode and the records give the
    // modalidade two positions.
    c.Modalidade = "01";
}

// The two formats need separate espécie tables because they number the same document differently:
// DM is 01 in CNAB 400 and 02 in CNAB 240, while 12 means DS in the first and NP in the second. In
// the CNAB 240 return the code is read from 59 for 13 positions, so it spans the twelve of the
// account and its digit at 71.
extern const BankCase kCardBancoob{
    .numero = 756,
    .configure = &SicoobCedente,
    .carteira = "1",
    .remessa400 = true, .remessa240 = true, .retorno400 = true, .retorno240 = true,
    .outroBanco = [](const std::string& f, bool) { return f + " não é um arquivo de retorno do SICOOB"; },
    .lugares240 = {0, 20, 0, 2, 10, 0},
    .lugares400 = {9, 0, 0, 2, 0, 0},
    .campoLivre = {4, 0, false, {7, 0, 0, 2, 0, 0}},
    .especies400 = {1, 148, 149, {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"}}},
    .especies240 = {2, 107, 108, {{"CH", "01"}, {"DM", "02"}, {"DMI", "03"}, {"DS", "04"}, {"DSI", "05"}, {"DR", "06"},
        {"LC", "07"}, {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"}, {"NPR", "13"},
        {"TM", "14"}, {"TS", "15"}, {"NS", "16"}, {"RC", "17"}, {"FAT", "18"}, {"ND", "19"}, {"AP", "20"}, {"ME", "21"},
        {"PC", "22"}, {"NF", "23"}, {"DD", "24"}, {"BDP", "32"}}},
    .contaX400 = {true, nullptr, {{1, 31}}},
    .contaX240 = {true, nullptr, kContaXFebraban240},
    .agenciaX400 = {true, nullptr, {{0, 31}, {1, 22}, {1, 147}}},
    .agenciaX240 = {true, nullptr, kAgenciaXFebraban240},
    .retornos =
        {
            // header 47-76 the name; detail 18-21 the agency, 22 its digit, 23-30 the account, 31 its digit
            {"retorno.ret", {{Dado::nome, 1, 47, 30}, {Dado::tipo, 2, 2, 2}, {Dado::documento, 2, 4, 14},
             {Dado::agencia, 2, 18, 4}, {Dado::agenciaDigito, 2, 22, 1}, {Dado::conta, 2, 23, 8},
             {Dado::contaDigito, 2, 31, 1}}},
            {"retorno240.ret", {{Dado::tipo, 2, 18, 1}, {Dado::documento, 1, 19, 14}, {Dado::agencia, 1, 53, 5},
             {Dado::conta, 1, 59, 12}, {Dado::contaDigito, 1, 71, 1}, {Dado::codigo, 1, 59, 13},
             {Dado::nome, 1, 73, 30}}},
        },
};

} // namespace qk::test::banks
