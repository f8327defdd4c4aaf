// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

extern const BankCase kCardSafra{422, &qk::test::FillCedente, "1", true, true, true, true, nullptr,
    [](const std::string& f, bool) { return f + " não é um arquivo de retorno do Banco Safra"; }};

} // namespace qk::test::banks
