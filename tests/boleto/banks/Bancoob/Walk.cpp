// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Runs the wide values twice, because the limits depend on the chosen format: the account may have
// 8 digits with CNAB 400 and 12 with CNAB 240, so the second group of rows ends in "240" and uses
// 135792468024. In the CNAB 400 detail the account is followed by its digit, so 13579246 and 6
// must read 135792466 from 23. The beneficiary code has no CNAB 240 position, since that file
// names the beneficiary by the account, yet it must still reach 8 to 14 of the free field. The
// modalidade is looked for in both formats, at 107 and at 50.
extern const WalkCard kWalkBancoob{
    .codigos = {{756, kCodigoDoBeneficiario}},
    .ajustes =
        {
            {756, {{"MODALIDADE", "01"}, {"CEDENTE_CODIGO", "1234567"}, {"CODIGO_CARTEIRA", "1"}}},
        },
    .camposLivres =
        {
            {756, {{1, 1, "1", "carteira"}, {2, 5, "0123", "agência"}, {6, 7, "01", "modalidade"},
             {8, 14, "1234567", "código do beneficiário"}, {23, 25, "001", "parcela"}}},
        },
    .largos =
        {
            {756, "AGENCIA_NUMERO", "9876", "O Número da Agência do Sicoob deve ter até 4 dígitos.", 2, 5, "9876", true},
            {756, "CONTA_NUMERO", "13579246", "O Número da Conta do Sicoob deve ter até 8 dígitos: a remessa CNAB 400 a leva inteira.", 0, 0, "", false},
            {756, "CEDENTE_CODIGO", "8642097", "O Código do Beneficiário do Sicoob deve ter de 1 a 7 dígitos.", 8, 14, "8642097"},
            {756, "MODALIDADE", "86", "A Modalidade do Sicoob deve ter de 1 a 2 dígitos.", 6, 7, "86", false},
            // the same with CNAB 240 chosen
            {756, "AGENCIA_NUMERO", "9876", "O Número da Agência do Sicoob deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
            {756, "CONTA_NUMERO", "135792468024", "O Número da Conta do Sicoob deve ter até 12 dígitos.", 0, 0, "", false, nullptr, "240"},
            {756, "CEDENTE_CODIGO", "8642097", "O Código do Beneficiário do Sicoob deve ter de 1 a 7 dígitos.", 8, 14, "8642097", true, "o CNAB 240 do Sicoob nomeia o beneficiário pela conta", "240"},
            {756, "MODALIDADE", "86", "A Modalidade do Sicoob deve ter de 1 a 2 dígitos.", 6, 7, "86", false, nullptr, "240"},
        },
    .posicoes =
        {
            {756, "400", "AGENCIA_NUMERO", {{"0", 27, 4}, {"1", 18, 4}, {"1", 143, 4}}},
            {756, "400", "CONTA_NUMERO", {{"1", 23, 9, '0', "135792466"}}},
            {756, "400", "CEDENTE_CODIGO", {{"0", 32, 9}}},
            {756, "400", "MODALIDADE", {{"1", 107, 2}}},
            {756, "240", "AGENCIA_NUMERO", {{"arquivo", 54, 4}, {"lote", 55, 4}, {"P", 19, 4}}},
            {756, "240", "CONTA_NUMERO", {{"arquivo", 59, 12}, {"lote", 60, 12}, {"P", 24, 12}}},
            {756, "240", "MODALIDADE", {{"P", 50, 2}}},
        },
};

} // namespace qk::test::walk
