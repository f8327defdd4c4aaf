// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// CrediSIS: modality 1, no convênio, as the boleto screens register.
void CredisisCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Modalidade = "1";
}

extern const BankCase kCardCredisis{97, &CredisisCedente, "17", true, true, true, true, nullptr,
    [](const std::string& f, bool) { return f + " não é um arquivo de retorno do CrediSIS"; }};

} // namespace qk::test::banks
