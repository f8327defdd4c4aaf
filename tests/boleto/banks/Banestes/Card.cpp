// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

extern const BankCase kCardBanestes{
    .numero = 21,
    .configure = &qk::test::FillCedente,
    .carteira = "2",
    .remessa400 = true, .remessa240 = true, .retorno400 = true, .retorno240 = true,
    .campoLivre = {0, 11, false, {0, 0, 0, 1, 0, 0}},
    // Banestes' CNAB 400 148-149 are who issues; its segment P numbers the FEBRABAN list up to DD
    .especies400 = {1, 148, 149, {}},
    .especies240 = {2, 107, 108,
                    std::vector<EspecieCodigo>(kEspeciesFebraban240.begin(), kEspeciesFebraban240.end() - 1)},
    .contaX400 = {true, kR400},
    // its records carry no account digit
    .contaX240 = {true, nullptr},
    .agenciaX400 = {true, nullptr},
    .agenciaX240 = {true, nullptr},
    .retornos =
        {
            // header 27-37 the account
            {"retorno.ret", {{Dado::conta, 1, 27, 11}, {Dado::nome, 1, 47, 30}, {Dado::tipo, 2, 2, 2},
             {Dado::documento, 2, 4, 14}}},
            {"retorno240.ret", {{Dado::tipo, 1, 18, 1}, {Dado::documento, 1, 19, 14}, {Dado::conta, 1, 59, 12},
             {Dado::nome, 1, 73, 30}}},
        },
};

} // namespace qk::test::banks
