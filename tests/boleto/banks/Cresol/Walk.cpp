// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Pairs the widest values for code 133 with their places in the free field and in both remittance
// layouts. The seven-digit account stands alone in 18-24 of the free field, while the CNAB 400
// detail adds its digit: 1357924 and 6 fill the eight places from 30, right after the agency's
// five from 25. Segment P gives the same number thirteen places, so zeros fill it on the left. The
// convênio of twenty digits carries no message, as it exactly fills its twenty places in the
// headers.
extern const WalkCard kWalkCresol{
    .codigos = {{133, nullptr}},
    .ajustes =
        {
            {133, {{"CONVENIO", "12345"}}},
        },
    .camposLivres =
        {
            {133, kBradescoLivre},
        },
    .largos =
        {
            {133, "AGENCIA_NUMERO", "9876", "O Número da Agência da Cresol deve ter até 4 dígitos: o código de barras a leva inteira.", 1, 4, "9876", true},
            {133, "CONTA_NUMERO", "1357924", "O Número da Conta da Cresol deve ter até 7 dígitos.", 18, 24, "1357924", true},
            {133, "CONVENIO", "24680135792468013579", "", 0, 0, "", false},
            // the same with CNAB 240 chosen
            {133, "AGENCIA_NUMERO", "9876", "O Número da Agência da Cresol deve ter até 4 dígitos: o código de barras a leva inteira.", 0, 0, "", false, nullptr, "240"},
            {133, "CONTA_NUMERO", "1357924", "O Número da Conta da Cresol deve ter até 7 dígitos.", 0, 0, "", false, nullptr, "240"},
            {133, "CONVENIO", "24680135792468013579", "", 0, 0, "", false, nullptr, "240"},
        },
    .posicoes =
        {
            {133, "400", "AGENCIA_NUMERO", {{"1", 25, 5}}},
            {133, "400", "CONTA_NUMERO", {{"1", 30, 8, '0', "13579246"}}},
            {133, "240", "AGENCIA_NUMERO", {{"P", 18, 5}}},
            {133, "240", "CONTA_NUMERO", {{"P", 24, 13, '0', "13579246"}}},
            {133, "240", "CONVENIO", {{"arquivo", 33, 20}, {"lote", 34, 20}}},
            {133, "400", "CONVENIO", {{"0", 27, 20}}},
        },
};

} // namespace qk::test::walk
