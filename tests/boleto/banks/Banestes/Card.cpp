// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

extern const BankCase kCardBanestes{21, &qk::test::FillCedente, "2", true, true, true, true};

} // namespace qk::test::banks
