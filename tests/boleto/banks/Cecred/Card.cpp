// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Cecred: the convênio of six digits its free field carries.
void CecredCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Convenio = "123456";
}

extern const BankCase kCardCecred{
    .numero = 85,
    .configure = &CecredCedente,
    .carteira = "1",
    .remessa400 = true, .remessa240 = true, .retorno400 = true, .retorno240 = true,
    .outroBanco = [](const std::string& f, bool) { return f + " não é um arquivo de retorno do Banco Cecred"; },
    .lugares240 = {0, 20, 0, 0, 0, 0},
    .lugares400 = {0, 7, 0, 3, 0, 0},
    .campoLivre = {0, 8, true, {0, 6, 0, 0, 0, 0}},
    .especies400 = {1, 148, 149, {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"LC", "08"}, {"DS", "12"},
        {"ND", "13"}}},
    // Cecred's segment P writes 02 for DM and 04, DS, for any other
    .especies240 = {2, 107, 108, {{"DM", "02"}, {"DS", "04"}}},
    .contaX400 = {true, kBarras},
    .contaX240 = {true, kBarras},
    .agenciaX400 = {true, nullptr, kAgenciaXConvenio400},
    .agenciaX240 = {true, nullptr, kAgenciaXFebraban240},
    .retornos =
        {
            {"retorno.ret", Sem(kLevasConvenio6, {Dado::convenio})},
            // 60-70 the account
            {"retorno240.ret", {{Dado::tipo, 1, 18, 1}, {Dado::documento, 1, 19, 14}, {Dado::conta, 1, 60, 11},
             {Dado::nome, 1, 73, 30}}},
        },
};

} // namespace qk::test::banks
