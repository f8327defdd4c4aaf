// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Test data for Mercantil, bank 389, in one constant read from outside this file. The nine-digit
// code 864209753 is expected in places 16-24 of the free field and in the nine places from 29 of
// the CNAB 400 detail, while the agency goes to places 1-4 and to the header from 27. The account
// has a width limit but no place in either (0, 0), because the bank names the beneficiary by its
// code. Places 9-15 of the free field are not described.
extern const WalkCard kWalkMercantil{
    .codigos = {{389, kCodigoDoCedente}},
    .camposLivres =
        {
            {389, {{1, 4, "0123", "agência"}, {5, 6, "22", "modalidade"}, {7, 8, "09", "carteira"},
             {16, 24, "123456789", "código do beneficiário"}, {25, 25, "0", "sem desconto"}}},
        },
    .largos =
        {
            {389, "AGENCIA_NUMERO", "9876", "O Número da Agência do Banco Mercantil do Brasil deve ter até 4 dígitos.", 1, 4, "9876", true},
            {389, "CONTA_NUMERO", "1357924680", "O Número da Conta do Banco Mercantil do Brasil deve ter até 10 dígitos.", 0, 0, "", false, "o Mercantil nomeia o beneficiário pelo código"},
            {389, "CEDENTE_CODIGO", "864209753", "O Código do Cedente do Banco Mercantil do Brasil deve ter de 1 a 9 dígitos.", 16, 24, "864209753", true},
        },
    .posicoes =
        {
            {389, "400", "AGENCIA_NUMERO", {{"0", 27, 4}}},
            {389, "400", "CEDENTE_CODIGO", {{"1", 29, 9}}},
        },
};

} // namespace qk::test::walk
