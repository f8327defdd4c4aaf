// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Feeds the walk with the values to type for bank 237 and where each must turn up, in the free
// field or in a record. Account 1357924 fills 18 to 24 of the free field, while the CNAB 400
// detail holds eight places from 30, so one more digit follows: 13579246. Segment P has thirteen
// places from 24 for the same eight digits, filled with zeros.
extern const WalkCard kWalkBradesco{
    .codigos = {{237, kCodigoDaEmpresa}},
    .camposLivres =
        {
            {237, kBradescoLivre},
        },
    .largos =
        {
            {237, "AGENCIA_NUMERO", "9876", "O Número da Agência do Bradesco deve ter até 4 dígitos.", 1, 4, "9876", true},
            {237, "CONTA_NUMERO", "1357924", "O Número da Conta do Bradesco deve ter até 7 dígitos.", 18, 24, "1357924", true},
            // the same with CNAB 240 chosen
            {237, "AGENCIA_NUMERO", "9876", "O Número da Agência do Bradesco deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
            {237, "CONTA_NUMERO", "1357924", "O Número da Conta do Bradesco deve ter até 7 dígitos.", 0, 0, "", false, nullptr, "240"},
            {237, "CEDENTE_CODIGO", "24680135792468013579", "", 0, 0, "", false, nullptr, "240"},
        },
    .posicoes =
        {
            {237, "400", "AGENCIA_NUMERO", {{"1", 25, 5}}},
            {237, "400", "CONTA_NUMERO", {{"1", 30, 8, '0', "13579246"}}},
            {237, "240", "AGENCIA_NUMERO", {{"P", 18, 6, '0', "98764"}}},
            {237, "240", "CONTA_NUMERO", {{"P", 24, 13, '0', "13579246"}}},
            {237, "240", "CEDENTE_CODIGO", {{"arquivo", 33, 20}, {"lote", 34, 20}}},
        },
};

} // namespace qk::test::walk
