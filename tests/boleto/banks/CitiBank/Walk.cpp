// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

extern const WalkCard kWalkCitiBank{
    .codigos = {{745, kCodigoDoCedente}},
    .ajustes =
        {
            {745, {{"CODIGO_CARTEIRA", "1"}}},
        },
    .camposLivres =
        {
            // the conta cosmos (account and digit in ten) from its second digit
            {745, {{1, 1, "3", "fixo"}, {2, 4, "001", "carteira"}, {5, 13, "000123456", "conta cosmos"}}},
        },
    .largos =
        {
            {745, "AGENCIA_NUMERO", "98765", "O Número da Agência do Citibank deve ter até 5 dígitos.", 0, 0, "", true, "o CNAB 240 do Citibank escreve zeros no lugar da agência"},
            // the free field carries nine digits of the conta cosmos: the form takes no more
            {745, "CONTA_NUMERO", "13579246", "O Número da Conta do Citibank e o seu dígito devem ter juntos até 9 dígitos: o código de barras os leva inteiros.", 5, 13, "135792466", true},
            // the control takes no digit past the column's twenty
            {745, "CEDENTE_CODIGO", "86420975318642097531", "", 0, 0, "", false},
        },
    .posicoes =
        {
            {745, "240", "CONTA_NUMERO", {{"arquivo", 59, 12}, {"lote", 60, 12}, {"P", 24, 12}}},
            {745, "240", "CEDENTE_CODIGO", {{"arquivo", 33, 20, ' '}, {"lote", 34, 20, ' '}}},
        },
};

} // namespace qk::test::walk
