// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Test data for Pine, bank 643. The adjustments set operation 1234567 and carteira 112, and the
// free field must show the same values in 8-14 and 5-7, so the two tables have to change together.
// The twenty-digit company code fills its twenty places in the CNAB 400 header (from 27) and
// detail (from 18), with a blank as the fill character. Agency and account have width limits but
// no place in those records, since the code names the beneficiary there.
extern const WalkCard kWalkPine{
    .codigos = {{643, kCodigoDaEmpresa}},
    .ajustes =
        {
            {643, {{"OPERACAO", "1234567"}, {"CODIGO_CARTEIRA", "112"}}},
        },
    .camposLivres =
        {
            {643, {{1, 4, "0123", "agência"}, {5, 7, "112", "carteira"}, {8, 14, "1234567", "operação"}}},
        },
    .largos =
        {
            {643, "AGENCIA_NUMERO", "9876", "O Número da Agência do Pine deve ter até 4 dígitos.", 1, 4, "9876", true, "o CNAB 400 do Pine nomeia o beneficiário pelo código da empresa"},
            {643, "CONTA_NUMERO", "135792", "O Número da Conta do Pine deve ter até 6 dígitos.", 0, 0, "", false, "o CNAB 400 do Pine nomeia o beneficiário pelo código da empresa"},
            {643, "OPERACAO", "2468013", "A Operação do Pine deve ter 7 dígitos.", 8, 14, "2468013", false, "a operação vai só no código de barras"},
            {643, "CEDENTE_CODIGO", "24680135792468013579", "", 0, 0, "", true},
        },
    .posicoes =
        {
            {643, "400", "CEDENTE_CODIGO", {{"0", 27, 20, ' '}, {"1", 18, 20, ' '}}},
        },
};

} // namespace qk::test::walk
