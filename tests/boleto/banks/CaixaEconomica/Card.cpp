// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Caixa: agency 00123, beneficiary code 123456 (the account 12345 and its digit 6).
void CaixaCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.CodigoCedente = "123456";
}

extern const BankCase kCardCaixaEconomica{104, &CaixaCedente, "RG", true, true, true, true};

} // namespace qk::test::banks
