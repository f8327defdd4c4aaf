// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

extern const BankCase kCardCitiBank{745, &qk::test::FillCedente, "1", false, true, true, true};

} // namespace qk::test::banks
