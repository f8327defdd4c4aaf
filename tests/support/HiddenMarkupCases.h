#pragma once
// The ways outside XML may hide markup in a text (a comment, a CDATA section,
// a processing instruction, escaped markup) and the places it may stand, for
// the tables that try every reader with each of them at each place.

#include <cstddef>
#include <string>

#include "platform/text/Strings.h"

namespace qk::test {

// Markup as text: escaped, it is text to any XML parser.
inline std::string EscapedMarkup(const std::string& s) {
    return Replace(Replace(Replace(s, "&", "&amp;"), "<", "&lt;"), ">", "&gt;");
}

struct Hiding {
    const char* name;
    std::string (*hide)(const std::string&);
    bool keepsValue;  // inside a value the value stays what it was
};

inline const Hiding kHidingsOfMarkup[] = {
    {"comment", [](const std::string& s) { return "<!--" + s + "-->"; }, true},
    {"cdata", [](const std::string& s) { return "<![CDATA[" + s + "]]>"; }, false},
    {"instruction", [](const std::string& s) { return "<?x " + s + "?>"; }, true},
    {"escaped", EscapedMarkup, false},
};

// An element of free text around a hiding.
inline std::string WithinText(const std::string& hidden) { return "<xObs>texto " + hidden + "</xObs>"; }

// Where a hiding goes, for the element that starts at `at` in `text`.
struct HidingPlace {
    const char* name;
    std::string (*put)(const std::string& text, std::size_t at, const std::string& hidden);
    bool inValue;  // within the element's own text
};

inline const HidingPlace kHidingPlaces[] = {
    {"before the element",
     [](const std::string& t, std::size_t at, const std::string& h) { return std::string(t).insert(at, h); }, false},
    {"in the text of the element before it",
     [](const std::string& t, std::size_t at, const std::string& h) {
         return std::string(t).insert(at, WithinText(h));
     },
     false},
    {"in the text of the first child of an ancestor",
     [](const std::string& t, std::size_t, const std::string& h) {
         const std::size_t root = t.find('<', t.starts_with("<?") ? t.find("?>") + 2 : 0);
         return std::string(t).insert(t.find('>', root) + 1, WithinText(h));
     },
     false},
    {"in its own text",
     [](const std::string& t, std::size_t at, const std::string& h) {
         return std::string(t).insert(t.find('>', at) + 1, h);
     },
     true},
};

}  // namespace qk::test
