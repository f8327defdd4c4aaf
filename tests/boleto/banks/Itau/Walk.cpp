// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Checks agency and account at their full widths, four and five digits, in the free field and in
// both layouts. CNAB 400 joins the account and its digit in six places, 13579 and 6 giving 135796,
// while the CNAB 240 places are for the account without the digit. Segment P differs from the two
// CNAB 240 headers: it takes the agency in four places instead of five and the account in five
// instead of twelve, so there the widest values leave no room for filling.
extern const WalkCard kWalkItau{
    .codigos = {{341, nullptr}},
    .ajustes =
        {
            {341, {{"CODIGO_CARTEIRA", "109"}}},
        },
    .camposLivres =
        {
            {341, {{1, 3, "109", "carteira"}, {13, 16, "0123", "agência"}, {17, 21, "12345", "conta"}, {22, 22, "6", "dígito da conta"},
             {23, 25, "000", "zeros"}}},
        },
    .largos =
        {
            {341, "AGENCIA_NUMERO", "9876", "O Número da Agência do Itaú deve ter até 4 dígitos.", 13, 16, "9876", true},
            {341, "CONTA_NUMERO", "13579", "O Número da Conta do Itaú deve ter até 5 dígitos.", 17, 21, "13579", true},
            // the same with CNAB 240 chosen
            {341, "AGENCIA_NUMERO", "9876", "O Número da Agência do Itaú deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
            {341, "CONTA_NUMERO", "13579", "O Número da Conta do Itaú deve ter até 5 dígitos.", 0, 0, "", false, nullptr, "240"},
        },
    .posicoes =
        {
            {341, "400", "AGENCIA_NUMERO", {{"0", 27, 4}, {"1", 18, 4}}},
            {341, "400", "CONTA_NUMERO", {{"0", 33, 6, '0', "135796"}, {"1", 24, 6, '0', "135796"}}},
            {341, "240", "AGENCIA_NUMERO", {{"arquivo", 53, 5}, {"lote", 54, 5}, {"P", 19, 4}}},
            {341, "240", "CONTA_NUMERO", {{"arquivo", 59, 12}, {"lote", 60, 12}, {"P", 31, 5}}},
        },
};

} // namespace qk::test::walk
