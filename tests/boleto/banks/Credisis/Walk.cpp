// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

extern const WalkCard kWalkCredisis{
    .codigos = {{97, nullptr}},
    .ajustes =
        {
            {97, {{"CODIGO_CARTEIRA", "17"}}},
        },
    .camposLivres =
        {
            {97, {{1, 5, "00000", "zeros"}, {6, 8, "097", "banco"}, {10, 13, "0123", "agência"}, {14, 19, "000000", "convênio"}}},
        },
    .largos =
        {
            {97, "AGENCIA_NUMERO", "9876", "O Número da Agência do CrediSIS deve ter até 4 dígitos.", 10, 13, "9876", true},
            {97, "CONTA_NUMERO", "13579246", "O Número da Conta do CrediSIS deve ter até 8 dígitos: a remessa CNAB 400 a leva inteira.", 0, 0, "", true},
            {97, "CONVENIO", "246801", "O Convênio do CrediSIS deve ter de 1 a 6 dígitos.", 14, 19, "246801", false},
            // the same with CNAB 240 chosen
            {97, "AGENCIA_NUMERO", "9876", "O Número da Agência do CrediSIS deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
            {97, "CONTA_NUMERO", "135792468024", "O Número da Conta do CrediSIS deve ter até 12 dígitos.", 0, 0, "", false, nullptr, "240"},
            {97, "CONVENIO", "246801", "O Convênio do CrediSIS deve ter de 1 a 6 dígitos.", 14, 19, "246801", false, nullptr, "240"},
        },
    .posicoes =
        {
            {97, "240", "AGENCIA_NUMERO", {{"arquivo", 53, 5}, {"lote", 54, 5}, {"P", 18, 5}, {"P", 101, 5}}},
            {97, "240", "CONTA_NUMERO", {{"arquivo", 59, 12}, {"lote", 60, 12}, {"P", 24, 12}}},
            // a convênio of six digits or fewer goes in the header's and the type "1" detail's six places
            {97, "400", "CONVENIO", {{"0", 41, 6}, {"1", 32, 6, ' '}}},
            {97, "400", "AGENCIA_NUMERO", {{"0", 27, 4}, {"1", 18, 4}}},
            {97, "400", "CONTA_NUMERO", {{"0", 32, 9, '0', "135792466"}, {"1", 23, 9, '0', "135792466"}}},
            {97, "240", "CONVENIO", {{"arquivo", 33, 20}, {"lote", 34, 20}}},
        },
};

} // namespace qk::test::walk
