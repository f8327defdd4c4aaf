// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Ties bank 637's form fields to their widest values, barcode places and CNAB 400 columns. The
// seven digits of 8642097 fill free-field places 2-8, and 101 fills 23-25. That modalidade must
// match the carteira, so guardados pairs 102 with the message that turns it down. In posicoes,
// record 1 holds the agency at 143-147 as 98764, which is 9876 and one more digit, and the
// twenty-digit transmission code takes 27-46 in record 0 but 18-37 in record 1.
extern const WalkCard kWalkSofisaSantander{
    .codigos = {{637, kCodigoDoBeneficiario}},
    .ajustes =
        {
            {637, kAjusteSantander},
        },
    .camposLivres =
        {
            {637, kSantanderLivre, "033"},
        },
    .largos =
        {
            {637, "AGENCIA_NUMERO", "9876", "O Número da Agência do Sofisa deve ter até 4 dígitos.", 0, 0, "", true},
            {637, "CONTA_NUMERO", "1357924680", "O Número da Conta do Sofisa deve ter até 10 dígitos.", 0, 0, "", false, "o CNAB 400 do Sofisa nomeia o beneficiário pelo código de transmissão"},
            {637, "CODIGO_TRANSMISSAO", "24680135792468013579", "", 0, 0, "", false},
            {637, "CEDENTE_CODIGO", "8642097", "O Código do Beneficiário do Sofisa deve ter de 1 a 7 dígitos.", 2, 8, "8642097", true, "o CNAB 400 do Sofisa nomeia o beneficiário pelo código de transmissão"},
            {637, "MODALIDADE", "101", "", 23, 25, "101", false, "a modalidade vai só no código de barras"},
        },
    .posicoes =
        {
            {637, "400", "AGENCIA_NUMERO", {{"1", 143, 5, '0', "98764"}}},
            {637, "400", "CODIGO_TRANSMISSAO", {{"0", 27, 20}, {"1", 18, 20}}},
        },
    .guardados =
        {
            {637, "MODALIDADE", "102", "A Modalidade do Sofisa deve ser 101, a da Carteira 101"},
        },
};

} // namespace qk::test::walk
