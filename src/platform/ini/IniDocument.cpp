/*
 * Keeps an INI file as a list of lines, each with its exact text and line ending, so an unedited
 * document serializes to the same bytes and an edit leaves the other lines' text alone. Parse and
 * the edits pass each line through Classify, which keeps its kind, name and value in step with its
 * text. A section runs from its header to the next header, and lookups scan the list in order, so
 * the first match wins. Reads, Set and Delete work on the first section of a name; Erase removes
 * all of them.
 */
#include "platform/ini/IniDocument.h"

#include <algorithm>

#include "platform/text/Strings.h"

namespace qk::detail {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

}  // namespace

// Blank lines, comments and lines it cannot read keep the default kind, and their text survives
// untouched. Only a leading ";" marks a comment: "a=1 ; x" has the value "1 ; x", and "#a=1" is a
// key named "#a".
IniDocument::Line IniDocument::Classify(std::string text, std::string eol) {
    Line line;
    line.text = std::move(text);
    line.eol = std::move(eol);
    auto t = Trim(line.text);
    if (t.empty() || t.front() == ';') return line;
    if (t.front() == '[') {
        auto close = t.find(']');
        if (close != std::string_view::npos) {
            line.kind = Kind::Section;
            line.name = Trim(std::string_view(t).substr(1, close - 1));
        }
        // A line that opens with "[" is never a key, even without "]" and with a "=" in it.
        return line;
    }
    // Searches the untrimmed text because valueStart must index into it for Set. For " port = 80"
    // the "=" is at 6, so valueStart is 7 and the value is "80". Later "=" signs belong to the
    // value.
    auto eq = line.text.find('=');
    if (eq == std::string::npos) return line;
    auto key = Trim(std::string_view(line.text).substr(0, eq));
    if (key.empty()) return line;
    line.kind = Kind::Key;
    line.name = key;
    line.valueStart = eq + 1;
    line.value = Trim(std::string_view(line.text).substr(eq + 1));
    return line;
}

IniDocument IniDocument::Parse(std::string_view bytes) {
    IniDocument doc;
    if (bytes.substr(0, kBom.size()) == kBom) {
        doc.bom_ = kBom;
        bytes.remove_prefix(kBom.size());
    }
    bool styleSeen = false;
    while (!bytes.empty()) {
        auto nl = bytes.find('\n');
        std::string_view text = bytes.substr(0, nl);
        std::string eol;
        // A last line without a line break keeps an empty eol, so Serialize does not add one.
        if (nl == std::string_view::npos) {
            bytes = {};
        } else {
            bytes.remove_prefix(nl + 1);
            eol = "\n";
            // A carriage return is split off only before a line feed; elsewhere it stays in the
            // text.
            if (!text.empty() && text.back() == '\r') {
                text.remove_suffix(1);
                eol = "\r\n";
            }
            // The first line ending found becomes the style for inserted lines, even in a file
            // that mixes both.
            if (!styleSeen) {
                doc.eol_ = eol;
                styleSeen = true;
            }
        }
        doc.lines_.push_back(Classify(std::string(text), std::move(eol)));
    }
    return doc;
}

std::string IniDocument::Serialize() const {
    std::string out = bom_;
    for (const auto& l : lines_) {
        out += l.text;
        out += l.eol;
    }
    return out;
}

size_t IniDocument::FirstSection(std::string_view section) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section && SameText(lines_[i].name, section)) return i;
    return npos;
}

// Returns one past the section's last line, which is lines_.size() for the last section.
size_t IniDocument::SectionEnd(size_t header) const {
    size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
    return i;
}

size_t IniDocument::FindKey(size_t header, std::string_view key) const {
    for (size_t i = header + 1, end = SectionEnd(header); i < end; ++i)
        if (lines_[i].kind == Kind::Key && SameText(lines_[i].name, key)) return i;
    return npos;
}

bool IniDocument::HasSection(std::string_view section) const { return FirstSection(section) != npos; }

// Null means the key is absent, while an empty value gives a pointer to an empty string. The
// pointer leads into lines_, so use or copy it before the next edit.
const std::string* IniDocument::FindValue(std::string_view section, std::string_view key) const {
    auto h = FirstSection(section);
    if (h == npos) return nullptr;
    auto k = FindKey(h, key);
    return k == npos ? nullptr : &lines_[k].value;
}

std::vector<std::pair<std::string, std::string>> IniDocument::Entries(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> out;
    auto h = FirstSection(section);
    if (h == npos) return out;
    for (size_t i = h + 1, end = SectionEnd(h); i < end; ++i) {
        const auto& l = lines_[i];
        if (l.kind != Kind::Key) continue;
        // A repeated key keeps its first value, to agree with FindValue.
        bool seen = std::any_of(out.begin(), out.end(), [&](const auto& e) { return SameText(e.first, l.name); });
        if (!seen) out.emplace_back(l.name, l.value);
    }
    return out;
}

std::vector<std::string> IniDocument::Sections() const {
    std::vector<std::string> out;
    for (const auto& l : lines_) {
        if (l.kind != Kind::Section) continue;
        bool seen = std::any_of(out.begin(), out.end(), [&](const auto& s) { return SameText(s, l.name); });
        if (!seen) out.push_back(l.name);
    }
    return out;
}

void IniDocument::Insert(size_t at, std::string text) {
    // The line before may be the last of the file, without a line end.
    if (at > 0 && lines_[at - 1].eol.empty()) lines_[at - 1].eol = eol_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Classify(std::move(text), eol_));
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    auto h = FirstSection(section);
    if (h == npos) {
        Insert(lines_.size(), "[" + std::string(section) + "]");
        Insert(lines_.size(), std::string(key) + "=" + std::string(value));
        return;
    }
    auto k = FindKey(h, key);
    if (k != npos) {
        // Keep the line's own spelling of the key and its blanks around "=".
        auto& l = lines_[k];
        // Blanks after "=" are kept only before an existing value: "port = 80" set to 90 gives
        // "port = 90", but "port = " gives "port =90".
        size_t start = l.valueStart;
        if (!l.value.empty())
            while (start < l.text.size() && (l.text[start] == ' ' || l.text[start] == '\t')) ++start;
        lines_[k] = Classify(l.text.substr(0, start) + std::string(value), l.eol);
        return;
    }
    // A new key goes after the section's last key, so blank lines and comments before the next
    // header stay below it. With keys at 1 and 2 and a blank at 3, it goes in at 3; without keys,
    // right under the header.
    size_t at = h + 1;
    for (size_t i = h + 1, end = SectionEnd(h); i < end; ++i)
        if (lines_[i].kind == Kind::Key) at = i + 1;
    Insert(at, std::string(key) + "=" + std::string(value));
}

void IniDocument::Delete(std::string_view section, std::string_view key) {
    auto h = FirstSection(section);
    if (h == npos) return;
    // Removes every duplicate, or a later one would become the value FindValue returns. Going
    // backwards keeps the indexes still to be visited valid after each erase.
    for (size_t i = SectionEnd(h); i-- > h + 1;)
        if (lines_[i].kind == Kind::Key && SameText(lines_[i].name, key))
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
}

void IniDocument::Erase(std::string_view section) {
    // The search starts again after each erase because the indexes have shifted. The lines under
    // each header go with it, comments included.
    for (auto h = FirstSection(section); h != npos; h = FirstSection(section))
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(h),
                     lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(h)));
}

}  // namespace qk::detail
