// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

extern const BankCase kCardUnicredRS{
    .numero = 91,
    .configure = &ConvenioCedente240,
    .carteira = "9",
    .remessa400 = true, .remessa240 = true, .retorno400 = true, .retorno240 = true,
    // the CNAB 240 headers' account block carries its code
    .lugares240 = {14, 20, 0, 0, 0, 0},
    .lugares400 = {20, 0, 0, 0, 0, 0},
    .campoLivre = {4, 10, true},
    // Unicred RS and ES write no species in either layout
    .especies400 = {1, 148, 149, {}},
    .especies240 = {2, 107, 108, {}},
    .contaX400 = {true, kBarras},
    .contaX240 = {true, kBarras},
    .agenciaX400 = {true, kR400},
    .agenciaX240 = {true, nullptr, kAgenciaXFebraban240},
    .retornos =
        {
            {"retorno.ret", kLevasBase400},
            // 59-72 the code
            {"retorno240.ret", Com(Sem(kLevasBase240, {Dado::conta, Dado::contaDigito}), {{Dado::codigo, 1, 59, 14}})},
        },
};

} // namespace qk::test::banks
