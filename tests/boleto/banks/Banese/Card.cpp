// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Banese: branch 12, account 12345 and its digit 6.
void BaneseCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.SetAgencia("12");
}

void BaneseCedente240(TQkCedente& c) {
    BaneseCedente(c);
    c.Convenio = "1234567";
}

extern const BankCase kCardBanese{
    .numero = 47,
    .configure = &BaneseCedente240,
    .carteira = "1",
    .remessa400 = true, .remessa240 = true, .retorno400 = true, .retorno240 = true,
    .lugares240 = {0, 20, 0, 0, 0, 0},
    .campoLivre = {2, 8},
    // Banese's CNAB 400 148-149 are the issue fields
    .especies400 = {1, 148, 149, {}},
    .especies240 = {2, 107, 108, kEspeciesFebraban240},
    .contaX400 = {true, kBarras},
    .contaX240 = {true, kBarras},
    .agenciaX400 = {true, nullptr},
    .agenciaX240 = {true, kR240},
};

} // namespace qk::test::banks
