// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Banco do Brasil numbers its titles by convênio: seven digits here.
void FillCedenteBB(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Convenio = "1234567";
}

extern const BankCase kCardBrasil{
    .numero = 1,
    .configure = &FillCedenteBB,
    .carteira = "17",
    .remessa400 = true, .remessa240 = true, .retorno400 = true, .retorno240 = true,
    .lugares240 = {0, 9, 0, 3, 0, 0},
    .lugares400 = {0, 7, 0, 3, 0, 0},
    .especies400 = {1, 148, 149, {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"LC", "08"}, {"DS", "12"},
        {"ND", "13"}}},
    .especies240 = {2, 107, 108, {{"CH", "01"}, {"DM", "02"}, {"DMI", "03"}, {"DS", "04"}, {"DSI", "05"}, {"DR", "06"},
        {"LC", "07"}, {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"}, {"NPR", "13"},
        {"TM", "14"}, {"TS", "15"}, {"NS", "16"}, {"RC", "17"}, {"FAT", "18"}, {"ND", "19"}, {"AP", "20"}, {"ME", "21"},
        {"PC", "22"}}},
    .contaX400 = {true, nullptr, {{0, 40}, {1, 31}}},
    .contaX240 = {true, nullptr, kContaXFebraban240},
    .agenciaX400 = {true, nullptr, kAgenciaXConvenio400},
    .agenciaX240 = {true, nullptr, kAgenciaXFebraban240},
    .retornos =
        {
            // header 27-30 the agency, 31 its digit, 32-39 the account, 40 its digit; the convênio at 150-156
            {"retorno.ret", {{Dado::agencia, 1, 27, 4}, {Dado::agenciaDigito, 1, 31, 1}, {Dado::conta, 1, 32, 8},
             {Dado::contaDigito, 1, 40, 1}, {Dado::codigo, 1, 150, 7}, {Dado::convenio, 1, 150, 7},
             {Dado::nome, 1, 47, 30}}},
            {"retorno240.ret", Com(Sem(kLevasBase240, {Dado::convenio}), {{Dado::convenio, 1, 33, 9}})},
        },
    // its barcode carries seven, inside the nosso número of the form a seven-digit convênio
    // writes, in no marked row; its CNAB 240 headers would take nine
    .maximosProprios = {boleto::CampoBanco::Convenio},
};

} // namespace qk::test::banks
