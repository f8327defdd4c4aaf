#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qk::detail {

// The lines of an INI text and what each of them is. Untouched lines come back
// from Serialize() byte for byte.
class IniDocument {
public:
    static IniDocument Parse(std::string_view bytes);
    std::string Serialize() const;

    bool HasSection(std::string_view section) const;
    // Null when the key is not there.
    const std::string* FindValue(std::string_view section, std::string_view key) const;
    // Key names and values of a section in order, the first of each name only.
    std::vector<std::pair<std::string, std::string>> Entries(std::string_view section) const;
    std::vector<std::string> Sections() const;

    void Set(std::string_view section, std::string_view key, std::string_view value);
    void Delete(std::string_view section, std::string_view key);
    void Erase(std::string_view section);

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        std::string text;
        std::string eol;  // "\r\n", "\n", or empty on a last line without one
        Kind kind = Kind::Other;
        std::string name;   // section or key name, trimmed
        std::string value;  // key value, trimmed
        size_t valueStart = 0;  // where the value's text starts in `text`
    };
    static Line Classify(std::string text, std::string eol);

    static constexpr size_t npos = static_cast<size_t>(-1);
    size_t FirstSection(std::string_view section) const;
    size_t SectionEnd(size_t header) const;
    size_t FindKey(size_t header, std::string_view key) const;
    void Insert(size_t at, std::string text);

    std::string bom_;
    std::string eol_ = "\r\n";
    std::vector<Line> lines_;
};

}  // namespace qk::detail
