// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Inter: the free field carries a beneficiary code of seven digits.
void InterCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.CodigoCedente = "1234567";
}

// its layout takes no CNAB 240 file
extern const BankCase kCardInter{77, &InterCedente, "112", true, false, true, false, nullptr,
    [](const std::string& f, bool) { return f + " não é um arquivo de retorno do INTER"; },
    nullptr, {}, "Não permitido para o layout deste banco."};

} // namespace qk::test::banks
