#pragma once
// Reading and writing the note's rows as the engine does everywhere: texts
// as they stand, amounts as exact four-decimal values, ATIVO trimmed.
#include <string>

#include "platform/db/Dataset.h"
#include "platform/text/Format.h"
#include "platform/text/Money.h"
#include "platform/text/Strings.h"

namespace qk::invoicing::rows {

inline std::string Text(const db::Dataset& d, const char* column) { return d.FieldByName(column).AsString(); }
inline void Set(db::Dataset& d, const char* column, const std::string& value) {
    d.FieldByName(column).SetAsString(value);
}
inline Money Amount(const db::Dataset& d, const char* column) { return d.FieldByName(column).AsCurrency(); }
inline bool IsActive(const db::Dataset& d) { return Trim(Text(d, "ATIVO")) == "S"; }
inline int AsIntegerOr(const std::string& text, int fallback) {
    int64_t v = 0;
    return TryParseInt(text, v) ? int(v) : fallback;
}

}  // namespace qk::invoicing::rows
