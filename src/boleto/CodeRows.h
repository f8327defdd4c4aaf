#pragma once
// A bank's code tables, declared once as rows and read both ways here: the
// occurrence codes of its remittances and of its returns (rows of the layout
// in force first, then rows common to both layouts), and the text of each
// reason code of a returned kind.

#include "boleto/Occurrence.h"
#include "dfe/runtime/CodeTable.h"

#include <span>
#include <string>
#include <string_view>

namespace qk::boleto {

enum class TQkLayoutRemessa { c400, c240 };

// A kind, its two-digit code and the bank's text for it ("02-Entrada Confirmada").
using OcorrenciaRow = codes::DescribedCode<OccurrenceKind>;

struct OcorrenciaTable {
    std::span<const OcorrenciaRow> c400, c240, comum;
};

struct MotivoKey {
    OccurrenceKind kind;
    std::string_view code; // two digits, or the bank's text code
    constexpr bool operator==(const MotivoKey&) const = default;
};
struct MotivoRow {
    MotivoKey value;
    std::string_view description;
};

struct CodeTables {
    OcorrenciaTable remessa;
    OcorrenciaTable retorno;
    std::span<const MotivoRow> motivos;
};

// The kind of a code; `unlisted` when no row of the layout or the common rows holds it.
OccurrenceKind KindOfCode(const OcorrenciaTable& t, TQkLayoutRemessa layout, std::string_view code,
                          OccurrenceKind unlisted, bool* listed = nullptr);
// The code of a kind, looked up the same way; `missing` when no row holds it.
std::string CodeOfKind(const OcorrenciaTable& t, TQkLayoutRemessa layout, OccurrenceKind kind,
                       std::string_view missing);
// The bank's text of a kind; empty when no row holds one.
std::string TextOfKind(const OcorrenciaTable& t, TQkLayoutRemessa layout, OccurrenceKind kind);
// The text of a reason code of a kind; empty when the bank lists none.
std::string MotivoText(std::span<const MotivoRow> rows, OccurrenceKind kind, std::string_view code);

// A numeric code as the tables write it: at least two digits.
std::string TwoDigits(int code);

} // namespace qk::boleto
