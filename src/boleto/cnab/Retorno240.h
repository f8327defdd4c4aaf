#pragma once
// The return file and batch headers and the segments T and U of a CNAB 240
// file at the FEBRABAN positions. A bank whose record differs declares only its
// own rows and lays them over these (`layout::Overlay`); a field it does not
// read is a row that reads nothing (QK_RETORNO_SKIP, QK_RETORNO_HEADER_SKIP)
// over the common one.

#include "boleto/Titulo.h"
#include "boleto/layout/Retorno.h"
#include "platform/text/Strings.h"

#include <array>

namespace qk::boleto::layout::retorno240 {

// The file header: who the beneficiary is, the file's date and number.
inline constexpr auto kHeaderArquivo = std::to_array<Field<RetornoHeader>>({
    QK_RETORNO_HEADER_TEXT("numero do banco", 1, 3, banco),
    QK_RETORNO_HEADER_TEXT("tipo de inscricao", 18, 1, tipoInscricao),
    QK_RETORNO_HEADER_TEXT("inscricao", 19, 14, inscricao),
    QK_RETORNO_HEADER_TEXT("convenio", 33, 20, convenio),
    QK_RETORNO_HEADER_TEXT("agencia", 53, 5, agencia),
    QK_RETORNO_HEADER_TEXT("digito da agencia", 58, 1, agenciaDigito),
    QK_RETORNO_HEADER_TEXT("conta", 59, 12, conta),
    QK_RETORNO_HEADER_TEXT("digito da conta", 71, 1, contaDigito),
    QK_RETORNO_HEADER_TEXT("nome da empresa", 73, 30, nomeEmpresa),
    QK_RETORNO_HEADER_DATE("data do arquivo", 144, Kind::Date8, dataArquivo),
    QK_RETORNO_HEADER_TEXT("numero do arquivo", 158, 6, numeroArquivo),
});

// The batch header, read over the file header's: the beneficiary again, the
// date the file was written and the date of the credit.
inline constexpr auto kHeaderLote = std::to_array<Field<RetornoHeader>>({
    QK_RETORNO_HEADER_TEXT("tipo de inscricao", 18, 1, tipoInscricao),
    QK_RETORNO_HEADER_TEXT("inscricao", 19, 15, inscricao),
    QK_RETORNO_HEADER_TEXT("convenio", 34, 20, convenio),
    QK_RETORNO_HEADER_TEXT("agencia", 54, 5, agencia),
    QK_RETORNO_HEADER_TEXT("digito da agencia", 59, 1, agenciaDigito),
    QK_RETORNO_HEADER_TEXT("conta", 60, 12, conta),
    QK_RETORNO_HEADER_TEXT("digito da conta", 72, 1, contaDigito),
    QK_RETORNO_HEADER_DATE("data do arquivo", 192, Kind::Date8, dataArquivo),
    QK_RETORNO_HEADER_DATE("data do credito", 200, Kind::Date8, dataCredito),
});

// A file header that leaves the beneficiary's inscription to the batch header
// and keeps the account's digit as written, and the batch header it goes with:
// the inscription as written and the date of the credit.
inline constexpr auto kHeaderArquivoContaDigitoRows = std::to_array<Field<RetornoHeader>>({
    QK_RETORNO_HEADER_SKIP(18, 35),
    QK_RETORNO_HEADER_SKIP(58, 1),
    QK_RETORNO_HEADER("digito da conta", 71, 1, Kind::Text, contaDigito),
});
inline constexpr auto kHeaderArquivoContaDigito = Overlay<kHeaderArquivo, kHeaderArquivoContaDigitoRows>();
inline constexpr auto kHeaderLoteInscricaoCreditoRows = std::to_array<Field<RetornoHeader>>({
    QK_RETORNO_HEADER("inscricao", 19, 15, Kind::Text, inscricao),
    QK_RETORNO_HEADER_SKIP(34, 39),
    QK_RETORNO_HEADER_SKIP(192, 8),
});
inline constexpr auto kHeaderLoteInscricaoCredito = Overlay<kHeaderLote, kHeaderLoteInscricaoCreditoRows>();

inline constexpr auto kSegmentoT = std::to_array<RetornoField>({
    QK_RETORNO_CODE("ocorrencia", 16, 2, ocorrencia),
    QK_RETORNO_CODE("caracteristica", 58, 1, caracteristica),
    QK_RETORNO_DATE("vencimento", 74, Kind::Date8, SetVencimento(v)),
    QK_RETORNO_AMOUNT("valor do titulo", 82, 15, SetValorDocumento(v)),
    QK_RETORNO_TEXT("seu numero", 106, 25, d.titulo->SeuNumero = v),
    QK_RETORNO_AMOUNT("tarifa", 199, 15, ValorDespesaCobranca = v),
    QK_RETORNO_CODES("motivos", 214, 10, d.motivos = v),
});

// A segment T that names the bank and agency that collected the title and
// gives, in place of the reasons, the settlement channel and form (Banese, Caixa).
inline constexpr auto kSegmentoTCanalRows = std::to_array<RetornoField>({
    QK_RETORNO_SKIP(58, 1),
    QK_RETORNO_TEXT("numero do documento", 59, 11, d.titulo->NumeroDocumento = v),
    QK_RETORNO_TEXT("banco cobrador", 97, 3, d.bancoCobrador = v),
    QK_RETORNO_TEXT("agencia cobradora", 100, 5, d.agenciaCobradora = v),
    QK_RETORNO_TEXT("seu numero", 106, 25, d.titulo->SeuNumero = Trim(v)),
    QK_RETORNO_TEXT("nome do pagador", 149, 40, d.titulo->Sacado.NomeSacado = v),
    QK_RETORNO_CODES("canal ou motivo", 214, 4, d.motivos = v),
});
inline constexpr auto kSegmentoTCanal = Overlay<kSegmentoT, kSegmentoTCanalRows>();

inline constexpr auto kSegmentoU = std::to_array<RetornoField>({
    QK_RETORNO_AMOUNT("juros", 18, 15, ValorMoraJuros = v),
    QK_RETORNO_AMOUNT("desconto", 33, 15, ValorDesconto = v),
    QK_RETORNO_AMOUNT("abatimento", 48, 15, ValorAbatimento = v),
    QK_RETORNO_AMOUNT("IOF", 63, 15, ValorIOF = v),
    QK_RETORNO_AMOUNT("valor recebido", 78, 15, ValorRecebido = v),
    QK_RETORNO_AMOUNT("outras despesas", 108, 15, ValorOutrasDespesas = v),
    QK_RETORNO_AMOUNT("outros creditos", 123, 15, ValorOutrosCreditos = v),
    QK_RETORNO_DATE("data da ocorrencia", 138, Kind::Date8, DataOcorrencia = v),
    QK_RETORNO_DATE("data do credito", 146, Kind::Date8, DataCredito = v),
});

} // namespace qk::boleto::layout::retorno240
