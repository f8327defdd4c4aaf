// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

extern const BankCase kCardBanrisul{41, &ConvenioCedente240, "1", true, true, true, true, nullptr,
    [](const std::string& f, bool) { return "\"" + f + "\" não é um arquivo de retorno do(a) BANRISUL"; }};

} // namespace qk::test::banks
