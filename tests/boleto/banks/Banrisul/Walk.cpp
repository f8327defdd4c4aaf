// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

extern const WalkCard kWalkBanrisul{
    .codigos = {{41, kCodigoDoBeneficiario}},
    .ajustes =
        {
            {41, {{"CONVENIO", "1234567"}, {"CODIGO_CARTEIRA", "1"}}},
        },
    .camposLivres =
        {
            // the beneficiary code without its two check digits
            {41, {{1, 2, "21", "emissão e produto"}, {3, 6, "0123", "agência"}, {7, 13, "1234567", "código do beneficiário"},
             {22, 23, "40", "fixo"}}},
        },
    .largos =
        {
            {41, "AGENCIA_NUMERO", "9876", "O Número da Agência do Banrisul deve ter até 4 dígitos.", 3, 6, "9876", true},
            {41, "CONTA_NUMERO", "135792468024", "O Número da Conta do Banrisul deve ter até 12 dígitos.", 0, 0, "", false, "o CNAB 400 do Banrisul nomeia o beneficiário pelo código"},
            // the free field carries the code without its two check digits
            {41, "CEDENTE_CODIGO", "864209753", "O Código do Beneficiário do Banrisul deve ter 9 dígitos.", 7, 13, "8642097"},
            // the same with CNAB 240 chosen
            {41, "AGENCIA_NUMERO", "9876", "O Número da Agência do Banrisul deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
            {41, "CONTA_NUMERO", "135792468024", "O Número da Conta do Banrisul deve ter até 12 dígitos.", 0, 0, "", false, nullptr, "240"},
            {41, "CEDENTE_CODIGO", "864209753", "O Código do Beneficiário do Banrisul deve ter 9 dígitos.", 7, 13, "8642097", true, "o CNAB 240 do Banrisul nomeia o beneficiário pelo convênio", "240"},
            {41, "CONVENIO", "2468013579246", "O Convênio do Banrisul deve ter de 1 a 13 dígitos na remessa CNAB 240.", 0, 0, "", false, nullptr, "240"},
        },
    .posicoes =
        {
            // the branch's four and the code's digits as one field
            {41, "400", "AGENCIA_NUMERO", {{"0", 27, 13, '0', "9876123456789"}, {"1", 18, 13, '0', "9876123456789"}}},
            {41, "400", "CEDENTE_CODIGO", {{"0", 27, 13, '0', "0123864209753"}, {"1", 18, 13, '0', "0123864209753"}}},
            {41, "240", "AGENCIA_NUMERO", {{"arquivo", 54, 4}, {"lote", 54, 5}, {"P", 18, 5}}},
            {41, "240", "CONTA_NUMERO", {{"arquivo", 59, 12}, {"P", 24, 12}}},
            {41, "240", "CONVENIO", {{"arquivo", 33, 13}, {"lote", 34, 13}}},
        },
};

} // namespace qk::test::walk
