// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Sets out, for code 85, the values the walk works with and the places where they should turn up.
// The free field opens with the convênio 123456 in 1-6, then account and digit as one number,
// 12345 and 6 giving 00123456 in 7-14. That joint width limits the form: seven digits of account,
// 1357924, and the digit 6 make 13579246, which fills the eight places. A row with 0, 0 and an
// empty text names no place in the free field. In CNAB 240 the batch header holds each value one
// column after the file header.
extern const WalkCard kWalkCecred{
    .codigos = {{85, nullptr}},
    .ajustes =
        {
            {85, {{"CONVENIO", "123456"}, {"CODIGO_CARTEIRA", "1"}}},
        },
    .camposLivres =
        {
            {85, {{1, 6, "123456", "convênio"}, {7, 14, "00123456", "conta e dígito"}, {24, 25, "01", "carteira"}}},
        },
    .largos =
        {
            {85, "AGENCIA_NUMERO", "9876", "O Número da Agência do Cecred deve ter até 4 dígitos.", 0, 0, "", true},
            {85, "CONTA_NUMERO", "1357924", "O Número da Conta do Cecred e o seu dígito devem ter juntos até 8 dígitos: o código de barras os leva inteiros.", 7, 14, "13579246", true},
            {85, "CONVENIO", "246801", "O Convênio do Cecred deve ter de 1 a 6 dígitos.", 1, 6, "246801", false},
            // the same with CNAB 240 chosen
            {85, "AGENCIA_NUMERO", "9876", "O Número da Agência do Cecred deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
            {85, "CONTA_NUMERO", "1357924", "O Número da Conta do Cecred e o seu dígito devem ter juntos até 8 dígitos: o código de barras os leva inteiros.", 0, 0, "", false, nullptr, "240"},
            {85, "CONVENIO", "246801", "O Convênio do Cecred deve ter de 1 a 6 dígitos.", 1, 6, "246801", false, nullptr, "240"},
        },
    .posicoes =
        {
            {85, "400", "AGENCIA_NUMERO", {{"0", 27, 4}}},
            {85, "400", "CONTA_NUMERO", {{"0", 32, 9, '0', "13579246"}}},
            {85, "400", "CONVENIO", {{"0", 130, 7}}},
            {85, "240", "AGENCIA_NUMERO", {{"arquivo", 53, 5}, {"lote", 54, 5}, {"P", 18, 5}}},
            {85, "240", "CONTA_NUMERO", {{"arquivo", 59, 13, '0', "13579246"}, {"lote", 60, 13, '0', "13579246"}, {"P", 24, 13, '0', "13579246"}}},
            {85, "240", "CONVENIO", {{"arquivo", 33, 20, ' '}, {"lote", 34, 20, ' '}}},
        },
};

} // namespace qk::test::walk
