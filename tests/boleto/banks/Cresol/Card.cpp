// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Cresol: the Cresol SC/RS CNAB 400 files under 133, segments P and Q of its own
extern const BankCase kCardCresol{133, &CresolSCRSCedente, "9", true, true, true, true, nullptr,
    [](const std::string& f, bool c240) { return f + (c240 ? "" : ":") + " não é um arquivo de retorno do Cresol"; }};

} // namespace qk::test::banks
