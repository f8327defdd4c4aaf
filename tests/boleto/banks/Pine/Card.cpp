// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Test data for Pine, bank 643, which has CNAB 400 files only, so the wrong-bank message ignores
// its layout flag. The beneficiary setup is the one named for Daycoval, with carteira 112. Both
// return fixtures, the plain one and the one with reasons, are checked against the same list of
// header and detail fields, so a change to that shared list affects both.
extern const BankCase kCardPine{
    .numero = 643,
    .configure = &DaycovalCedente,
    .carteira = "112",
    .remessa400 = true, .remessa240 = false, .retorno400 = true, .retorno240 = false,
    .outroBanco = [](const std::string& f, bool) { return f + " não é um arquivo de retorno do Banco Pine"; },
    .lugares400 = {20, 0, 0, 0, 0, 0},
    .campoLivre = {4, 0, false, {0, 0, 0, 0, 7, 0}},
    .especies400 = {1, 148, 149, {{"DM", "01"}, {"NP", "02"}, {"CH", "03"}, {"LC", "04"}, {"RE", "05"}, {"AS", "08"},
        {"DS", "12"}, {"CD", "31"}, {"OU", "99"}}},
    .contaX400 = {true, nullptr},
    .agenciaX400 = {true, nullptr},
    .retornos =
        {
            {"retorno.ret", kLevasCodigo400},
            {"retorno-motivos.ret", kLevasCodigo400},
        },
};

} // namespace qk::test::banks
