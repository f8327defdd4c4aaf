// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// C6: its nosso número fills ten of its row's eleven, so no boleto of it is printed or sent yet
extern const BankCase kCardC6{336, &qk::test::FillCedente, "9", true, false, true, true, nullptr, nullptr,
    "O campo nosso numero do registro campo livre deve ter 11 dígitos"};

} // namespace qk::test::banks
