// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Pairs bank 91's widest form values with the barcode places and the columns they take in both
// remittance layouts. Account 1357924 and its digit 6 are padded with zeros to the width of each
// place: 0013579246 in free-field places 5-14. Record 1 of CNAB 400 also joins agency and account
// at 25-37, five places and then eight, so agency 9876 gives 09876 followed by 00123456, and a
// change to either width moves both expected strings. The code is tried with twenty digits for
// CNAB 400, where it has columns 27-46, but with fourteen for CNAB 240, where arquivo gives it
// 59-72.
extern const WalkCard kWalkUnicredRS{
    .codigos = {{91, kCodigoDoCedente}},
    .ajustes =
        {
            // the banks whose CNAB 240 headers carry the convênio (Bradesco's is its company code)
            {91, {{"CONVENIO", "1234567"}}},
        },
    .camposLivres =
        {
            {91, kUnicredLivre},
        },
    .largos =
        {
            {91, "AGENCIA_NUMERO", "9876", "O Número da Agência da Unicred RS deve ter até 4 dígitos.", 1, 4, "9876", true},
            {91, "CONTA_NUMERO", "1357924", "O Número da Conta da Unicred RS deve ter até 7 dígitos.", 5, 14, "0013579246", true},
            {91, "CEDENTE_CODIGO", "24680135792468013579", "", 0, 0, "", false},
            // the same with CNAB 240 chosen
            {91, "AGENCIA_NUMERO", "9876", "O Número da Agência da Unicred RS deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
            {91, "CONTA_NUMERO", "1357924", "O Número da Conta da Unicred RS deve ter até 7 dígitos.", 0, 0, "", false, nullptr, "240"},
            {91, "CEDENTE_CODIGO", "86420975318642", "O Código do Cedente da Unicred RS deve ter de 1 a 14 dígitos na remessa CNAB 240.", 0, 0, "", false, nullptr, "240"},
            {91, "CONVENIO", "24680135792468013579", "", 0, 0, "", false, nullptr, "240"},
        },
    .posicoes =
        {
            {91, "400", "AGENCIA_NUMERO", {{"1", 2, 5}, {"1", 25, 13, '0', "0987600123456"}}},
            {91, "400", "CONTA_NUMERO", {{"1", 8, 12}, {"1", 25, 13, '0', "0012313579246"}}},
            {91, "400", "CEDENTE_CODIGO", {{"0", 27, 20}}},
            {91, "240", "AGENCIA_NUMERO", {{"P", 18, 5}}},
            {91, "240", "CONTA_NUMERO", {{"P", 24, 13, '0', "13579246"}}},
            {91, "240", "CEDENTE_CODIGO", {{"arquivo", 59, 14}, {"lote", 60, 14}}},
            {91, "240", "CONVENIO", {{"arquivo", 33, 20}, {"lote", 34, 20}}},
        },
};

} // namespace qk::test::walk
