// The bank's card: what the layout, code and return tests run over for it.

#include "BankCases.h"
#include "BoletoFixtures.h"

namespace qk::test::banks {

// Banese: branch 12, account 12345 and its digit 6.
void BaneseCedente(TQkCedente& c) {
    qk::test::FillCedente(c);
    c.SetAgencia("12");
}

void BaneseCedente240(TQkCedente& c) {
    BaneseCedente(c);
    c.Convenio = "1234567";
}

extern const BankCase kCardBanese{
    .numero = 47,
    .configure = &BaneseCedente240,
    .carteira = "1",
    .remessa400 = true, .remessa240 = true, .retorno400 = true, .retorno240 = true,
    .lugares240 = {0, 20, 0, 0, 0, 0},
    .campoLivre = {2, 8},
    // Banese's CNAB 400 148-149 are the issue fields
    .especies400 = {1, 148, 149, {}},
    .especies240 = {2, 107, 108, kEspeciesFebraban240},
    .contaX400 = {true, kBarras},
    .contaX240 = {true, kBarras},
    .agenciaX400 = {true, nullptr},
    .agenciaX240 = {true, kR240},
    .retornos =
        {
            // header 27-37 the account
            {"retorno.ret", {{Dado::conta, 1, 27, 11}, {Dado::nome, 1, 47, 30}, {Dado::tipo, 2, 2, 2},
             {Dado::documento, 2, 4, 14}}},
            // 53-57 the agency, 59-63 the account, 64 its digit, the code both; the kind the batch's 18
            {"retorno240.ret", {{Dado::tipo, 2, 18, 1}, {Dado::documento, 1, 19, 14}, {Dado::agencia, 1, 53, 5},
             {Dado::conta, 1, 59, 5}, {Dado::contaDigito, 1, 64, 1}, {Dado::codigo, 1, 59, 6},
             {Dado::nome, 1, 73, 30}}},
        },
};

} // namespace qk::test::banks
