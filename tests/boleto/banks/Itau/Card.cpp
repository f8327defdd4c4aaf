// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

extern const BankCase kCardItau{
    .numero = 341,
    .configure = &qk::test::FillCedente,
    .carteira = "109",
    .remessa400 = true, .remessa240 = true, .retorno400 = true, .retorno240 = true,
    .outroBanco = [](const std::string& f, bool c240) {
        return f + (c240 ? ": " : " ") + "não é um arquivo de retorno do BANCO ITAU SA";
    },
    .campoLivre = {4, 5},
    .especies400 = {1, 148, 149, {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"ME", "04"}, {"RC", "05"}, {"CT", "06"},
        {"CS", "07"}, {"DS", "08"}, {"LC", "09"}, {"ND", "13"}, {"DD", "15"}, {"EC", "16"}, {"PS", "17"}}},
    .especies240 = {2, 107, 108, {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"ME", "04"}, {"RC", "05"}, {"CTR", "06"},
        {"CSG", "07"}, {"DS", "08"}, {"LC", "09"}, {"ND", "13"}, {"DD", "15"}, {"EC", "16"}, {"CPS", "17"},
        {"BDP", "18"}}},
    .contaX400 = {true, kBarras},
    .contaX240 = {true, kBarras},
    .agenciaX400 = {true, nullptr},
    .agenciaX240 = {true, nullptr},
};

} // namespace qk::test::banks
