// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// BRB: modality 2, the account 012345 and its digit 6.
void BrbCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Modalidade = "2";
}

// BRB: a header of 39 bytes and details without sequence numbers
extern const BankCase kCardBRB{70, &BrbCedente, "1", true, false, true, false, nullptr,
    [](const std::string& f, bool) { return f + " não é um arquivo de retorno do BRB"; }, nullptr,
    {39, "DCB001075", false}};

} // namespace qk::test::banks
