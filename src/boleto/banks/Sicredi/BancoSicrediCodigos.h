#pragma once
// Sicredi's code tables and return layouts, declared as rows.

#include "boleto/CodeRows.h"

#include <string>
#include <string_view>

namespace qk::boleto {
namespace layout {
struct RetornoLayout;
}

namespace sicredi {

CodeTables Codigos();

// The text of a reason code of a returned kind, by the layout in force.
std::string Motivo(TQkLayoutRemessa layout, OccurrenceKind tipo, std::string_view codigo);

// The other datum an occurrence "Remessa Outras Ocorrencias" changes.
struct OutroDadoRow {
    std::string_view codigo, descricao;
};
OutroDadoRow OutroDado(int valor);

const layout::RetornoLayout& Retorno400();
const layout::RetornoLayout& Retorno240();

} // namespace sicredi
} // namespace qk::boleto
