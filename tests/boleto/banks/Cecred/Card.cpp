// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Cecred: the convênio of six digits its free field carries.
void CecredCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Convenio = "123456";
}

extern const BankCase kCardCecred{85, &CecredCedente, "1", true, true, true, true, nullptr,
    [](const std::string& f, bool) { return f + " não é um arquivo de retorno do Banco Cecred"; }};

} // namespace qk::test::banks
