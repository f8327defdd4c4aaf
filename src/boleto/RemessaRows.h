#pragma once
// What the remittance and title screens hand the engine: the values of one
// BOLETO_REMESSA row and of one BOLETO_TITULO row, as the screens read them.

#include "boleto/Boleto.h"

#include <string>

namespace qk::boleto {

struct RemessaDados {
    std::string CODIGO_BACEN, CEDENTE_CODIGO, CEDENTE_NOME, CEDENTE_DOCUMENTO, CEDENTE_AGENCIA_NUMERO,
        CEDENTE_AGENCIA_DIGITO, CEDENTE_CONTA_NUMERO, CEDENTE_CONTA_DIGITO, CEDENTE_ENDERECO, CEDENTE_ENDER_NUMERO,
        CEDENTE_ENDER_COMPLEMENTO, CEDENTE_ENDER_BAIRRO, CEDENTE_CEP, CEDENTE_CIDADE, CEDENTE_UF;
};

struct TituloDados {
    std::string ATIVO = "S";
    DateTime DATA_VENCIMENTO, DATA_DOCUMENTO, DATA_PROCESSAMENTO, DATA_DESCONTO, DATA_PROTESTO;
    std::string NUMERO_DOCUMENTO, SEU_NUMERO, NOSSO_NUMERO, ESPECIE_DOCUMENTO, CARTEIRA, CODIGO_ACEITE,
        CODIGO_GERACAO, CODIGO_MORA, PROTESTAR, MENSAGEM, SACADO_NOME, SACADO_DOCUMENTO, SACADO_ENDERECO,
        SACADO_ENDER_NUMERO, SACADO_ENDER_BAIRRO, SACADO_CIDADE, SACADO_UF, SACADO_CEP;
    Money VALOR_DOCUMENTO, VALOR_MORAJUROS, VALOR_DESCONTO;
    double PERC_MULTA = 0;
};

// Sets the bank from CODIGO_BACEN, then the beneficiary from the row. The
// beneficiary code is CEDENTE_CODIGO, the account number only when it is empty.
void ConfigureBoleto(TQkBoleto& boleto, const RemessaDados& r);

// A new title from the row; an inactive row is left out (returns nullptr).
TQkTitulo* AddTitleFromRow(TQkBoleto& boleto, const TituloDados& r);

// The late-interest code of an amount per day that the bank accepts: "A" where
// the layout takes it, else "1".
std::string CodigoMoraValorDia(const TQkBancoClass& banco);

} // namespace qk::boleto
