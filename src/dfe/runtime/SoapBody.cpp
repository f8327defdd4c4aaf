/*
 * Cuts an element out of raw answer text by searching for its tags instead of parsing the
 * document. The search runs on a lower-cased copy while the content is cut from the original at
 * the same offsets, so lower-casing must not change the length. A start tag fixes the qualified
 * name, prefix included, and the end tag is then looked for under that same name.
 */
#include "dfe/runtime/SoapBody.h"

#include <string>

#include "dfe/runtime/HiddenMarkup.h"
#include "platform/text/Strings.h"

namespace qk {

namespace {

// Without this test a search for "<ret" would stop at "<return>". A name that runs to the very end
// of the text does not count.
bool EndsName(std::string_view text, std::size_t at) {
    if (at >= text.size()) return false;
    const char c = text[at];
    return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool InName(char c) {
    return c != '<' && c != '>' && c != '/' && c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '"' &&
           c != '\'' && c != '=' && c != ':';
}

// Where "<qualified" starts and the qualified name, for the bare name or,
// failing that, for any prefix:name; none inside a comment or CDATA section.
bool FindStartTag(const HiddenMarkup& markup, std::string_view name, std::size_t& start, std::string& qualified) {
    const std::string_view lower = markup.Text();
    const std::string bare = "<" + std::string(name);
    for (std::size_t p = markup.Find(bare); p != std::string_view::npos; p = markup.Find(bare, p + 1)) {
        if (EndsName(lower, p + bare.size())) {
            start = p;
            qualified = std::string(name);
            return true;
        }
    }
    const std::string prefixed = ":" + std::string(name);
    for (std::size_t p = markup.Find(prefixed); p != std::string_view::npos; p = markup.Find(prefixed, p + 1)) {
        if (!EndsName(lower, p + prefixed.size())) continue;
        // The prefix runs back to "<" over name characters only; stopping at
        // anything else keeps each hit's walk within its own stretch of text.
        std::size_t open = p;
        while (open > 0 && InName(lower[open - 1])) --open;
        // An end tag such as "</s:body" is refused here, because the walk back stops at "/" and
        // not at "<"; ":body" with no prefix before it is refused as well.
        if (open == 0 || open == p || lower[open - 1] != '<') continue;
        start = open - 1;
        qualified = std::string(lower.substr(open, p + prefixed.size() - open));
        return true;
    }
    return false;
}

}  // namespace

std::string ExtractElementContent(std::string_view text, std::string_view name) {
    const std::string lower = LowerCase(text);
    const std::string lname = LowerCase(name);
    std::size_t start = 0;
    std::string qualified;
    const HiddenMarkup markup(lower, text);
    if (lname.empty() || !FindStartTag(markup, lname, start, qualified)) return {};
    const std::size_t close = lower.find('>', start);
    // A self-closing element has no content, so it gives the same empty text as an absent one.
    if (close == std::string::npos || lower[close - 1] == '/') return {};
    const std::string endTag = "</" + qualified;
    for (std::size_t e = markup.Find(endTag, close); e != std::string::npos; e = markup.Find(endTag, e + 1)) {
        if (EndsName(lower, e + endTag.size())) return std::string(text.substr(close + 1, e - close - 1));
    }
    return {};
}

std::string ExtractElementContent(std::string_view text, std::initializer_list<std::string_view> candidates) {
    for (std::string_view name : candidates) {
        std::string content = ExtractElementContent(text, name);
        // Blank content passes the turn to the next candidate, but the content returned keeps its
        // own blanks.
        if (!TrimView(content).empty()) return content;
    }
    return {};
}

std::string AnswerMessage(std::string_view content) {
    const HiddenMarkup markup(content);
    // Declarations, comments and CDATA openings do not count as elements, so content holding only
    // those is read as one text.
    for (std::size_t p = markup.Find("<"); p != std::string_view::npos; p = markup.Find("<", p + 1))
        if (p + 1 < content.size() && content[p + 1] != '!' && content[p + 1] != '?') return std::string(content);
    return XmlTextValue(content);
}

}  // namespace qk
