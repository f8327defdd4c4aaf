#pragma once
// Delimited text: fields separated by one character, a field in double
// quotes where it holds the delimiter, a quote or a line break, quotes
// inside doubled.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qk {

// A text that cannot be read as delimited; the message names the line.
class DelimitedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DelimitedRow {
    std::vector<std::string> fields;
    int line = 0;  // the line of the text the row starts on, from 1
};

// The fields of each line. A quote outside quotes opens a quoted part, which
// may span lines; a lone CR, LF or CR LF ends a line; a line of nothing is
// no line; a last line without a break still counts. A quote that never
// closes raises DelimitedError naming the line it opened on.
std::vector<DelimitedRow> ParseDelimitedRows(std::string_view text, char delimiter);
std::vector<std::vector<std::string>> ParseDelimited(std::string_view text, char delimiter);
// One field as a file writes it.
std::string QuoteDelimited(std::string_view field, char delimiter);

}  // namespace qk
