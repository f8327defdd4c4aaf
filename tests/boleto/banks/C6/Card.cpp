// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// C6: its nosso número fills ten of its row's eleven, so no boleto of it is printed or sent yet
extern const BankCase kCardC6{
    .numero = 336,
    .configure = &qk::test::FillCedente,
    .carteira = "9",
    .remessa400 = true, .remessa240 = false, .retorno400 = true, .retorno240 = true,
    .semCodigoBarras = "O campo nosso numero do registro campo livre deve ter 11 dígitos",
    .lugares400 = {12, 0, 0, 0, 0, 0},
    .campoLivre = {4, 7},
    // not served yet: the form takes no setting of it
    .contaX400 = {true, nullptr},
    .agenciaX400 = {true, nullptr},
    .retornos =
        {
            {"retorno.ret", kLevasBase400},
            {"retorno240.ret", kLevasBase240},
        },
};

} // namespace qk::test::banks
