// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Caixa: agency 00123, beneficiary code 123456 (the account 12345 and its digit 6).
void CaixaCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.CodigoCedente = "123456";
}

extern const BankCase kCardCaixaEconomica{
    .numero = 104,
    .configure = &CaixaCedente,
    .carteira = "RG",
    .remessa400 = true, .remessa240 = true, .retorno400 = true, .retorno240 = true,
    // the CNAB 400 detail's six after the agency; the CNAB 240 batch header's six only where the code fits
    .lugares240 = {7, 0, 0, 0, 0, 0},
    .lugares400 = {6, 0, 0, 0, 0, 0},
    .campoLivre = {0, 0, false, {6, 0, 0, 0, 0, 0}},
    .especies400 = {1, 148, 149, {{"DM", "01"}, {"NP", "02"}, {"DS", "03"}, {"NS", "05"}, {"LC", "06"}, {"OU", "09"}}},
    .especies240 = {2, 107, 108, kEspeciesFebraban240},
    .contaX400 = {true, nullptr},
    .contaX240 = {true, nullptr},
    .agenciaX400 = {true, nullptr},
    .agenciaX240 = {true, nullptr, kAgenciaXFebraban240},
    .retornos =
        {
            // header 27-30 the agency, 31-37 the code
            {"retorno.ret", {{Dado::agencia, 1, 27, 4}, {Dado::codigo, 1, 31, 7}, {Dado::nome, 1, 47, 30}}},
            // 53-57 the agency, 59-63 the account, 64 its digit (layout 050), the code both; the kind the batch's 18;
            // the agency digit is not read, and stays
            {"retorno240.ret", {{Dado::tipo, 2, 18, 1}, {Dado::documento, 1, 19, 14}, {Dado::agencia, 1, 53, 5},
             {Dado::conta, 1, 59, 5}, {Dado::contaDigito, 1, 64, 1}, {Dado::codigo, 1, 59, 6},
             {Dado::nome, 1, 73, 30}}},
        },
    // exactly as many as the contract says: a shorter one is refused in the same words
    .maximosProprios = {boleto::CampoBanco::CodigoCedente},
};

} // namespace qk::test::banks
