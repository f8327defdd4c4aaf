// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Values and places must agree across the tables. Modality 121 and operation 1234567 join into
// 1211234567 at 5-14 of the free field, so the wide values are looked for at 5-7 and 8-14. In the
// position table the numbers are a start and a width: the convênio at 33 for 20 ends at 52, and
// its second copy starts at 53. A field needs its own rows for CNAB 240, since the file may carry
// it elsewhere or not at all. The extern gives this const object external linkage, which a
// namespace-scope const otherwise lacks.
extern const WalkCard kWalkABCBrasil{
    .codigos = {{246, nullptr}},
    .ajustes =
        {
            {246, {{"CODIGO_TRANSMISSAO", "123400001234567"}, {"CONVENIO", "12345678"}, {"MODALIDADE", "121"},
             {"OPERACAO", "1234567"}, {"CODIGO_CARTEIRA", "101"}}},
        },
    .camposLivres =
        {
            {246, {{1, 4, "0123", "agência"}, {5, 14, "1211234567", "modalidade e operação"}}},
        },
    .largos =
        {
            {246, "AGENCIA_NUMERO", "9876", "O Número da Agência do ABC Brasil deve ter até 4 dígitos.", 1, 4, "9876", true},
            {246, "CONTA_NUMERO", "13579246", "O Número da Conta do ABC Brasil deve ter até 8 dígitos.", 0, 0, "", true, "o CNAB 400 do ABC, o do Santander, nomeia o beneficiário pelo código de transmissão"},
            // the control takes no digit past the column's twenty
            {246, "CODIGO_TRANSMISSAO", "24680135792468013579", "", 0, 0, "", false},
            {246, "MODALIDADE", "864", "A Modalidade do ABC Brasil deve ter 3 dígitos.", 5, 7, "864", false, "a modalidade vai só no código de barras"},
            {246, "OPERACAO", "2468013", "A Operação do ABC Brasil deve ter 7 dígitos.", 8, 14, "2468013", false, "a operação vai só no código de barras"},
            {246, "CONVENIO", "24680135792468013579", "", 0, 0, "", false, "o CNAB 400 do ABC, o do Santander, nomeia o beneficiário pelo código de transmissão"},
            // the same with CNAB 240 chosen
            {246, "AGENCIA_NUMERO", "9876", "O Número da Agência do ABC Brasil deve ter até 4 dígitos.", 0, 0, "", false, "o CNAB 240 do ABC nomeia o beneficiário pelo convênio", "240"},
            {246, "CONTA_NUMERO", "13579246", "O Número da Conta do ABC Brasil deve ter até 8 dígitos.", 0, 0, "", false, "o CNAB 240 do ABC nomeia o beneficiário pelo convênio", "240"},
            {246, "CODIGO_TRANSMISSAO", "24680135792468013579", "", 0, 0, "", false, "o CNAB 240 do ABC nomeia o beneficiário pelo convênio", "240"},
            {246, "CONVENIO", "24680135792468013579", "", 0, 0, "", false, nullptr, "240"},
            {246, "MODALIDADE", "864", "A Modalidade do ABC Brasil deve ter 3 dígitos.", 5, 7, "864", false, nullptr, "240"},
            {246, "OPERACAO", "2468013", "A Operação do ABC Brasil deve ter 7 dígitos.", 8, 14, "2468013", false, "a operação vai só no código de barras", "240"},
        },
    .posicoes =
        {
            {246, "400", "CODIGO_TRANSMISSAO", {{"0", 27, 20}, {"1", 18, 20}}},
            {246, "400", "AGENCIA_NUMERO", {{"1", 143, 5, '0', "98764"}}},
            // the convênio twice in each header, and in segment P
            {246, "240", "CONVENIO", {{"arquivo", 33, 20, ' '}, {"arquivo", 53, 20, ' '}, {"lote", 34, 20, ' '}, {"lote", 54, 20, ' '}, {"P", 18, 20, ' '}}},
            {246, "240", "MODALIDADE", {{"P", 44, 3}}},
        },
};

} // namespace qk::test::walk
