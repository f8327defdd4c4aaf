// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Banco da Amazônia: a convênio of four digits gives nosso números of sixteen.
void FillCedenteAmazonia(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Convenio = "1234";
}

extern const BankCase kCardAmazonia{
    .numero = 3,
    .configure = &FillCedenteAmazonia,
    .carteira = "2",
    .remessa400 = false, .remessa240 = true, .retorno400 = true, .retorno240 = true,
    .lugares240 = {0, 20, 0, 0, 0, 0},
    // carteira 001's form carries the agency; the convênio of the others' is read for those carteiras
    .campoLivre = {3, 0},
    .especies240 = {2, 107, 108, {{"DM", "02"}, {"RC", "17"}, {"NP", "12"}, {"NS", "16"}, {"ND", "19"}, {"DS", "04"}}},
    .contaX240 = {true, nullptr, kContaXFebraban240},
    .agenciaX240 = {true, kBarras},
    .retornos =
        {
            // an account of seven from 32, its digit at 40
            {"retorno.ret", Com(Sem(kLevasConvenio6, {Dado::conta}), {{Dado::conta, 1, 32, 7}})},
            {"retorno240.ret", kLevasBase240},
        },
};

} // namespace qk::test::banks
