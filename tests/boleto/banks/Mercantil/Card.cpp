// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

extern const BankCase kCardMercantil{
    .numero = 389,
    .configure = &qk::test::FillCedente,
    .carteira = "9",
    .remessa400 = true, .remessa240 = false, .retorno400 = true, .retorno240 = true,
    .lugares400 = {9, 0, 0, 0, 0, 0},
    .campoLivre = {0, 0, false, {9, 0, 0, 0, 0, 0}},
    // Mercantil's detail writes 01 whatever the species
    .especies400 = {1, 148, 149, {{"DM", "01"}}},
    .contaX400 = {true, nullptr},
    .agenciaX400 = {true, nullptr},
    .retornos =
        {
            // an account of ten digits is not in the detail
            {"retorno.ret", Sem(kLevasBase400, {Dado::conta, Dado::contaDigito})},
            {"retorno240.ret", kLevasBase240},
        },
};

} // namespace qk::test::banks
