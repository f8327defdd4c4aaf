// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Sicredi: cooperative 0100, station 02, beneficiary code 12345; the nosso número takes the document's year.
void SicrediCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.SetAgencia("0100");
    c.AgenciaDigito = "02";
    c.CodigoCedente = "12345";
    c.Modalidade = "1";
}

// Sicredi's titles: documents of December, and duplicatas as DMI, since it codes no DM.
void SicrediTitulo(TQkTitulo& t) {
    t.DataDocumento = DateTime::FromDate(2026, 12, 1);
    t.EspecieDoc = "DMI";
}

extern const BankCase kCardSicredi{748, &SicrediCedente, "1", true, true, true, true, &SicrediTitulo,
    [](const std::string& f, bool c240) {
        return c240 ? "\"" + f + "\" não é um arquivo de retorno do(a) SICREDI" : f + ": não é um arquivo de retorno do Sicredi";
    }};

} // namespace qk::test::banks
