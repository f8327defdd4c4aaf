// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Test data for Rendimento, bank 633. Its free field is described by the shared Bradesco table, so
// a change to that table reaches this bank too; the widest account, 1357924, is expected in places
// 18-24. The CNAB 400 records name the beneficiary by the fourteen-digit code, from 27 in the
// header and from 18 in the detail, which is why agency and account have no record positions here.
extern const WalkCard kWalkRendimento{
    .codigos = {{633, kCodigoDoCedente}},
    .camposLivres =
        {
            {633, kBradescoLivre},
        },
    .largos =
        {
            {633, "AGENCIA_NUMERO", "9876", "O Número da Agência do Banco Rendimento deve ter até 4 dígitos.", 1, 4, "9876", true, "o CNAB 400 do Rendimento nomeia o beneficiário pelo código da empresa"},
            {633, "CEDENTE_CODIGO", "86420975318642", "O Código do Cedente do Banco Rendimento deve ter de 1 a 14 dígitos na remessa CNAB 400.", 0, 0, "", false},
            {633, "CONTA_NUMERO", "1357924", "O Número da Conta do Banco Rendimento deve ter até 7 dígitos.", 18, 24, "1357924", true, "o CNAB 400 do Rendimento nomeia o beneficiário pelo código da empresa"},
        },
    .posicoes =
        {
            {633, "400", "CEDENTE_CODIGO", {{"0", 27, 14}, {"1", 18, 14}}},
        },
};

} // namespace qk::test::walk
