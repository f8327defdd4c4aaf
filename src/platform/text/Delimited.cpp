/*
 * Splits delimited text into rows in one pass over its characters and quotes single fields for
 * writing. The state is the field being built, the current row, the line number and whether a
 * quoted part is open. ParseDelimited is the same reading without the line numbers.
 */
#include "platform/text/Delimited.h"

#include "platform/text/Strings.h"

namespace qk {

std::vector<DelimitedRow> ParseDelimitedRows(std::string_view text, char delimiter) {
    std::vector<DelimitedRow> rows;
    DelimitedRow row;
    std::string field;
    bool quoted = false;
    int line = 1, quoteLine = 0;
    row.line = 1;
    // a line of nothing is no line (an editor's last line break)
    bool lineHasContent = false;
    auto endField = [&] {
        row.fields.push_back(std::move(field));
        field.clear();
    };
    auto endLine = [&] {
        endField();
        if (lineHasContent) rows.push_back(std::move(row));
        // `line` has already been raised past the break, so the new row gets the number of the
        // line it starts on.
        row = DelimitedRow{{}, line};
        lineHasContent = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            const bool crlf = c == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
            ++line;
            if (quoted) {
                // Inside quotes a break is data and is kept byte for byte, but it still counts as
                // a line, so later rows carry the right number.
                field.append(text.substr(i, crlf ? 2 : 1));
                lineHasContent = true;
            } else {
                endLine();
            }
            if (crlf) ++i;
            continue;
        }
        // Set for quotes and delimiters too: a line holding only "" is a row with one empty field,
        // and one holding a single delimiter has two.
        lineHasContent = true;
        if (quoted) {
            if (c != '"') {
                // Delimiters are not looked at here, which is what lets a quoted field contain
                // them.
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
            quoteLine = line;
        } else if (c == delimiter) {
            endField();
        } else {
            field += c;
        }
    }
    if (quoted)
        throw DelimitedError("Linha " + std::to_string(quoteLine) +
                             ": as aspas abertas nesta linha não se fecham até o fim do arquivo.");
    // Finishes a last line without a break. After a final break there is no content, so no row is
    // added.
    endLine();
    return rows;
}

std::vector<std::vector<std::string>> ParseDelimited(std::string_view text, char delimiter) {
    std::vector<std::vector<std::string>> lines;
    for (DelimitedRow& row : ParseDelimitedRows(text, delimiter)) lines.push_back(std::move(row.fields));
    return lines;
}

std::string QuoteDelimited(std::string_view field, char delimiter) {
    // A field with none of these characters, even an empty one, is returned without quotes. With
    // ";" as delimiter, a;b is written as "a;b", and a quote inside the field is doubled.
    if (field.find_first_of(std::string{delimiter, '"', '\r', '\n'}) == std::string_view::npos)
        return std::string(field);
    return "\"" + Replace(field, "\"", "\"\"") + "\"";
}

}  // namespace qk
