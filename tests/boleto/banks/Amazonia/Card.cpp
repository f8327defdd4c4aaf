// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Banco da Amazônia: a convênio of four digits gives nosso números of sixteen.
void FillCedenteAmazonia(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Convenio = "1234";
}

extern const BankCase kCardAmazonia{3, &FillCedenteAmazonia, "2", false, true, true, true};

} // namespace qk::test::banks
