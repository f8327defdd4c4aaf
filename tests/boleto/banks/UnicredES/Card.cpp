// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Unicred ES: its own CNAB 400 return, the engine's CNAB 240 one
extern const BankCase kCardUnicredES{136, &qk::test::FillCedente, "9", true, true, true, true, nullptr,
    [](const std::string& f, bool c240) {
        return f + (c240 ? ": " : " ") + "não é um arquivo de retorno do UNICRED DO BRASIL";
    }};

} // namespace qk::test::banks
