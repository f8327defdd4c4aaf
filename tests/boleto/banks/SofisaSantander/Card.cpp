// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// its layout takes no CNAB 240 file
extern const BankCase kCardSofisaSantander{
    .numero = 637,
    .configure = &SantanderCedente,
    .carteira = "101",
    .remessa400 = true, .remessa240 = false, .retorno400 = true, .retorno240 = true,
    .outroBanco = [](const std::string& f, bool c240) {
        return f + (c240 ? ": " : " ") + "não é um arquivo de retorno do Banco Sofisa";
    },
    .recusa240 = "Não permitido para o layout deste banco.",
    .numeroDosArquivos = 33,
    .lugares240 = {0, 0, 15, 0, 0, 0},
    .lugares400 = {0, 0, 20, 0, 0, 0},
    .campoLivre = {0, 0, false, {7, 0, 0, 3, 0, 0}},
    .especies400 = {1, 148, 149, kEspeciesSantander400},
    .contaX400 = {true, nullptr},
    .agenciaX400 = {true, kR400},
    .retornos =
        {
            {"retorno.ret", kLevasSantander400},
            {"retorno240.ret", kLevasBase240},
        },
};

} // namespace qk::test::banks
