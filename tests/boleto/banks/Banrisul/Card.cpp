// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

extern const BankCase kCardBanrisul{
    .numero = 41,
    .configure = &ConvenioCedente240,
    .carteira = "1",
    .remessa400 = true, .remessa240 = true, .retorno400 = true, .retorno240 = true,
    .outroBanco = [](const std::string& f, bool) {
        return "\"" + f + "\" não é um arquivo de retorno do(a) BANRISUL";
    },
    // the CNAB 400 agency-and-code number: the code in its places after the agency's four
    .lugares240 = {0, 13, 0, 0, 0, 0},
    .lugares400 = {9, 0, 0, 0, 0, 0},
    .campoLivre = {4, 0},
    // Banrisul's CNAB 400 148-149 are the issuance code; its segment P writes 02, DM, for every title
    .especies400 = {1, 148, 149, {}},
    .especies240 = {2, 107, 108, {{"DM", "02"}}},
    .contaX400 = {true, nullptr},
    .contaX240 = {true, nullptr, kContaXFebraban240},
    .agenciaX400 = {true, nullptr},
    .agenciaX240 = {true, nullptr, kAgenciaXFebraban240},
    .retornos =
        {
            {"retorno.ret", {{Dado::agencia, 1, 27, 4}, {Dado::codigo, 1, 31, 9}, {Dado::nome, 1, 47, 30}}},
            // the batch header a position later; its convênio of zeros names none
            {"retorno240.ret", {{Dado::tipo, 1, 18, 1}, {Dado::documento, 2, 20, 14}, {Dado::convenio, 2, 34, 13},
             {Dado::agencia, 2, 54, 5}, {Dado::agenciaDigito, 2, 59, 1}, {Dado::conta, 2, 60, 12},
             {Dado::contaDigito, 2, 72, 1}, {Dado::nome, 1, 73, 30}}},
        },
    // exactly as many as the contract says: a shorter one is refused in the same words
    .maximosProprios = {boleto::CampoBanco::CodigoCedente},
};

} // namespace qk::test::banks
