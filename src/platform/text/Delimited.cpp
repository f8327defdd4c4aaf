#include "platform/text/Delimited.h"

#include "platform/text/Strings.h"

namespace qk {

std::vector<std::vector<std::string>> ParseDelimited(std::string_view text, char delimiter) {
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    // a line of nothing is no line (an editor's last line break)
    bool lineHasContent = false;
    auto endField = [&] {
        fields.push_back(std::move(field));
        field.clear();
    };
    auto endLine = [&] {
        endField();
        if (lineHasContent) lines.push_back(std::move(fields));
        fields.clear();
        lineHasContent = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') lineHasContent = true;
        if (quoted) {
            lineHasContent = true;
            if (c != '"') {
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == delimiter) {
            endField();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endLine();
        } else {
            field += c;
        }
    }
    endLine();
    return lines;
}

std::string QuoteDelimited(std::string_view field, char delimiter) {
    if (field.find_first_of(std::string{delimiter, '"', '\r', '\n'}) == std::string_view::npos)
        return std::string(field);
    return "\"" + Replace(field, "\"", "\"\"") + "\"";
}

}  // namespace qk
