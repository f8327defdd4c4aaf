// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

extern const BankCase kCardRendimento{
    .numero = 633,
    .configure = &qk::test::FillCedente,
    .carteira = "9",
    .remessa400 = true, .remessa240 = false, .retorno400 = true, .retorno240 = true,
    .outroBanco = [](const std::string& f, bool c240) {
        return f + (c240 ? ": " : " ") + "não é um arquivo de retorno do RENDIMENTO";
    },
    .lugares400 = {14, 0, 0, 0, 0, 0},
    .campoLivre = {4, 7},
    .especies400 = {1, 148, 149, {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"},
        {"OU", "99"}}},
    .contaX400 = {true, nullptr},
    .agenciaX400 = {true, nullptr},
    .retornos =
        {
            // header 27-30 the agency (zeros here: none) and 31-37 the account inside the code
            {"retorno.ret", Com(kLevasCodigo400, {{Dado::agencia, 1, 27, 4}, {Dado::conta, 1, 31, 7}})},
            {"retorno240.ret", kLevasBase240},
        },
};

} // namespace qk::test::banks
