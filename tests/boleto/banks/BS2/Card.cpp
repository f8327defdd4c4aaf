// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// its layout takes no CNAB 240 file
extern const BankCase kCardBS2{218, &qk::test::FillCedente, "1", true, false, true, false, nullptr,
    [](const std::string& f, bool) { return f + " não é um arquivo de retorno do Banco Bs2"; },
    nullptr, {}, "Não permitido para o layout deste banco."};

} // namespace qk::test::banks
