// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

extern const BankCase kCardMercantil{389, &qk::test::FillCedente, "9", true, false, true, true};

} // namespace qk::test::banks
