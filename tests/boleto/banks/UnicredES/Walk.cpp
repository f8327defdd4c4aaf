// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Pairs bank 136's widest form values with the barcode places and the columns they take in both
// remittance layouts. The account limit counts the digit too: 135792468 has nine digits, and with
// its digit 6 it becomes 1357924686, which exactly fills free-field places 5-14 after the agency
// at 1-4. The code has one row per layout because the message names the layout, though the
// fourteen-digit limit is the same. Its columns do differ: 27-46 in the CNAB 400 header, twenty
// wide, and 59-72 in the CNAB 240 arquivo header, fourteen wide.
extern const WalkCard kWalkUnicredES{
    .codigos = {{136, kCodigoDoCedente}},
    .camposLivres =
        {
            {136, kUnicredLivre},
        },
    .largos =
        {
            {136, "AGENCIA_NUMERO", "9876", "O Número da Agência da Unicred ES deve ter até 4 dígitos.", 1, 4, "9876", true},
            {136, "CONTA_NUMERO", "135792468", "O Número da Conta da Unicred ES e o seu dígito devem ter juntos até 10 dígitos: o código de barras os leva inteiros.", 5, 14, "1357924686", true},
            // its CNAB 400 return names the beneficiary by the code in fourteen places
            {136, "CEDENTE_CODIGO", "86420975318642", "O Código do Cedente da Unicred ES deve ter de 1 a 14 dígitos na remessa CNAB 400.", 0, 0, "", false},
            // the same with CNAB 240 chosen
            {136, "AGENCIA_NUMERO", "9876", "O Número da Agência da Unicred ES deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
            {136, "CONTA_NUMERO", "135792468", "O Número da Conta da Unicred ES e o seu dígito devem ter juntos até 10 dígitos: o código de barras os leva inteiros.", 0, 0, "", false, nullptr, "240"},
            {136, "CEDENTE_CODIGO", "86420975318642", "O Código do Cedente da Unicred ES deve ter de 1 a 14 dígitos na remessa CNAB 240.", 0, 0, "", false, nullptr, "240"},
        },
    .posicoes =
        {
            {136, "400", "AGENCIA_NUMERO", {{"1", 2, 5}}},
            {136, "400", "CONTA_NUMERO", {{"1", 8, 12}}},
            {136, "240", "AGENCIA_NUMERO", {{"arquivo", 53, 5}, {"lote", 54, 5}}},
            {136, "240", "CONTA_NUMERO", {{"lote", 60, 13}}},
            {136, "400", "CEDENTE_CODIGO", {{"0", 27, 20}}},
            {136, "240", "CEDENTE_CODIGO", {{"arquivo", 59, 14}}},
        },
};

} // namespace qk::test::walk
