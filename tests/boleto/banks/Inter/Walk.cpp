// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Separates what goes to the bar code from what goes to the file: agency and beneficiary code
// appear in the free field, the account in the CNAB 400 detail. Nine digits are the account's
// limit there, since its digit follows in the same ten places: 135792468 and 6 become 1357924686
// in 28-37.
extern const WalkCard kWalkInter{
    .codigos = {{77, kCodigoDoCedente}},
    .ajustes =
        {
            {77, {{"CODIGO_CARTEIRA", "112"}, {"CEDENTE_CODIGO", "1234567"}}},
        },
    .camposLivres =
        {
            {77, {{1, 4, "0123", "agência"}, {5, 7, "112", "carteira"}, {8, 14, "1234567", "código do beneficiário"}}},
        },
    .largos =
        {
            {77, "AGENCIA_NUMERO", "9876", "O Número da Agência do Banco Inter deve ter até 4 dígitos.", 1, 4, "9876", true, "o CNAB 400 do Inter leva a conta sem a agência"},
            {77, "CONTA_NUMERO", "135792468", "O Número da Conta do Banco Inter deve ter até 9 dígitos.", 0, 0, "", false},
            {77, "CEDENTE_CODIGO", "8642097", "O Código do Cedente do Banco Inter deve ter de 1 a 7 dígitos.", 8, 14, "8642097", true, "o código vai só no código de barras"},
        },
    .posicoes =
        {
            {77, "400", "CONTA_NUMERO", {{"1", 28, 10, '0', "1357924686"}}},
        },
};

} // namespace qk::test::walk
