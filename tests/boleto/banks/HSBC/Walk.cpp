// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Follows the CSB carteira, with the species DP because the bank's codes have no DM. Account and
// digit take separate places in the free field, where the digit 6 becomes 06, but share seven
// places in the CNAB 400 records. There 13579 and 6 are expected as 0135796, while 12345 with the
// two-digit 12 fills the field as 1234512. Both records carry the agency twice, the second time
// right before the account, so a change of width in one would shift the other.
extern const WalkCard kWalkHSBC{
    .codigos = {{399, kCodigoDoBeneficiario}},
    .ajustes =
        {
            {399, {{"CONVENIO", "12345"}, {"CEDENTE_CODIGO", "1234567"}, {"CODIGO_CARTEIRA", "CSB"},
             {"CODIGO_ESPECIE", "DP"}}},
        },
    .camposLivres =
        {
            {399, {{12, 15, "0123", "agência"}, {16, 20, "12345", "conta"}, {21, 22, "06", "dígito da conta"}, {23, 25, "001", "CSB"}}},
        },
    .largos =
        {
            {399, "AGENCIA_NUMERO", "9876", "O Número da Agência do HSBC deve ter até 4 dígitos.", 12, 15, "9876", true},
            {399, "CONTA_NUMERO", "13579", "O Número da Conta do HSBC deve ter até 5 dígitos.", 16, 20, "13579", false},
            {399, "CONTA_DIGITO", "12", "O Dígito da Conta do HSBC deve ter até 2 dígitos.", 21, 22, "12", true},
            {399, "CEDENTE_CODIGO", "8642097", "O Código do Beneficiário do HSBC deve ter de 1 a 7 dígitos.", 0, 0, "", true, "o CNAB 400 da carteira CSB nomeia o beneficiário pela agência e conta"},
            {399, "CONVENIO", "24680", "O Convênio do HSBC deve ter de 1 a 5 dígitos.", 0, 0, "", false},
        },
    .posicoes =
        {
            // the range opens the CSB our-number
            {399, "400", "CONVENIO", {{"1", 63, 5}}},
            {399, "400", "AGENCIA_NUMERO", {{"0", 28, 4}, {"0", 34, 4}, {"1", 19, 4}, {"1", 25, 4}}},
            {399, "400", "CONTA_NUMERO", {{"0", 38, 7, '0', "135796"}, {"1", 29, 7, '0', "135796"}}},
            {399, "400", "CONTA_DIGITO", {{"0", 38, 7, '0', "1234512"}, {"1", 29, 7, '0', "1234512"}}},
        },
};

} // namespace qk::test::walk
