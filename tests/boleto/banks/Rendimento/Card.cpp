// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

extern const BankCase kCardRendimento{633, &qk::test::FillCedente, "9", true, false, true, true, nullptr,
    [](const std::string& f, bool c240) { return f + (c240 ? ": " : " ") + "não é um arquivo de retorno do RENDIMENTO"; }};

} // namespace qk::test::banks
