// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Test data for Banco do Nordeste, bank 4, whose CNAB 400 records name the beneficiary by agency
// and account. The account is seven digits in the free field (5-11) but is looked for over eight
// places in the records: 1357924 followed by its check digit 6 gives 13579246, from 33 in the
// header and from 24 in the detail. The adjustment sets carteira 01. Places 13-22 of the free
// field are not described.
extern const WalkCard kWalkNordeste{
    .codigos = {{4, nullptr}},
    .ajustes =
        {
            {4, {{"CODIGO_CARTEIRA", "01"}}},
        },
    .camposLivres =
        {
            {4, {{1, 4, "0123", "agência"}, {5, 11, "0012345", "conta"}, {12, 12, "6", "dígito da conta"}, {23, 25, "000", "zeros"}}},
        },
    .largos =
        {
            {4, "AGENCIA_NUMERO", "9876", "O Número da Agência do Banco do Nordeste deve ter até 4 dígitos.", 1, 4, "9876", true},
            {4, "CONTA_NUMERO", "1357924", "O Número da Conta do Banco do Nordeste deve ter até 7 dígitos.", 5, 11, "1357924", true},
        },
    .posicoes =
        {
            {4, "400", "AGENCIA_NUMERO", {{"0", 27, 4}, {"1", 18, 4}}},
            {4, "400", "CONTA_NUMERO", {{"0", 33, 8, '0', "13579246"}, {"1", 24, 8, '0', "13579246"}}},
        },
};

} // namespace qk::test::walk
