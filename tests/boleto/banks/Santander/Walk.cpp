// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Test data for Santander, whose bank numbers 8, 33 and 353 share the same limits and positions,
// so a change to one number's rows belongs in all three, though their order differs. The layout
// changes the limits: the account has eleven digits in CNAB 400 and nine in CNAB 240, the
// transmission code twenty and fifteen. Records hold a number with its check digit, so agency 9876
// is expected as 98764 from 143 and account 135792468 as 1357924686 twice in segment P. The last
// table lists modalidades that do not go with carteira 101, such as 102, with the message expected
// for them.
extern const WalkCard kWalkSantander{
    .codigos = {{8, kCodigoDoBeneficiario}, {33, kCodigoDoBeneficiario}, {353, kCodigoDoBeneficiario}},
    .ajustes =
        {
            {8, kAjusteSantander},
            {33, kAjusteSantander},
            {353, kAjusteSantander},
        },
    .camposLivres =
        {
            {8, kSantanderLivre},
            {33, kSantanderLivre},
            {353, kSantanderLivre},
        },
    .largos =
        {
            {8, "AGENCIA_NUMERO", "9876", "O Número da Agência do Santander deve ter até 4 dígitos.", 0, 0, "", true},
            {8, "CONTA_NUMERO", "13579246802", "O Número da Conta do Santander deve ter até 11 dígitos.", 0, 0, "", false, "o CNAB 400 do Santander nomeia o beneficiário pelo código de transmissão"},
            // Santander's numbers: the code, the transmission code and the modalidade in both layouts
            {8, "CODIGO_TRANSMISSAO", "24680135792468013579", "", 0, 0, "", false},
            {8, "CEDENTE_CODIGO", "8642097", "O Código do Beneficiário do Santander deve ter de 1 a 7 dígitos.", 2, 8, "8642097", true, "o CNAB 400 do Santander nomeia o beneficiário pelo código de transmissão"},
            // the modalidade is one of the bank's codes, the carteira's own (101), chosen from its list
            {8, "MODALIDADE", "101", "", 23, 25, "101", false, "a modalidade vai só no código de barras"},
            {8, "CODIGO_TRANSMISSAO", "246801357924680", "O Código de Transmissão do Santander deve ter 15 dígitos na remessa CNAB 240.", 0, 0, "", false, nullptr, "240"},
            {8, "CEDENTE_CODIGO", "8642097", "O Código do Beneficiário do Santander deve ter de 1 a 7 dígitos.", 2, 8, "8642097", true, "o CNAB 240 do Santander nomeia o beneficiário pelo código de transmissão", "240"},
            {8, "AGENCIA_NUMERO", "9876", "O Número da Agência do Santander deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
            {8, "CONTA_NUMERO", "135792468", "O Número da Conta do Santander deve ter até 9 dígitos: a remessa CNAB 240 a leva inteira.", 0, 0, "", false, nullptr, "240"},
            {8, "MODALIDADE", "101", "", 23, 25, "101", false, "a modalidade vai só no código de barras", "240"},
            {33, "AGENCIA_NUMERO", "9876", "O Número da Agência do Santander deve ter até 4 dígitos.", 0, 0, "", true},
            {33, "CONTA_NUMERO", "13579246802", "O Número da Conta do Santander deve ter até 11 dígitos.", 0, 0, "", false, "o CNAB 400 do Santander nomeia o beneficiário pelo código de transmissão"},
            // the control takes no digit past the column's twenty: the widest is what is saved
            {33, "CODIGO_TRANSMISSAO", "24680135792468013579", "", 0, 0, "", false},
            {33, "CEDENTE_CODIGO", "8642097", "O Código do Beneficiário do Santander deve ter de 1 a 7 dígitos.", 2, 8, "8642097", true, "o CNAB 400 do Santander nomeia o beneficiário pelo código de transmissão"},
            {33, "MODALIDADE", "101", "", 23, 25, "101", false, "a modalidade vai só no código de barras"},
            // the same with CNAB 240 chosen
            {33, "AGENCIA_NUMERO", "9876", "O Número da Agência do Santander deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
            {33, "CONTA_NUMERO", "135792468", "O Número da Conta do Santander deve ter até 9 dígitos: a remessa CNAB 240 a leva inteira.", 0, 0, "", false, nullptr, "240"},
            {33, "CODIGO_TRANSMISSAO", "246801357924680", "O Código de Transmissão do Santander deve ter 15 dígitos na remessa CNAB 240.", 0, 0, "", false, nullptr, "240"},
            {33, "CEDENTE_CODIGO", "8642097", "O Código do Beneficiário do Santander deve ter de 1 a 7 dígitos.", 2, 8, "8642097", true, "o CNAB 240 do Santander nomeia o beneficiário pelo código de transmissão", "240"},
            {33, "MODALIDADE", "101", "", 23, 25, "101", false, "a modalidade vai só no código de barras", "240"},
            {353, "AGENCIA_NUMERO", "9876", "O Número da Agência do Santander deve ter até 4 dígitos.", 0, 0, "", true},
            {353, "CONTA_NUMERO", "13579246802", "O Número da Conta do Santander deve ter até 11 dígitos.", 0, 0, "", false, "o CNAB 400 do Santander nomeia o beneficiário pelo código de transmissão"},
            {353, "CODIGO_TRANSMISSAO", "24680135792468013579", "", 0, 0, "", false},
            {353, "CEDENTE_CODIGO", "8642097", "O Código do Beneficiário do Santander deve ter de 1 a 7 dígitos.", 2, 8, "8642097", true, "o CNAB 400 do Santander nomeia o beneficiário pelo código de transmissão"},
            {353, "MODALIDADE", "101", "", 23, 25, "101", false, "a modalidade vai só no código de barras"},
            {353, "CODIGO_TRANSMISSAO", "246801357924680", "O Código de Transmissão do Santander deve ter 15 dígitos na remessa CNAB 240.", 0, 0, "", false, nullptr, "240"},
            {353, "CEDENTE_CODIGO", "8642097", "O Código do Beneficiário do Santander deve ter de 1 a 7 dígitos.", 2, 8, "8642097", true, "o CNAB 240 do Santander nomeia o beneficiário pelo código de transmissão", "240"},
            {353, "AGENCIA_NUMERO", "9876", "O Número da Agência do Santander deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
            {353, "CONTA_NUMERO", "135792468", "O Número da Conta do Santander deve ter até 9 dígitos: a remessa CNAB 240 a leva inteira.", 0, 0, "", false, nullptr, "240"},
            {353, "MODALIDADE", "101", "", 23, 25, "101", false, "a modalidade vai só no código de barras", "240"},
        },
    .posicoes =
        {
            {33, "400", "CODIGO_TRANSMISSAO", {{"0", 27, 20}, {"1", 18, 20}}},
            // carteira 101 writes the branch and its digit in the detail
            {8, "400", "AGENCIA_NUMERO", {{"1", 143, 5, '0', "98764"}}},
            {33, "400", "AGENCIA_NUMERO", {{"1", 143, 5, '0', "98764"}}},
            {353, "400", "AGENCIA_NUMERO", {{"1", 143, 5, '0', "98764"}}},
            {33, "240", "AGENCIA_NUMERO", {{"P", 18, 4}}},
            {33, "240", "CONTA_NUMERO", {{"P", 23, 10, '0', "1357924686"}, {"P", 33, 10, '0', "1357924686"}}},
            {8, "240", "AGENCIA_NUMERO", {{"P", 18, 4}}},
            {8, "240", "CONTA_NUMERO", {{"P", 23, 10, '0', "1357924686"}, {"P", 33, 10, '0', "1357924686"}}},
            {353, "240", "AGENCIA_NUMERO", {{"P", 18, 4}}},
            {353, "240", "CONTA_NUMERO", {{"P", 23, 10, '0', "1357924686"}, {"P", 33, 10, '0', "1357924686"}}},
            {8, "400", "CODIGO_TRANSMISSAO", {{"0", 27, 20}, {"1", 18, 20}}},
            {353, "400", "CODIGO_TRANSMISSAO", {{"0", 27, 20}, {"1", 18, 20}}},
            {8, "240", "CODIGO_TRANSMISSAO", {{"arquivo", 33, 15}, {"lote", 54, 15}}},
            {33, "240", "CODIGO_TRANSMISSAO", {{"arquivo", 33, 15}, {"lote", 54, 15}}},
            {353, "240", "CODIGO_TRANSMISSAO", {{"arquivo", 33, 15}, {"lote", 54, 15}}},
        },
    .guardados =
        {
            // the carteira the walk registers is 101: a modalidade of another carteira would make its barcode
            // name 102 while the boleto and the records say 101
            {8, "MODALIDADE", "102", "A Modalidade do Santander deve ser 101, a da Carteira 101"},
            {33, "MODALIDADE", "102", "A Modalidade do Santander deve ser 101, a da Carteira 101"},
            {353, "MODALIDADE", "201", "A Modalidade do Santander deve ser 101, a da Carteira 101"},
        },
};

} // namespace qk::test::walk
