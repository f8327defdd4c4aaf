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
    .retornos =
        {
            // header 27-30 the agency, 33-39 the account, 40 its digit
            {"retorno.ret", {{Dado::agencia, 1, 27, 4}, {Dado::conta, 1, 33, 7}, {Dado::contaDigito, 1, 40, 1},
             {Dado::nome, 1, 47, 30}, {Dado::tipo, 2, 2, 2}, {Dado::documento, 2, 4, 14}}},
        },
};

} // namespace qk::test::banks
