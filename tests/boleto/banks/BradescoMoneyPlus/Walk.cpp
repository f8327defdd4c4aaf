// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Feeds the walk for bank 274 with the same typed values and the same free field table as bank
// 237, under its own name in the messages. The records match too, but for the agency in CNAB 240:
// here segment P is checked over five places from 18 with no digit after the number, where the
// other card checks six and expects 98764. A change to kBradescoLivre moves both cards.
extern const WalkCard kWalkBradescoMoneyPlus{
    .codigos = {{274, kCodigoDaEmpresa}},
    .camposLivres =
        {
            {274, kBradescoLivre},
        },
    .largos =
        {
            {274, "AGENCIA_NUMERO", "9876", "O Número da Agência do Bradesco MoneyPlus deve ter até 4 dígitos.", 1, 4, "9876", true},
            {274, "CONTA_NUMERO", "1357924", "O Número da Conta do Bradesco MoneyPlus deve ter até 7 dígitos.", 18, 24, "1357924", true},
            // the same with CNAB 240 chosen
            {274, "AGENCIA_NUMERO", "9876", "O Número da Agência do Bradesco MoneyPlus deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
            {274, "CONTA_NUMERO", "1357924", "O Número da Conta do Bradesco MoneyPlus deve ter até 7 dígitos.", 0, 0, "", false, nullptr, "240"},
            {274, "CEDENTE_CODIGO", "24680135792468013579", "", 0, 0, "", false, nullptr, "240"},
        },
    .posicoes =
        {
            {274, "400", "AGENCIA_NUMERO", {{"1", 25, 5}}},
            {274, "400", "CONTA_NUMERO", {{"1", 30, 8, '0', "13579246"}}},
            {274, "240", "AGENCIA_NUMERO", {{"P", 18, 5}}},
            {274, "240", "CONTA_NUMERO", {{"P", 24, 13, '0', "13579246"}}},
            {274, "240", "CEDENTE_CODIGO", {{"arquivo", 33, 20}, {"lote", 34, 20}}},
        },
};

} // namespace qk::test::walk
