// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Cresol: the Cresol SC/RS CNAB 400 files under 133, segments P and Q of its own
extern const BankCase kCardCresol{
    .numero = 133,
    .configure = &CresolSCRSCedente,
    .carteira = "9",
    .remessa400 = true, .remessa240 = true, .retorno400 = true, .retorno240 = true,
    .outroBanco = [](const std::string& f, bool c240) {
        return f + (c240 ? "" : ":") + " não é um arquivo de retorno do Cresol";
    },
    .lugares240 = {0, 20, 0, 0, 0, 0},
    .lugares400 = {0, 20, 0, 0, 0, 0},
    .campoLivre = {4, 7},
    .especies400 = {1, 148, 149, kEspeciesCresol400},
    .especies240 = {2, 107, 108, {{"CH", "01"}, {"DM", "02"}, {"DMI", "02"}, {"DS", "04"}, {"DSI", "04"}, {"DR", "06"},
        {"LC", "07"}, {"NP", "12"}, {"RC", "17"}, {"ND", "19"}, {"BDP", "32"}}},
    .contaX400 = {true, nullptr, kContaXBradesco400},
    .contaX240 = {true, nullptr, kContaXFebraban240},
    .agenciaX400 = {true, nullptr},
    .agenciaX240 = {true, nullptr, {{0, 58}, {1, 59}}},
    .retornos =
        {
            {"retorno.ret", kLevasCresol400},
            {"retorno240.ret", kLevasBase240},
        },
};

} // namespace qk::test::banks
