// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

extern const WalkCard kWalkAlfa{
    .codigos = {{25, kCodigoDaEmpresa}},
    .camposLivres =
        {
            {25, {{1, 4, "0123", "agência"}, {5, 6, "09", "carteira"}, {18, 24, "0123456", "conta e dígito"}, {25, 25, "0", "zero"}}},
        },
    .largos =
        {
            {25, "AGENCIA_NUMERO", "9876", "O Número da Agência do Banco Alfa deve ter até 4 dígitos: o código de barras a leva inteira.", 1, 4, "9876", true},
            {25, "CONTA_NUMERO", "135792", "O Número da Conta do Banco Alfa e o seu dígito devem ter juntos até 7 dígitos: o código de barras os leva inteiros.", 18, 24, "1357926", true},
            {25, "CEDENTE_CODIGO", "24680135792468013579", "", 0, 0, "", false},
            {25, "OPERACAO", "2468013579", "A Operação do Banco Alfa deve ter de 1 a 10 caracteres na remessa CNAB 400.", 0, 0, "", false},
        },
    .posicoes =
        {
            {25, "400", "AGENCIA_NUMERO", {{"1", 25, 5}}},
            {25, "400", "CONTA_NUMERO", {{"1", 30, 7}}},
            // the company code (the convênio) of the CNAB 400 header and the CNAB 240 headers
            {25, "400", "CEDENTE_CODIGO", {{"0", 27, 20}}},
            {25, "400", "OPERACAO", {{"1", 95, 10, ' '}}},
        },
};

} // namespace qk::test::walk
