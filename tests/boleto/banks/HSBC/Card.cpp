// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// HSBC: a CSB range of 12345, beneficiary code 1234567.
void HsbcCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.CodigoCedente = "1234567";
    c.Convenio = "12345";
}

// HSBC codes no DM: its duplicata is DP.
void HsbcTitulo(TQkTitulo& t) { t.EspecieDoc = "DP"; }

extern const BankCase kCardHSBC{399, &HsbcCedente, "CSB", true, false, true, true, &HsbcTitulo,
    [](const std::string& f, bool) { return f + " não é um arquivo de retorno do HSBC"; }};

} // namespace qk::test::banks
