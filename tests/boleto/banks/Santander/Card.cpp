// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Santander: transmission code 123400001234567, beneficiary code 1234567, modalidade 101.
void SantanderCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.CodigoTransmissao = "123400001234567";
    c.CodigoCedente = "1234567";
    c.Modalidade = "101";
}

extern const BankCase kCardSantander{33, &SantanderCedente, "101", true, true, true, true, nullptr,
    [](const std::string& f, bool c240) {
        return f + (c240 ? " não é um arquivo de retorno do banco\r\nBANCO SANTANDER"
                         : " não é um arquivo de retorno do BANCO SANTANDER");
    }};

} // namespace qk::test::banks
