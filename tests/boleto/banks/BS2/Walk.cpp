// The bank's card for the walk through the bank form and the remittance screen.

#include "boleto/walk/BankWalkCards.h"

namespace qk::test::walk {

// Has free-field checks but no record positions, because the CNAB 400 of BS2 names the beneficiary
// by CNPJ, as each wide row gives for its reason. Only the beneficiary code reaches the barcode:
// the ten digits 8642097531 must fill 4 to 13 whole, between the fixed 001 and the pieces after
// it.
extern const WalkCard kWalkBS2{
    .codigos = {{218, kCodigoDoCedente}},
    .ajustes =
        {
            {218, {{"CODIGO_CARTEIRA", "1"}}},
        },
    .camposLivres =
        {
            {218, {{1, 3, "001", "fixo"}, {4, 13, "0123456789", "código do beneficiário"}, {25, 25, "8", "fixo"}}},
        },
    .largos =
        {
            {218, "AGENCIA_NUMERO", "9876", "O Número da Agência do Banco BS2 deve ter até 4 dígitos.", 0, 0, "", true, "o CNAB 400 do BS2 nomeia o beneficiário pelo CNPJ"},
            {218, "CONTA_NUMERO", "13579246", "O Número da Conta do Banco BS2 deve ter até 8 dígitos.", 0, 0, "", false, "o CNAB 400 do BS2 nomeia o beneficiário pelo CNPJ"},
            {218, "CEDENTE_CODIGO", "8642097531", "O Código do Cedente do Banco BS2 deve ter de 1 a 10 dígitos.", 4, 13, "8642097531", true, "o CNAB 400 do BS2 nomeia o beneficiário pelo CNPJ"},
        },
};

} // namespace qk::test::walk
