#pragma once
// The CNAB 400 return header rows the banks read alike: the beneficiary's
// name, the bank's number and the file's date. A bank declares the rows of its
// own header and lays them over these (`layout::Overlay`).

#include "boleto/layout/Retorno.h"
#include "platform/text/Strings.h"

#include <array>

namespace qk::boleto::layout::retorno400 {

inline constexpr auto kHeader = std::to_array<Field<RetornoHeader>>({
    QK_RETORNO_HEADER_TEXT("nome do beneficiario", 47, 30, nomeEmpresa),
    QK_RETORNO_HEADER_TEXT("numero do banco", 77, 3, banco),
    QK_RETORNO_HEADER_DATE("data do arquivo", 95, Kind::Date6, dataArquivo),
});

} // namespace qk::boleto::layout::retorno400
