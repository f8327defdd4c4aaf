// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Sicoob: beneficiary code 1234567, the seven its free field carries, modalidade 01.
void SicoobCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.CodigoCedente = "1234567";
    c.Modalidade = "01";
}

extern const BankCase kCardBancoob{756, &SicoobCedente, "1", true, true, true, true, nullptr,
    [](const std::string& f, bool) { return f + " não é um arquivo de retorno do SICOOB"; }};

} // namespace qk::test::banks
