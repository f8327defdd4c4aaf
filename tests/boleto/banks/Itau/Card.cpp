// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

extern const BankCase kCardItau{341, &qk::test::FillCedente, "109", true, true, true, true, nullptr,
    [](const std::string& f, bool c240) {
        return f + (c240 ? ": " : " ") + "não é um arquivo de retorno do BANCO ITAU SA";
    }};

} // namespace qk::test::banks
