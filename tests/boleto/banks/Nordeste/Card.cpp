// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

extern const BankCase kCardNordeste{4, &qk::test::FillCedente, "01", true, false, true, false};

} // namespace qk::test::banks
