#pragma once
// Delimited text: fields separated by one character, a field in double
// quotes where it holds the delimiter, a quote or a line break, quotes
// inside doubled.

#include <string>
#include <string_view>
#include <vector>

namespace qk {

// The fields of each line. A quote outside quotes opens a quoted part, which
// may span lines; a lone CR, LF or CR LF ends a line; a line of nothing is
// no line; a last line without a break still counts.
std::vector<std::vector<std::string>> ParseDelimited(std::string_view text, char delimiter);
// One field as a file writes it.
std::string QuoteDelimited(std::string_view field, char delimiter);

}  // namespace qk
