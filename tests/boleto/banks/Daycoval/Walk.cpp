// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Expects the agency, carteira and operation in the first fourteen places of the free field, and
// the company code alone in the CNAB 400 records. The agency and account rows therefore carry a
// reason in place of a position in the file, and so does the operation. The code's twenty digits
// fill 27-46 of the header and 18-37 of the detail; a shorter one is expected with blanks.
extern const WalkCard kWalkDaycoval{
    .codigos = {{707, kCodigoDaEmpresa}},
    .ajustes =
        {
            {707, {{"OPERACAO", "1234567"}, {"CODIGO_CARTEIRA", "121"}}},
        },
    .camposLivres =
        {
            {707, {{1, 4, "0123", "agência"}, {5, 7, "121", "carteira"}, {8, 14, "1234567", "operação"}}},
        },
    .largos =
        {
            {707, "AGENCIA_NUMERO", "9876", "O Número da Agência do Daycoval deve ter até 4 dígitos.", 1, 4, "9876", true, "o CNAB 400 do Daycoval nomeia o beneficiário pelo código da empresa"},
            {707, "CONTA_NUMERO", "1357924", "O Número da Conta do Daycoval deve ter até 7 dígitos.", 0, 0, "", true, "o CNAB 400 do Daycoval nomeia o beneficiário pelo código da empresa"},
            {707, "OPERACAO", "2468013", "A Operação do Daycoval deve ter 7 dígitos.", 8, 14, "2468013", false, "a operação vai só no código de barras"},
            {707, "CEDENTE_CODIGO", "24680135792468013579", "", 0, 0, "", false},
        },
    .posicoes =
        {
            {707, "400", "CEDENTE_CODIGO", {{"0", 27, 20, ' '}, {"1", 18, 20, ' '}}},
        },
};

} // namespace qk::test::walk
