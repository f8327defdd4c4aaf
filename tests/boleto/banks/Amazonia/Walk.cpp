// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Ties each field of the Amazônia form to the places where its digits must come out, in the
// barcode's free field and in the CNAB 240 records. The wide values fill their limits exactly:
// 2468 as the convênio must read 2468 at 5 to 8, where the card's own 1234 stands otherwise. The
// account row has 0, 0 and an empty text because no listed piece of the free field holds the
// account.
extern const WalkCard kWalkAmazonia{
    .codigos = {{3, nullptr}},
    .ajustes =
        {
            {3, {{"CONVENIO", "1234"}, {"CODIGO_CARTEIRA", "2"}}},
        },
    .camposLivres =
        {
            {3, {{1, 3, "123", "agência"}, {4, 4, "4", "dígito da agência"}, {5, 8, "1234", "convênio"}, {25, 25, "8", "fixo"}}},
        },
    .largos =
        {
            {3, "AGENCIA_NUMERO", "987", "O Número da Agência do Banco da Amazônia deve ter até 3 dígitos.", 1, 3, "987", true},
            {3, "CONTA_NUMERO", "1357924", "O Número da Conta do Banco da Amazônia deve ter até 7 dígitos.", 0, 0, "", true},
            {3, "CONVENIO", "2468", "O Convênio do Banco da Amazônia deve ter até 4 dígitos fora da carteira 001: o código de barras o leva inteiro.", 5, 8, "2468", false},
        },
    .posicoes =
        {
            {3, "240", "AGENCIA_NUMERO", {{"arquivo", 53, 5}, {"lote", 54, 5}, {"P", 18, 5}, {"P", 101, 5}}},
            {3, "240", "CONTA_NUMERO", {{"arquivo", 59, 12}, {"lote", 60, 12}, {"P", 24, 12}}},
            {3, "240", "CONVENIO", {{"arquivo", 33, 20, ' '}, {"lote", 34, 20, ' '}}},
        },
};

} // namespace qk::test::walk
