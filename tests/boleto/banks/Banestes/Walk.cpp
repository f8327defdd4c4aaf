// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

extern const WalkCard kWalkBanestes{
    .codigos = {{21, nullptr}},
    .ajustes =
        {
            {21, {{"CODIGO_CARTEIRA", "2"}}},
        },
    .camposLivres =
        {
            // the modalidade the screen gives a beneficiary without one
            {21, {{9, 19, "00000012345", "conta"}, {20, 20, "1", "modalidade"}, {21, 23, "021", "banco"}}},
        },
    .largos =
        {
            {21, "AGENCIA_NUMERO", "987", "O Número da Agência do Banestes deve ter até 3 dígitos.", 0, 0, "", true, "o CNAB 400 do Banestes leva a conta sem a agência"},
            {21, "CONTA_NUMERO", "1357924680", "O Número da Conta do Banestes e o seu dígito devem ter juntos até 11 dígitos: a remessa CNAB 400 os leva inteiros.", 9, 19, "01357924680", true},
            {21, "MODALIDADE", "8", "A Modalidade do Banestes deve ter 1 dígito.", 20, 20, "8", false, "a modalidade vai só no código de barras"},
            // the same with CNAB 240 chosen
            {21, "AGENCIA_NUMERO", "987", "O Número da Agência do Banestes deve ter até 3 dígitos.", 0, 0, "", false, "o CNAB 240 do Banestes escreve zeros no lugar da agência", "240"},
            {21, "CONTA_NUMERO", "13579246802", "O Número da Conta do Banestes deve ter até 11 dígitos.", 0, 0, "", false, nullptr, "240"},
            {21, "MODALIDADE", "8", "A Modalidade do Banestes deve ter 1 dígito.", 20, 20, "8", false, "a modalidade vai só no código de barras", "240"},
        },
    .posicoes =
        {
            // the account's eleven digits from its second, then its check digit
            {21, "400", "CONTA_NUMERO", {{"0", 27, 11, '0', "13579246806"}, {"1", 18, 11, '0', "13579246806"}}},
            {21, "240", "CONTA_NUMERO", {{"arquivo", 59, 12}, {"lote", 60, 12}, {"P", 24, 12}}},
        },
};

} // namespace qk::test::walk
