// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

extern const BankCase kCardBradesco{237, &qk::test::FillCedente, "9", true, true, true, true};

} // namespace qk::test::banks
