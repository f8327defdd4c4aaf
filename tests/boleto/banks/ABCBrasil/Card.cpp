// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// ABC Brasil: Santander's transmission code, modality 121, a seven-digit operation and a convênio.
void ABCCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.CodigoTransmissao = "123400001234567";
    c.Convenio = "12345678";
    c.Modalidade = "121";
    c.Operacao = "1234567";
}

extern const BankCase kCardABCBrasil{246, &ABCCedente, "101", true, true, false, true, nullptr,
    [](const std::string& f, bool) { return f + " não é um arquivo de retorno do banco\r\nBanco ABC Brasil"; }};

} // namespace qk::test::banks
