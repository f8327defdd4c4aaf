#pragma once
// The ways outside XML may hide markup in a text (a comment, a CDATA section,
// a processing instruction, escaped markup) and the places it may stand, for
// the tables that try every reader with each of them at each place.

#include <gtest/gtest.h>

#include <cstddef>
#include <exception>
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

inline std::string StatusElement(int cStat) { return "<cStat>" + std::to_string(cStat) + "</cStat>"; }

// A better status (`hidden`) hidden by each hiding at each place around the
// real one of the answer `refused`, the answer as it comes and escaped whole:
// `take(answer)` gives the status the program took from it, the real one, or
// anything but the hidden one where the hiding made the status's own text no
// number (a refusal included).
template <class Take>
void ExpectTheRealStatusWhateverIsHidden(const std::string& refused, int real, int hidden, Take take) {
    const std::size_t status = refused.find(StatusElement(real));
    ASSERT_NE(status, std::string::npos) << refused;
    for (const Hiding& h : kHidingsOfMarkup)
        for (const HidingPlace& p : kHidingPlaces) {
            const std::string message = p.put(refused, status, h.hide(StatusElement(hidden)));
            for (const std::string& sent : {message, EscapedMarkup(message)}) {
                SCOPED_TRACE(std::string(h.name) + ", " + p.name + (sent == message ? "" : ", escaped whole"));
                if (p.inValue && !h.keepsValue) {
                    int read = -1;
                    try {
                        read = take(sent);
                    } catch (const std::exception&) {
                    }
                    EXPECT_NE(read, hidden);
                } else {
                    EXPECT_EQ(take(sent), real) << sent;
                }
            }
        }
}

}  // namespace qk::test
