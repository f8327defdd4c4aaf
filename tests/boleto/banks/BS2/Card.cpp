// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// its layout takes no CNAB 240 file
extern const BankCase kCardBS2{
    .numero = 218,
    .configure = &qk::test::FillCedente,
    .carteira = "1",
    .remessa400 = true, .remessa240 = false, .retorno400 = true, .retorno240 = false,
    .outroBanco = [](const std::string& f, bool) { return f + " não é um arquivo de retorno do Banco Bs2"; },
    .recusa240 = "Não permitido para o layout deste banco.",
    .campoLivre = {0, 0, false, {10, 0, 0, 0, 0, 0}},
    // BS2 writes 09 for every title, which its return reads as DM
    .especies400 = {1, 148, 149, {{"DM", "09"}}},
    .contaX400 = {true, nullptr},
    .agenciaX400 = {true, nullptr},
    .retornos =
        {
            {"retorno.ret", {}},
        },
};

} // namespace qk::test::banks
