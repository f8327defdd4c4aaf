#pragma once
// The tax columns an invoice item and a stock movement both carry, in groups
// that keep each table's order of creation.
#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

#include "platform/db/ColumnDecl.h"

namespace qk::operations::tables {

using db::ColumnDecl;
using db::FieldType;

// Groups of columns one after the other, as one table's: a group two tables
// share is declared once.
template <std::size_t... N>
constexpr std::array<ColumnDecl, (N + ...)> JoinColumns(const ColumnDecl (&... groups)[N]) {
    std::array<ColumnDecl, (N + ...)> all{};
    auto at = all.begin();
    ((at = std::copy(std::begin(groups), std::end(groups), at)), ...);
    return all;
}

// The Simples Nacional's ICMS and the ICMS tax situation.
inline constexpr ColumnDecl kItemTaxCodeColumns[] = {
    {"ICMSSN_TRIBUTACAO", FieldType::FixedChar, 3},
    {"ICMSSN_ALIQUOTA_CREDITO", FieldType::Float},
    {"ICMSSN_VALOR_CREDITO", FieldType::Float},
    {"ICMS_TRIBUTACAO", FieldType::FixedChar, 2},
};
// The ICMS rates and values.
inline constexpr ColumnDecl kIcmsColumns[] = {
    {"ICMS_ALIQUOTA", FieldType::Float},
    {"ICMS_PERC_REDUC_BC", FieldType::Float},
    {"ICMS_PERC_DIFERIDO", FieldType::Float},
    {"ICMS_VALOR_DIFERIDO", FieldType::Float},
    {"ICMS_VALOR_BASE", FieldType::Float},
    {"ICMS_VALOR", FieldType::Float},
    {"ICMS_VALOR_DESON", FieldType::Float},
};
// How the ICMS base is set and why it is relieved.
inline constexpr ColumnDecl kIcmsModeColumns[] = {
    {"ICMS_MODBC", FieldType::Integer},
    {"ICMS_DESON_MOTIVO", FieldType::Integer},
};
// The effective ICMS.
inline constexpr ColumnDecl kIcmsEfetColumns[] = {
    {"ICMSEFET_ALIQUOTA", FieldType::Float},
    {"ICMSEFET_PERC_REDUC_BC", FieldType::Float},
    {"ICMSEFET_VALOR_BASE", FieldType::Float},
    {"ICMSEFET_VALOR", FieldType::Float},
};
// ICMS by substitution, charged and withheld, and the poverty fund's shares.
inline constexpr ColumnDecl kIcmsStColumns[] = {
    {"ICMSST_MODBC", FieldType::Integer},
    {"ICMSST_PERC_MVA", FieldType::Float},
    {"ICMSST_PERC_REDUC_BC", FieldType::Float},
    {"ICMSST_ALIQUOTA", FieldType::Float},
    {"ICMSST_VALOR_BASE", FieldType::Float},
    {"ICMSST_VALOR", FieldType::Float},
    {"ICMSSTRET_VALOR_BASE", FieldType::Float},
    {"ICMSSTRET_ALIQUOTA_SUPORTADA", FieldType::Float},
    {"ICMSSTRET_VALOR_SUBSTITUTO", FieldType::Float},
    {"ICMSSTRET_VALOR", FieldType::Float},
    {"ICMSSTRET_VALOR_BASE_UFDEST", FieldType::Float},
    {"ICMSSTRET_VALOR_UFDEST", FieldType::Float},
    {"FCP_ALIQUOTA", FieldType::Float},
    {"FCP_VALOR_BASE", FieldType::Float},
    {"FCP_VALOR", FieldType::Float},
    {"FCPST_ALIQUOTA", FieldType::Float},
    {"FCPST_VALOR_BASE", FieldType::Float},
    {"FCPST_VALOR", FieldType::Float},
    {"FCPSTRET_ALIQUOTA", FieldType::Float},
    {"FCPSTRET_VALOR_BASE", FieldType::Float},
    {"FCPSTRET_VALOR", FieldType::Float},
};
// The destination state's share.
inline constexpr ColumnDecl kUfDestColumns[] = {
    {"ICMSUFDEST_VALOR_BASE", FieldType::Float},
    {"ICMSUFDEST_ALIQUOTA", FieldType::Float},
    {"ICMSUFDEST_VALOR", FieldType::Float},
    {"ICMSUFDEST_ALIQUOTA_INTER", FieldType::Float},
    {"FCPUFDEST_VALOR_BASE", FieldType::Float},
    {"FCPUFDEST_ALIQUOTA", FieldType::Float},
    {"FCPUFDEST_VALOR", FieldType::Float},
};
// PIS, COFINS and IPI.
inline constexpr ColumnDecl kPisCofinsIpiColumns[] = {
    {"PIS_TRIBUTACAO", FieldType::FixedChar, 2},
    {"PIS_ALIQUOTA", FieldType::Float},
    {"PIS_VALOR_BASE", FieldType::Float},
    {"PIS_QUANTIDADE", FieldType::Float},
    {"PIS_VALOR", FieldType::Float},
    {"COFINS_TRIBUTACAO", FieldType::FixedChar, 2},
    {"COFINS_ALIQUOTA", FieldType::Float},
    {"COFINS_VALOR_BASE", FieldType::Float},
    {"COFINS_QUANTIDADE", FieldType::Float},
    {"COFINS_VALOR", FieldType::Float},
    {"IPI_TRIBUTACAO", FieldType::FixedChar, 2},
    {"IPI_ALIQUOTA", FieldType::Float},
    {"IPI_QUANTIDADE", FieldType::Float},
    {"IPI_VALOR_BASE", FieldType::Float},
    {"IPI_VALOR_UNITARIO", FieldType::Float},
    {"IPI_VALOR", FieldType::Float},
};

}  // namespace qk::operations::tables
