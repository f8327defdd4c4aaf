// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Checks the BRB fields in the free field and in the CNAB 400 records, the one format this bank
// writes. The account travels with its digit in the records: 135792 typed with digit 6 must read
// 1357926, which is why those places are seven wide and spell out the expected text, while the
// free field splits them into 7 to 12 and 13. The convênio has no free-field place, only 154 to
// 157 of the header.
extern const WalkCard kWalkBRB{
    .codigos = {{70, nullptr}},
    .ajustes =
        {
            {70, {{"MODALIDADE", "2"}, {"CODIGO_CARTEIRA", "1"}}},
        },
    .camposLivres =
        {
            {70, {{1, 3, "000", "zeros"}, {4, 6, "123", "agência"}, {7, 12, "012345", "conta"}, {13, 13, "6", "dígito da conta"},
             {14, 14, "2", "modalidade"}, {21, 23, "070", "banco"}}},
        },
    .largos =
        {
            {70, "AGENCIA_NUMERO", "987", "O Número da Agência do BRB deve ter até 3 dígitos.", 4, 6, "987", true},
            {70, "CONTA_NUMERO", "135792", "O Número da Conta do BRB deve ter até 6 dígitos.", 7, 12, "135792", true},
            {70, "CONVENIO", "2468", "O Convênio do BRB deve ter 4 dígitos.", 0, 0, "", false},
            {70, "MODALIDADE", "8", "A Modalidade do BRB deve ter 1 dígito.", 14, 14, "8", false},
        },
    .posicoes =
        {
            // BRB's header opens with "DCB" and its details with "01"
            {70, "400", "AGENCIA_NUMERO", {{"D", 10, 3}, {"0", 3, 3}}},
            {70, "400", "CONTA_NUMERO", {{"D", 13, 7, '0', "1357926"}, {"0", 6, 7, '0', "1357926"}}},
            {70, "400", "CONVENIO", {{"0", 154, 4}}},
            {70, "400", "MODALIDADE", {{"0", 136, 1}}},
        },
};

} // namespace qk::test::walk
