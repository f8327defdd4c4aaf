#pragma once
// Caixa's code tables and return layouts, declared as rows.

#include "boleto/CodeRows.h"

#include <string>
#include <string_view>

namespace qk::boleto {
namespace layout {
struct RetornoLayout;
}

namespace caixa {

// The bank's web address, closing its guidance lines.
inline constexpr std::string_view kEnderecoWeb = "www.caixa.gov.br";

CodeTables Codigos();

// The text of a reason of a returned kind, by the layout in force; empty where the bank gives none.
std::string Motivo(TQkLayoutRemessa layout, OccurrenceKind tipo, int motivo);
// The channel a title was settled through ("Casa Lotérica"); empty for a code the bank does not list.
std::string CanalLiquidacao(int codigo);

const layout::RetornoLayout& Retorno400();
const layout::RetornoLayout& Retorno240();

} // namespace caixa
} // namespace qk::boleto
