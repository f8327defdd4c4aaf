// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Daycoval: the beneficiary's seven-digit operation goes into the free field.
void DaycovalCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Operacao = "1234567";
}

extern const BankCase kCardDaycoval{707, &DaycovalCedente, "121", true, false, true, false};

} // namespace qk::test::banks
