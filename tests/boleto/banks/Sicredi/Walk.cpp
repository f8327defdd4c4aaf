// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Sets out what the walk expects of bank 748: the form values, where they land in the free field,
// the widest values and the remittance columns. The values in ajustes come back in camposLivres,
// so both change together: 0100 lands at 12-15, 02 at 16-17 and 12345 at 18-22, counted from 1
// with both ends included. Each value in largos has as many digits as its message allows, as 9876
// does for four; rows with 0, 0 give no free-field range. In posicoes the numbers are start and
// width, so 27, 5 covers columns 27-31, and lote sits one column after arquivo.
extern const WalkCard kWalkSicredi{
    .codigos = {{748, kCodigoDoBeneficiario}},
    .ajustes =
        {
            {748, {{"AGENCIA_NUMERO", "0100"}, {"AGENCIA_DIGITO", "02"}, {"CEDENTE_CODIGO", "12345"},
             {"CODIGO_CARTEIRA", "1"}, {"CODIGO_ESPECIE", "DMI"}}},
        },
    .camposLivres =
        {
            {748, {{1, 2, "11", "modalidade e carteira"}, {12, 15, "0100", "agência"}, {16, 17, "02", "posto"},
             {18, 22, "12345", "código do beneficiário"}, {23, 24, "10", "fixo"}}},
        },
    .largos =
        {
            {748, "AGENCIA_NUMERO", "9876", "O Número da Agência do Sicredi deve ter até 4 dígitos.", 12, 15, "9876", true, "o CNAB 400 do Sicredi nomeia o beneficiário pelo código"},
            {748, "CONTA_NUMERO", "13579", "O Número da Conta do Sicredi deve ter até 5 dígitos.", 0, 0, "", false, "o CNAB 400 do Sicredi nomeia o beneficiário pelo código"},
            {748, "CEDENTE_CODIGO", "86420", "O Código do Beneficiário do Sicredi deve ter 5 dígitos.", 18, 22, "86420"},
            {748, "AGENCIA_DIGITO", "35", "O Posto do Sicredi deve ter de 1 a 2 dígitos.", 16, 17, "35", true, "o CNAB 400 do Sicredi nomeia o beneficiário pelo código"},
            // the same with CNAB 240 chosen
            {748, "AGENCIA_NUMERO", "9876", "O Número da Agência do Sicredi deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
            {748, "CONTA_NUMERO", "13579", "O Número da Conta do Sicredi deve ter até 5 dígitos.", 0, 0, "", false, nullptr, "240"},
            {748, "CEDENTE_CODIGO", "86420", "O Código do Beneficiário do Sicredi deve ter 5 dígitos.", 18, 22, "86420", true, "o CNAB 240 do Sicredi nomeia o beneficiário pela agência e a conta", "240"},
            {748, "AGENCIA_DIGITO", "35", "O Posto do Sicredi deve ter de 1 a 2 dígitos.", 16, 17, "35", true, "o CNAB 240 do Sicredi nomeia o beneficiário pela agência e a conta", "240"},
        },
    .posicoes =
        {
            {748, "400", "CEDENTE_CODIGO", {{"0", 27, 5}, {"9", 6, 5}}},
            {748, "240", "AGENCIA_NUMERO", {{"arquivo", 53, 5}, {"lote", 54, 5}, {"P", 18, 5}}},
            {748, "240", "CONTA_NUMERO", {{"arquivo", 59, 12}, {"lote", 60, 12}, {"P", 24, 12}}},
        },
};

} // namespace qk::test::walk
