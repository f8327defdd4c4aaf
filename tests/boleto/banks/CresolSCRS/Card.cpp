// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Cresol SC/RS: the company code is the convênio.
void CresolSCRSCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.Convenio = "12345";
}

extern const BankCase kCardCresolSCRS{
    .numero = kCresolSCRS,
    .configure = &CresolSCRSCedente,
    .carteira = "9",
    .remessa400 = true, .remessa240 = false, .retorno400 = true, .retorno240 = true,
    .numeroDosArquivos = 237,
    .lugares400 = {0, 20, 0, 0, 0, 0},
    .campoLivre = {4, 7},
    .especies400 = {1, 148, 149, kEspeciesCresol400},
    .contaX400 = {true, nullptr, kContaXBradesco400},
    .agenciaX400 = {true, nullptr},
    .retornos =
        {
            {"retorno.ret", kLevasCresol400},
            {"retorno240.ret", kLevasBase240},
        },
};

} // namespace qk::test::banks
