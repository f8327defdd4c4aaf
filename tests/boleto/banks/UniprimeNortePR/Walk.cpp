// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Drives the form and remittance checks for bank 84, the number every row repeats, so a row left
// with another number would describe another bank. The length messages carry this bank's full
// name. In record 0 the company code runs from 27 to 46, twenty places, just what the typed code
// fills.
extern const WalkCard kWalkUniprimeNortePR{
    .codigos = {{84, kCodigoDaEmpresa}},
    .camposLivres =
        {
            {84, kBradescoLivre},
        },
    .largos =
        {
            {84, "AGENCIA_NUMERO", "9876", "O Número da Agência da Uniprime Norte do Paraná deve ter até 4 dígitos.", 1, 4, "9876", true},
            {84, "CONTA_NUMERO", "1357924", "O Número da Conta da Uniprime Norte do Paraná deve ter até 7 dígitos.", 18, 24, "1357924", true},
            {84, "CEDENTE_CODIGO", "24680135792468013579", "", 0, 0, "", false},
        },
    .posicoes =
        {
            {84, "400", "AGENCIA_NUMERO", {{"1", 25, 5}}},
            {84, "400", "CONTA_NUMERO", {{"1", 30, 8, '0', "13579246"}}},
            {84, "400", "CEDENTE_CODIGO", {{"0", 27, 20}}},
        },
};

} // namespace qk::test::walk
