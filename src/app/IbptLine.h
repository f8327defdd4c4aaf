#pragma once
// One line of the approximate-tax (IBPT) table file, read and checked.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/Value.h"

namespace qk::app {

inline constexpr int kIbptFields = 13;
// The table's columns in the file's order, and how each reaches its parameter.
enum class IbptConv { Text, Description, Rate, Date };
struct IbptColumn {
    const char* name;
    IbptConv conv;
};
inline constexpr std::array<IbptColumn, kIbptFields> kIbptColumns{{
    {"CODIGO", IbptConv::Text},
    {"EX", IbptConv::Text},
    {"TABELA", IbptConv::Text},
    {"DESCRICAO", IbptConv::Description},
    {"ALIQNAC", IbptConv::Rate},
    {"ALIQIMP", IbptConv::Rate},
    {"ALIQEST", IbptConv::Rate},
    {"ALIQMUN", IbptConv::Rate},
    {"VIGENCIA_INI", IbptConv::Date},
    {"VIGENCIA_FIM", IbptConv::Date},
    {"CHAVE", IbptConv::Text},
    {"VERSAO", IbptConv::Text},
    {"FONTE", IbptConv::Text},
}};
inline constexpr int kIbptValidUntilField = 9;

// Fields separated by ";". A field may be enclosed in double quotes (a doubled
// quote inside stands for one); blanks belong to the field wherever they are.
std::vector<std::string> SplitIbptLine(const std::string& line);

// The values of one line's columns, in order. Raises, with a message that
// names line `lineNumber` where the table's own message does, for a short
// line, a date that names no day, a rate outside 0 to 100 and a line whose end
// of validity is before `today` (yyyymmdd).
std::vector<db::Value> ReadIbptLine(const std::string& line, int32_t today, int lineNumber);

}  // namespace qk::app
