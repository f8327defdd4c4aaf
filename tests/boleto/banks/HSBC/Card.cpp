// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// HSBC: a CSB range of 12345, beneficiary code 1234567.
void HsbcCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.CodigoCedente = "1234567";
    c.Convenio = "12345";
}

// HSBC codes no DM: its duplicata is DP.
void HsbcTitulo(TQkTitulo& t) { t.EspecieDoc = "DP"; }

extern const BankCase kCardHSBC{
    .numero = 399,
    .configure = &HsbcCedente,
    .carteira = "CSB",
    .remessa400 = true, .remessa240 = false, .retorno400 = true, .retorno240 = true,
    .prepare = &HsbcTitulo,
    .outroBanco = [](const std::string& f, bool) { return f + " não é um arquivo de retorno do HSBC"; },
    .campoLivre = {4, 5, false, {7, 5, 0, 0, 0, 0}},
    .especies400 = {1, 148, 149, {{"DP", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "10"}, {"SD", "08"},
        {"CE", "09"}, {"PD", "98"}}},
    .contaX400 = {true, kBarras},
    .agenciaX400 = {true, nullptr},
};

} // namespace qk::test::banks
