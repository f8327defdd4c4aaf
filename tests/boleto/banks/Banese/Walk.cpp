// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Follows the Banese fields into the free field and both file formats. The account's place in the
// barcode is nine wide, eight digits and the check digit: 12345 with 6 reads 000123456, and the
// widest account, 13579246, reads 135792466 with nothing left to pad. That is why the limit of
// eight holds even with CNAB 240, whose account field has twelve positions. The convênio row has
// twenty digits, filling 33 to 52 of the file header whole, and an empty refusal text.
extern const WalkCard kWalkBanese{
    .codigos = {{47, nullptr}},
    .ajustes =
        {
            {47, {{"AGENCIA_NUMERO", "12"}, {"CONVENIO", "1234567"}, {"CODIGO_CARTEIRA", "1"}}},
        },
    .camposLivres =
        {
            {47, {{1, 2, "12", "agência"}, {3, 11, "000123456", "conta e dígito"}, {21, 23, "047", "banco"}}},
        },
    .largos =
        {
            {47, "AGENCIA_NUMERO", "98", "O Número da Agência do Banese deve ter até 2 dígitos.", 1, 2, "98", true, "o CNAB 400 do Banese nomeia o beneficiário pela conta"},
            {47, "CONTA_NUMERO", "13579246", "O Número da Conta do Banese deve ter até 8 dígitos: o código de barras a leva inteira.", 3, 11, "135792466", true},
            // the same with CNAB 240 chosen
            {47, "AGENCIA_NUMERO", "98", "O Número da Agência do Banese deve ter até 2 dígitos.", 0, 0, "", false, nullptr, "240"},
            {47, "CONTA_NUMERO", "13579246", "O Número da Conta do Banese deve ter até 8 dígitos: o código de barras a leva inteira.", 0, 0, "", false, nullptr, "240"},
            {47, "CONVENIO", "24680135792468013579", "", 0, 0, "", false, nullptr, "240"},
        },
    .posicoes =
        {
            {47, "240", "AGENCIA_NUMERO", {{"arquivo", 53, 5}, {"lote", 54, 5}, {"P", 18, 5}}},
            {47, "240", "CONTA_NUMERO", {{"arquivo", 59, 12}, {"lote", 60, 12}, {"P", 24, 12}}},
            {47, "400", "CONTA_NUMERO", {{"0", 27, 11}, {"1", 18, 11}}},
            {47, "240", "CONVENIO", {{"arquivo", 33, 20}, {"lote", 34, 20}}},
        },
};

} // namespace qk::test::walk
