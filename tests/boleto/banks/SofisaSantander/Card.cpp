// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// its layout takes no CNAB 240 file
extern const BankCase kCardSofisaSantander{637, &SantanderCedente, "101", true, false, true, true, nullptr,
    [](const std::string& f, bool c240) { return f + (c240 ? ": " : " ") + "não é um arquivo de retorno do Banco Sofisa"; },
    nullptr, {}, "Não permitido para o layout deste banco."};

} // namespace qk::test::banks
