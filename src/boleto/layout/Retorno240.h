#pragma once
// The return segments T and U of a CNAB 240 file at the FEBRABAN positions. A
// bank whose segment differs declares only its own rows and lays them over
// these (`layout::Overlay`); a field it does not read is a row that reads
// nothing (QK_RETORNO_SKIP) over the common one.

#include "boleto/Titulo.h"
#include "boleto/layout/Retorno.h"

#include <array>

// A field of the common segment the bank does not read.
#define QK_RETORNO_SKIP(POS, SIZE)                                                                            \
    ::qk::boleto::layout::RetornoField{.name = "nao lido", .pos = POS, .size = SIZE,                         \
                                       .kind = ::qk::boleto::layout::Kind::Blanks}

namespace qk::boleto::layout::retorno240 {

inline constexpr auto kSegmentoT = std::to_array<RetornoField>({
    QK_RETORNO_CODE("ocorrencia", 16, 2, ocorrencia),
    QK_RETORNO_CODE("caracteristica", 58, 1, caracteristica),
    QK_RETORNO_DATE("vencimento", 74, Kind::Date8, SetVencimento(v)),
    QK_RETORNO_AMOUNT("valor do titulo", 82, 15, SetValorDocumento(v)),
    QK_RETORNO_TEXT("seu numero", 106, 25, d.titulo->SeuNumero = v),
    QK_RETORNO_AMOUNT("tarifa", 199, 15, ValorDespesaCobranca = v),
    QK_RETORNO_CODES("motivos", 214, 10, d.motivos = v),
});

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
