// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Banco do Brasil numbers its titles by convênio: seven digits here.
void FillCedenteBB(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Convenio = "1234567";
}

extern const BankCase kCardBrasil{1, &FillCedenteBB, "17", true, true, true, true};

} // namespace qk::test::banks
