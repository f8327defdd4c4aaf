// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// ABC Brasil: Santander's transmission code, modality 121, a seven-digit operation and a convênio.
void ABCCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.CodigoTransmissao = "123400001234567";
    c.Convenio = "12345678";
    c.Modalidade = "121";
    c.Operacao = "1234567";
}

extern const BankCase kCardABCBrasil{
    .numero = 246,
    .configure = &ABCCedente,
    .carteira = "101",
    .remessa400 = true, .remessa240 = true, .retorno400 = false, .retorno240 = true,
    .outroBanco = [](const std::string& f, bool) {
        return f + " não é um arquivo de retorno do banco\r\nBanco ABC Brasil";
    },
    .lugares240 = {0, 20, 0, 3, 0, 0},
    .lugares400 = {0, 0, 20, 0, 0, 0},
    .campoLivre = {4, 0, false, {0, 0, 0, 3, 7, 0}},
    .especies400 = {1, 148, 149, {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "06"}, {"LC", "07"}}},
    // ABC's segment P writes 02 whatever the species
    .especies240 = {2, 107, 108, {{"DM", "02"}}},
    .contaX400 = {true, nullptr, kContaXSantander400},
    .contaX240 = {true, nullptr},
    .agenciaX400 = {true, kR400},
    .agenciaX240 = {true, nullptr},
    .retornos =
        {
            {"retorno240.ret", {{Dado::tipo, 1, 18, 1}, {Dado::documento, 1, 19, 14}, {Dado::codigo, 1, 33, 20},
             {Dado::nome, 1, 73, 30}}},
        },
};

} // namespace qk::test::banks
