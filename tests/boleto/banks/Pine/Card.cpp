// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

extern const BankCase kCardPine{643, &DaycovalCedente, "112", true, false, true, false, nullptr,
    [](const std::string& f, bool) { return f + " não é um arquivo de retorno do Banco Pine"; }};

} // namespace qk::test::banks
