#pragma once
// What the remittance screen hands the engine: the values of one
// BOLETO_REMESSA row, as the screen reads them.

#include "boleto/Boleto.h"

#include <string>

namespace qk::boleto {

struct RemessaDados {
    std::string CODIGO_BACEN, CEDENTE_CODIGO, CEDENTE_NOME, CEDENTE_DOCUMENTO, CEDENTE_AGENCIA_NUMERO,
        CEDENTE_AGENCIA_DIGITO, CEDENTE_CONTA_NUMERO, CEDENTE_CONTA_DIGITO, CEDENTE_ENDERECO, CEDENTE_ENDER_NUMERO,
        CEDENTE_ENDER_COMPLEMENTO, CEDENTE_ENDER_BAIRRO, CEDENTE_CEP, CEDENTE_CIDADE, CEDENTE_UF;
};

// Sets the bank from CODIGO_BACEN, then the beneficiary from the row. The
// beneficiary code is CEDENTE_CODIGO, the account number only when it is empty.
void ConfigureBoleto(TQkBoleto& boleto, const RemessaDados& r);

// The late-interest code of an amount per day that the bank accepts: "A" where
// the layout takes it, else "1".
std::string CodigoMoraValorDia(const TQkBancoClass& banco);

} // namespace qk::boleto
