// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Test data for Safra, bank 422, in both layouts. The free field runs 7, the agency in five
// places, the account in eight, its check digit, and a closing 2 in place 25, so agency 123 is
// 00123 and account 12345 is 00012345. Records carry account and check digit as one number:
// 13579246 with digit 6 gives 135792466, in nine places in CNAB 400 and zero-filled to thirteen in
// CNAB 240. The code is limited to 14 digits in CNAB 400, whose remittance does not write it, and
// takes 20 in CNAB 240, where the file header holds it from 33 and the lot header from 34.
extern const WalkCard kWalkSafra{
    .codigos = {{422, kCodigoDoBeneficiario}},
    .ajustes =
        {
            {422, {{"CODIGO_CARTEIRA", "1"}}},
        },
    .camposLivres =
        {
            {422, {{1, 1, "7", "fixo"}, {2, 6, "00123", "agência"}, {7, 14, "00012345", "conta"}, {15, 15, "6", "dígito da conta"},
             {25, 25, "2", "fixo"}}},
        },
    .largos =
        {
            {422, "AGENCIA_NUMERO", "98765", "O Número da Agência do Safra deve ter até 5 dígitos.", 2, 6, "98765", true},
            {422, "CONTA_NUMERO", "13579246", "O Número da Conta do Safra deve ter até 8 dígitos.", 7, 14, "13579246", true},
            // its CNAB 400 return names the beneficiary by the code in fourteen places
            {422, "CEDENTE_CODIGO", "86420975318642", "O Código do Beneficiário do Safra deve ter de 1 a 14 dígitos na remessa CNAB 400.", 0, 0, "", false, "o CNAB 400 do Safra nomeia o beneficiário pela agência e a conta"},
            // the same with CNAB 240 chosen
            {422, "AGENCIA_NUMERO", "98765", "O Número da Agência do Safra deve ter até 5 dígitos.", 0, 0, "", false, nullptr, "240"},
            {422, "CONTA_NUMERO", "13579246", "O Número da Conta do Safra deve ter até 8 dígitos.", 0, 0, "", false, nullptr, "240"},
            {422, "CEDENTE_CODIGO", "24680135792468013579", "", 0, 0, "", false, nullptr, "240"},
        },
    .posicoes =
        {
            {422, "400", "AGENCIA_NUMERO", {{"0", 27, 5}, {"1", 18, 5}}},
            {422, "400", "CONTA_NUMERO", {{"0", 32, 9, '0', "135792466"}, {"1", 23, 9, '0', "135792466"}}},
            {422, "240", "AGENCIA_NUMERO", {{"arquivo", 53, 5}, {"lote", 54, 5}, {"P", 18, 5}, {"P", 101, 5}}},
            {422, "240", "CONTA_NUMERO", {{"arquivo", 59, 13, '0', "135792466"}, {"P", 24, 13, '0', "135792466"}}},
            {422, "240", "CEDENTE_CODIGO", {{"arquivo", 33, 20}, {"lote", 34, 20}}},
        },
};

} // namespace qk::test::walk
