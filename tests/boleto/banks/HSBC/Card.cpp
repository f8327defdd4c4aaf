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
    .retornos =
        {
            // header 28-31 the agency, 38-42 the account, 43-44 its digit
            {"retorno.ret", {{Dado::agencia, 1, 28, 4}, {Dado::conta, 1, 38, 5}, {Dado::contaDigito, 1, 43, 2},
             {Dado::nome, 1, 47, 30}, {Dado::tipo, 2, 2, 2}, {Dado::documento, 2, 4, 14}}},
            // the account and its digit the code; the kind the batch's 18
            {"retorno240.ret", {{Dado::tipo, 2, 18, 1}, {Dado::documento, 1, 19, 14}, {Dado::agencia, 1, 53, 5},
             {Dado::conta, 1, 59, 12}, {Dado::contaDigito, 1, 71, 1}, {Dado::codigo, 1, 59, 13},
             {Dado::nome, 1, 73, 30}}},
        },
};

} // namespace qk::test::banks
