// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Daycoval: the beneficiary's seven-digit operation goes into the free field.
void DaycovalCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Operacao = "1234567";
}

extern const BankCase kCardDaycoval{
    .numero = 707,
    .configure = &DaycovalCedente,
    .carteira = "121",
    .remessa400 = true, .remessa240 = false, .retorno400 = true, .retorno240 = false,
    .lugares400 = {20, 0, 0, 0, 0, 0},
    .campoLivre = {0, 0, false, {0, 0, 0, 0, 7, 0}},
    .especies400 = {1, 148, 149, {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "09"}}},
    .contaX400 = {true, nullptr},
    .agenciaX400 = {true, nullptr},
    .retornos =
        {
            {"retorno.ret", kLevasCodigo400},
        },
};

} // namespace qk::test::banks
