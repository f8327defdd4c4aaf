// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Pairs values typed in the bank form with where they must come out. A seven-digit account fills
// 18 to 24 of the free field; in the 400 file's record 1 the agency takes five places from 25, so
// the account starts at 30. The twenty-digit company code expects no message.
extern const WalkCard kWalkUniprime{
    .codigos = {{99, kCodigoDaEmpresa}},
    .camposLivres =
        {
            {99, kBradescoLivre},
        },
    .largos =
        {
            {99, "AGENCIA_NUMERO", "9876", "O Número da Agência da Uniprime deve ter até 4 dígitos.", 1, 4, "9876", true},
            {99, "CONTA_NUMERO", "1357924", "O Número da Conta da Uniprime deve ter até 7 dígitos.", 18, 24, "1357924", true},
            {99, "CEDENTE_CODIGO", "24680135792468013579", "", 0, 0, "", false},
        },
    .posicoes =
        {
            {99, "400", "AGENCIA_NUMERO", {{"1", 25, 5}}},
            {99, "400", "CONTA_NUMERO", {{"1", 30, 8, '0', "13579246"}}},
            {99, "400", "CEDENTE_CODIGO", {{"0", 27, 20}}},
        },
};

} // namespace qk::test::walk
