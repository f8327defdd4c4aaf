// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

extern const BankCase kCardCitiBank{
    .numero = 745,
    .configure = &qk::test::FillCedente,
    .carteira = "1",
    .remessa400 = false, .remessa240 = true, .retorno400 = true, .retorno240 = true,
    .lugares240 = {20, 0, 0, 0, 0, 0},
    .campoLivre = {0, 9, true},
    // Citibank's segment P codes its duplicatas as 03
    .especies240 = {2, 107, 108, {{"DM", "03"}, {"DMI", "03"}}},
    .contaX240 = {true, kBarras},
    .agenciaX240 = {true, nullptr},
    .retornos =
        {
            // the detail's agency of five from 26; an account of ten digits is not there
            {"retorno.ret",
             Com(Sem(kLevasBase400, {Dado::agencia, Dado::conta, Dado::contaDigito}), {{Dado::agencia, 2, 26, 5}})},
            {"retorno240.ret", kLevasBase240},
        },
};

} // namespace qk::test::banks
