// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

extern const BankCase kCardUniprime{99, &qk::test::FillCedente, "9", true, false, true, true, nullptr,
    [](const std::string& f, bool) { return f + " não é um arquivo de retorno do Uniprime"; }};

} // namespace qk::test::banks
