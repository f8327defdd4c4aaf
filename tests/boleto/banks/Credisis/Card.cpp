// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// CrediSIS: modality 1, no convênio, as the boleto screens register.
void CredisisCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Modalidade = "1";
}

extern const BankCase kCardCredisis{
    .numero = 97,
    .configure = &CredisisCedente,
    .carteira = "17",
    .remessa400 = true, .remessa240 = true, .retorno400 = true, .retorno240 = true,
    .outroBanco = [](const std::string& f, bool) { return f + " não é um arquivo de retorno do CrediSIS"; },
    .lugares240 = {0, 20, 0, 0, 0, 0},
    .lugares400 = {0, 7, 0, 3, 0, 0},
    .campoLivre = {4, 0, false, {0, 6, 0, 0, 0, 0}},
    .especies400 = {1, 148, 149, kEspeciesFebraban240},
    .especies240 = {2, 107, 108, kEspeciesFebraban240},
    .contaX400 = {true, nullptr, {{0, 40}, {1, 31}}},
    .contaX240 = {true, nullptr, kContaXFebraban240},
    .agenciaX400 = {true, nullptr, kAgenciaXConvenio400},
    .agenciaX240 = {true, nullptr},
    .retornos =
        {
            {"retorno.ret", kLevasConvenio6},
            // a beneficiary whose convênio is not of seven digits is read at 41-46, blank here: its code and
            // convênio stay
            {"retorno-convenio7.ret", kLevasConvenio6},
            {"retorno240.ret", kLevasBase240},
        },
};

} // namespace qk::test::banks
