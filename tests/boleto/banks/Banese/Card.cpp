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

extern const BankCase kCardBanese{47, &BaneseCedente240, "1", true, true, true, true};

} // namespace qk::test::banks
