// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

extern const WalkCard kWalkCaixaEconomica{
    .codigos = {{104, kCodigoDoBeneficiario}},
    .ajustes =
        {
            {104, {{"CEDENTE_CODIGO", "123456"}, {"CODIGO_CARTEIRA", "RG"}}},
        },
    .camposLivres =
        {
            {104, {{1, 6, "123456", "código do beneficiário"}}},
        },
    .largos =
        {
            {104, "AGENCIA_NUMERO", "9876", "O Número da Agência da Caixa Econômica Federal deve ter até 4 dígitos: o boleto a leva inteira.", 0, 0, "", true},
            {104, "CONTA_NUMERO", "1357924680", "O Número da Conta da Caixa Econômica Federal deve ter até 10 dígitos.", 0, 0, "", false, "a Caixa nomeia o beneficiário pelo código"},
            {104, "CEDENTE_CODIGO", "864209", "O Código do Beneficiário da Caixa Econômica Federal deve ter 6 dígitos.", 1, 6, "864209"},
            // the same with CNAB 240 chosen
            {104, "AGENCIA_NUMERO", "9876", "O Número da Agência da Caixa Econômica Federal deve ter até 4 dígitos: o boleto a leva inteira.", 0, 0, "", false, nullptr, "240"},
            {104, "CONTA_NUMERO", "1357924680", "O Número da Conta da Caixa Econômica Federal deve ter até 10 dígitos.", 0, 0, "", false, "a Caixa nomeia o beneficiário pelo código", "240"},
            {104, "CEDENTE_CODIGO", "864209", "O Código do Beneficiário da Caixa Econômica Federal deve ter 6 dígitos.", 1, 6, "864209", true, nullptr, "240"},
        },
    .posicoes =
        {
            {104, "240", "AGENCIA_NUMERO", {{"arquivo", 53, 5}, {"lote", 54, 5}, {"P", 18, 5}}},
            // a six-digit code follows the branch's last four in the detail
            {104, "400", "CEDENTE_CODIGO", {{"0", 31, 7, ' '}, {"1", 18, 10, '0', "0123864209"}}},
            {104, "400", "AGENCIA_NUMERO", {{"0", 27, 4}, {"1", 18, 4}}},
            // the code's six and a zero on their right in seven places, as the bank lays them
            {104, "240", "CEDENTE_CODIGO", {{"arquivo", 59, 7, '0', "8642090"}, {"lote", 34, 7, '0', "8642090"}, {"lote", 60, 6}, {"P", 24, 7, '0', "8642090"}}},
        },
};

} // namespace qk::test::walk
