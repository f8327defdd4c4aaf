// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Cresol SC/RS: the company code is the convênio.
void CresolSCRSCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Convenio = "12345";
}

extern const BankCase kCardCresolSCRS{kCresolSCRS, &CresolSCRSCedente, "9", true, false, true, true};

} // namespace qk::test::banks
