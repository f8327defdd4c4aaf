// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Sets out bank 237 as constant data, with both remittance layouts and both return layouts
// switched on. Species, X digits and the values a return must bring come from named tables; other
// cards use several of them too, so a change there reaches further than this bank.
extern const BankCase kCardBradesco{
    .numero = 237,
    .configure = &qk::test::FillCedente,
    .carteira = "9",
    .remessa400 = true, .remessa240 = true, .retorno400 = true, .retorno240 = true,
    .lugares240 = {0, 20, 0, 0, 0, 0},
    .lugares400 = {20, 0, 0, 0, 0, 0},
    .campoLivre = {4, 7},
    .especies400 = {1, 148, 149, kEspeciesBase400},
    .especies240 = {2, 107, 108, kEspeciesFebraban240},
    .contaX400 = {true, nullptr, kContaXBradesco400},
    .contaX240 = {true, nullptr, kContaXFebraban240},
    .agenciaX400 = {true, nullptr},
    .agenciaX240 = {true, nullptr, kAgenciaXFebraban240},
    .retornos =
        {
            {"retorno.ret", kLevasBase400},
            {"retorno240.ret", kLevasBase240},
        },
};

} // namespace qk::test::banks
