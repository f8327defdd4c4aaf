// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Feeds the walk for bank 1, whose rows hang together through the seven-digit convênio set in the
// adjustments: it gives the free field its six leading zeros and puts the convênio at 7 to 13. The
// account's width depends on the layout, so each has its own sample. In CNAB 400, eight digits and
// a check digit fill nine places, 13579246 and 6 giving 135792466; in CNAB 240, twelve and one
// fill thirteen, 135792468024 and 6 giving 1357924680246. A new sample must keep to these widths,
// or the expected record text no longer matches it.
extern const WalkCard kWalkBrasil{
    .codigos = {{1, nullptr}},
    .ajustes =
        {
            {1, {{"CONVENIO", "1234567"}, {"CODIGO_CARTEIRA", "17"}}},
        },
    .camposLivres =
        {
            {1, {{1, 6, "000000", "zeros"}, {7, 13, "1234567", "convênio"}, {24, 25, "17", "carteira"}}},
        },
    .largos =
        {
            {1, "AGENCIA_NUMERO", "9876", "O Número da Agência do Banco do Brasil deve ter até 4 dígitos.", 0, 0, "", true},
            {1, "CONTA_NUMERO", "13579246", "O Número da Conta do Banco do Brasil deve ter até 8 dígitos: a remessa CNAB 400 a leva inteira.", 0, 0, "", true},
            {1, "CONVENIO", "2468013", "O Convênio do Banco do Brasil deve ter de 4 a 7 dígitos.", 7, 13, "2468013", false},
            {1, "MODALIDADE", "864", "A Variação da Carteira do Banco do Brasil deve ter de 1 a 3 dígitos na remessa CNAB 400.", 0, 0, "", false},
            // the same with CNAB 240 chosen
            {1, "AGENCIA_NUMERO", "9876", "O Número da Agência do Banco do Brasil deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
            {1, "CONTA_NUMERO", "135792468024", "O Número da Conta do Banco do Brasil deve ter até 12 dígitos.", 0, 0, "", false, nullptr, "240"},
            // the contract values the CNAB 240 files carry, with that layout chosen
            {1, "CONVENIO", "2468013", "O Convênio do Banco do Brasil deve ter de 4 a 7 dígitos.", 7, 13, "2468013", false, nullptr, "240"},
            {1, "MODALIDADE", "864", "A Variação da Carteira do Banco do Brasil deve ter de 1 a 3 dígitos na remessa CNAB 240.", 0, 0, "", false, nullptr, "240"},
        },
    .posicoes =
        {
            // a seven-digit convênio makes the detail a type "7"
            {1, "400", "AGENCIA_NUMERO", {{"0", 27, 4}, {"7", 18, 4}}},
            {1, "400", "CONTA_NUMERO", {{"0", 32, 9, '0', "135792466"}, {"7", 23, 9, '0', "135792466"}}},
            {1, "400", "CONVENIO", {{"0", 130, 7}, {"7", 32, 7}}},
            {1, "400", "MODALIDADE", {{"7", 92, 3}}},
            {1, "240", "AGENCIA_NUMERO", {{"arquivo", 53, 6, '0', "98764"}, {"lote", 54, 6, '0', "98764"}, {"P", 18, 6, '0', "98764"}}},
            {1, "240", "CONTA_NUMERO", {{"arquivo", 59, 13, '0', "1357924680246"}, {"lote", 60, 13, '0', "1357924680246"}, {"P", 24, 13, '0', "1357924680246"}}},
            {1, "240", "CONVENIO", {{"arquivo", 33, 9}, {"lote", 34, 9}}},
            {1, "240", "MODALIDADE", {{"arquivo", 48, 3}, {"lote", 49, 3}}},
        },
};

} // namespace qk::test::walk
