// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

extern const BankCase kCardUniprimeNortePR{
    .numero = 84,
    .configure = &qk::test::FillCedente,
    .carteira = "9",
    .remessa400 = true, .remessa240 = false, .retorno400 = true, .retorno240 = true,
    .lugares400 = {20, 0, 0, 0, 0, 0},
    .campoLivre = {4, 7},
    .especies400 = {1, 148, 149, kEspeciesUniprime},
    .contaX400 = {true, nullptr, kContaXBradesco400},
    .agenciaX400 = {true, nullptr},
    .retornos =
        {
            {"retorno.ret", kLevasBase400},
            {"retorno240.ret", kLevasBase240},
        },
};

} // namespace qk::test::banks
