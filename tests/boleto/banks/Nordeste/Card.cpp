// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

extern const BankCase kCardNordeste{
    .numero = 4,
    .configure = &qk::test::FillCedente,
    .carteira = "01",
    .remessa400 = true, .remessa240 = false, .retorno400 = true, .retorno240 = false,
    .campoLivre = {4, 7},
    .especies400 = {1, 148, 149, {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"}}},
    .contaX400 = {true, kBarras},
    .agenciaX400 = {true, nullptr},
};

} // namespace qk::test::banks
