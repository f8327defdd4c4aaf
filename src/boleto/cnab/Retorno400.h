#pragma once
// The CNAB 400 return rows the banks read alike: in the header the
// beneficiary's name, the bank's number and the file's date; in a detail the
// title's numbers, occurrence, dates and amounts. A bank declares the rows of
// its own record and lays them over these (`layout::Overlay`); a field it does
// not read is a QK_RETORNO_SKIP row over the common one.

#include "boleto/Titulo.h"
#include "boleto/layout/Retorno.h"
#include "platform/text/Strings.h"

#include <array>

namespace qk::boleto::layout::retorno400 {

inline constexpr auto kHeader = std::to_array<Field<RetornoHeader>>({
    QK_RETORNO_HEADER_TEXT("nome do beneficiario", 47, 30, nomeEmpresa),
    QK_RETORNO_HEADER_TEXT("numero do banco", 77, 3, banco),
    QK_RETORNO_HEADER_DATE("data do arquivo", 95, Kind::Date6, dataArquivo),
});

inline constexpr auto kDetalhe = std::to_array<RetornoField>({
    QK_RETORNO_TEXT("seu numero", 38, 25, d.titulo->SeuNumero = v),
    QK_RETORNO_TEXT("ocorrencia", 109, 2, d.ocorrencia = v),
    QK_RETORNO_DATE("data da ocorrencia", 111, Kind::Date6, DataOcorrencia = v),
    QK_RETORNO_TEXT("numero do documento", 117, 10, d.titulo->NumeroDocumento = v),
    QK_RETORNO_DATE("vencimento", 147, Kind::Date6, SetVencimento(v)),
    QK_RETORNO_AMOUNT("valor do titulo", 153, 13, SetValorDocumento(v)),
    QK_RETORNO_AMOUNT("tarifa", 176, 13, ValorDespesaCobranca = v),
    QK_RETORNO_AMOUNT("IOF", 215, 13, ValorIOF = v),
    QK_RETORNO_AMOUNT("abatimento", 228, 13, ValorAbatimento = v),
    QK_RETORNO_AMOUNT("desconto", 241, 13, ValorDesconto = v),
    QK_RETORNO_AMOUNT("valor recebido", 254, 13, ValorRecebido = v),
    QK_RETORNO_AMOUNT("juros de mora", 267, 13, ValorMoraJuros = v),
    QK_RETORNO_AMOUNT("outros creditos", 280, 13, ValorOutrosCreditos = v),
});

} // namespace qk::boleto::layout::retorno400
