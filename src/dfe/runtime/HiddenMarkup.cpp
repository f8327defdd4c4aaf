/*
 * Finds the comments, processing instructions and CDATA sections of an XML text so that plain-text
 * searches pass over them, and builds on that to cut a text into documents and to check and refuse
 * them. HiddenEnd recognises one span, and HiddenMarkup gathers the spans once and answers
 * searches from that sorted list. SplitDocuments walks the text with those searches and returns
 * views into it. RequireWellFormed and RefuseDocument turn such a view's address back into a line
 * number, so the views must point into the same text buffer.
 */
#include "dfe/runtime/HiddenMarkup.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>
#include <string>

#include "dfe/runtime/LibXml2.h"
#include "dfe/runtime/QkDFeException.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Strings.h"

namespace qk {

namespace {
constexpr auto npos = std::string_view::npos;
}

// The closing mark is looked for after the whole opener, so the dashes of "<!-->" do not close
// their own comment. A span ends beyond `p`, which leaves 0 free to mean that none starts there.
std::size_t HiddenEnd(std::string_view text, std::size_t p) {
    static constexpr std::pair<std::string_view, std::string_view> kSpans[] = {
        {"<!--", "-->"}, {"<?", "?>"}, {"<![CDATA[", "]]>"}};
    const std::string_view rest = text.substr(p);
    for (const auto& [open, close] : kSpans) {
        if (!rest.starts_with(open)) continue;
        const std::size_t end = text.find(close, p + open.size());
        return end == npos ? text.size() : end + close.size();
    }
    return 0;
}

// Works stretch by stretch: "a&amp;b<!--x-->c" gives "a&b" and then "c". Each stretch is decoded
// by itself and CDATA text is never decoded, so "&amp;" inside a section stays as written.
std::string XmlTextValue(std::string_view content) {
    std::string out;
    out.reserve(content.size());
    bool cdata = false;
    for (std::size_t p = 0; p < content.size();) {
        // A "<" that opens no hidden span is stepped over, so an ordinary tag stays in the stretch
        // as text.
        std::size_t lt = content.find('<', p);
        std::size_t end = 0;
        while (lt != npos && (end = HiddenEnd(content, lt)) == 0) lt = content.find('<', lt + 1);
        pcnAuxiliar::AppendDecodedEntities(out, content.substr(p, lt == npos ? npos : lt - p));
        if (lt == npos) break;
        if (content.substr(lt).starts_with("<![CDATA[")) {
            cdata = true;
            const std::size_t inner = lt + 9;
            // An unclosed section ends at the end of the content and has no "]]>" to cut off. For
            // "<![CDATA[]]>" `inner` is 9 and `end` is 12, which just passes the test and yields
            // empty text.
            const bool closed = end >= inner + 3 && content.substr(end - 3, 3) == "]]>";
            out.append(content.substr(inner, (closed ? end - 3 : end) - inner));
        }
        p = end;
    }
    // a CDATA value is taken without the blanks around it, as before
    return cdata ? Trim(out) : out;
}

HiddenMarkup::HiddenMarkup(std::string_view text) : HiddenMarkup(text, text) {}

HiddenMarkup::HiddenMarkup(std::string_view text, std::string_view original) : text_(text) {
    for (std::size_t p = original.find('<'); p != npos; p = original.find('<', p + 1)) {
        // The three openers all begin with "<!" or "<?", so other tags are dismissed here cheaply.
        // A "<!DOCTYPE" gets past this test, but HiddenEnd returns 0 for it and no span is stored.
        if (p + 1 >= original.size() || (original[p + 1] != '!' && original[p + 1] != '?')) continue;
        if (const std::size_t end = HiddenEnd(original, p); end != 0) {
            spans_.emplace_back(p, end);
            // The next search starts at `end`, so a "<!--" inside a CDATA section opens no span of
            // its own. This keeps the spans sorted and disjoint, which the binary searches below
            // rely on.
            p = end - 1;
        }
    }
}

bool HiddenMarkup::Hidden(std::size_t pos) const {
    // Only the last span starting at or before `pos` can hold it. With a span [5, 12), positions 5
    // and 11 are hidden and 12 is not.
    auto it = std::upper_bound(spans_.begin(), spans_.end(), pos,
                               [](std::size_t p, const auto& span) { return p < span.first; });
    return it != spans_.begin() && pos < std::prev(it)->second;
}

std::size_t HiddenMarkup::Find(std::string_view needle, std::size_t from) const {
    // The spans at or after `from`, walked along with the hits.
    auto span = std::upper_bound(spans_.begin(), spans_.end(), from,
                                 [](std::size_t p, const auto& s) { return p < s.second; });
    for (std::size_t p = text_.find(needle, from); p != npos; p = text_.find(needle, p)) {
        while (span != spans_.end() && span->second <= p) ++span;
        if (span == spans_.end() || p < span->first) return p;
        // A hit inside a span moves the search to the span's end: with [5, 12), a hit at 7 resumes
        // at 12. Only the start of a hit is tested.
        p = span->second;
    }
    return npos;
}

std::size_t HiddenMarkup::FindLast(std::string_view needle) const {
    // The walk stops at position 0 because `p - 1` would wrap round to npos and start rfind again
    // from the end, without ever finishing.
    for (std::size_t p = text_.rfind(needle); p != npos; p = p == 0 ? npos : text_.rfind(needle, p - 1))
        if (!Hidden(p)) return p;
    return npos;
}

std::string_view VisibleElement(std::string_view text, std::string_view open, std::string_view close) {
    const HiddenMarkup markup(text);
    const std::size_t start = markup.Find(open);
    const std::size_t end = start == npos ? npos : markup.Find(close, start + open.size());
    return end == npos ? std::string_view() : text.substr(start, end + close.size() - start);
}

namespace {

// The next hit of one needle at or after a position that only moves forward;
// each stretch of text is searched once.
class Ahead {
public:
    Ahead(const HiddenMarkup& markup, std::string_view needle)
        : markup_(markup), needle_(needle), next_(markup.Find(needle)) {}
    std::size_t From(std::size_t pos) {
        // The stored hit is good until `pos` passes it, and npos is final. A caller that moved
        // backwards would miss hits already left behind.
        if (next_ != npos && next_ < pos) next_ = markup_.Find(needle_, pos);
        return next_;
    }

private:
    const HiddenMarkup& markup_;
    std::string_view needle_;
    std::size_t next_;
};

// Control characters count as blanks too. Without the cast, bytes of accented UTF-8 letters would
// be negative where char is signed and would pass as blanks.
bool Blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::vector<std::string_view> SplitDocuments(std::string_view text, std::string_view end,
                                             std::initializer_list<DocumentWrapper> wrappers) {
    const HiddenMarkup markup(text);
    Ahead ends(markup, end);
    std::vector<std::pair<Ahead, Ahead>> around;
    around.reserve(wrappers.size());
    for (const DocumentWrapper& w : wrappers) around.emplace_back(Ahead(markup, w.open), Ahead(markup, w.close));
    std::vector<std::string_view> documents;
    std::size_t pos = 0;
    while (pos < text.size() && Blank(text[pos])) ++pos;
    for (std::size_t docEnd; (docEnd = ends.From(pos)) != npos;) {
        std::size_t stop = docEnd + end.size();
        for (std::size_t i = 0; i < around.size(); ++i) {
            const std::size_t open = around[i].first.From(pos);
            const std::size_t close = around[i].second.From(pos);
            // With "<nfeProc><NFe></NFe><protNFe/></nfeProc>" the wrapper opens before "</NFe>",
            // so the document runs through "</nfeProc>" and keeps the protocol. The first wrapper
            // in list order that fits wins; one that is never closed is passed over.
            if (open != npos && open < docEnd && close != npos) {
                stop = close + wrappers.begin()[i].close.size();
                break;
            }
        }
        // The piece starts at `pos`, not at the opening tag, so an XML declaration before a
        // document stays with it.
        documents.push_back(text.substr(pos, stop - pos));
        pos = stop;
        while (pos < text.size() && Blank(text[pos])) ++pos;
    }
    return documents;
}

std::string_view TextAfterDocuments(std::string_view text, const std::vector<std::string_view>& documents) {
    if (documents.empty()) return TrimView(text);
    return TrimView(text.substr(static_cast<std::size_t>(documents.back().data() + documents.back().size() - text.data())));
}

namespace {

bool OwnEntity(std::string_view name) {
    return name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos" || name.starts_with('#');
}

// Each "&name;" of a name XML does not define made plain text, so that the
// parser judges everything else.
std::string WithOtherEntitiesAsText(std::string_view document) {
    std::string out;
    out.reserve(document.size() + 64);
    std::size_t p = 0;
    for (std::size_t amp; (amp = document.find('&', p)) != npos; p = amp + 1) {
        out.append(document.substr(p, amp + 1 - p));
        const std::size_t semi = document.find(';', amp + 1);
        // A name of more than 31 characters is left alone, as is an "&" with no ";" after it; the
        // parser then judges them.
        if (semi == npos || semi - amp > 32) continue;
        const std::string_view name = document.substr(amp + 1, semi - amp - 1);
        // "&eacute;" becomes "&amp;eacute;", while "&amp;" and "&#233;" stay. No line break is
        // added, so the parser's line numbers still fit the document.
        if (!name.empty() && !OwnEntity(name) &&
            std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) != 0; }))
            out.append("amp;");
    }
    out.append(document.substr(p));
    return out;
}

}  // namespace

void RequireWellFormed(std::string_view text, std::string_view document) {
    xml::ParseError error;
    if (xml::ParseSafe(WithOtherEntitiesAsText(document), &error)) return;
    error.line += LineAt(text, static_cast<std::size_t>(document.data() - text.data())) - 1;
    throw EQkDFeException(xml::DescribeParseError(error));
}

void RefuseDocument(std::string_view text, std::string_view document, std::size_t documents,
                    std::string_view file) {
    // A bare `throw` needs an exception in flight; outside a handler it ends the program. Here it
    // passes the original on with its class and message untouched.
    if (file.empty() && documents <= 1) throw;
    const std::string line = std::to_string(LineAt(text, static_cast<std::size_t>(document.data() - text.data())));
    const std::string where = file.empty() ? "O documento da linha " + line + " foi recusado: "
                                           : "O arquivo " + std::string(file) + " foi recusado no documento da linha " +
                                                 line + ": ";
    // Throwing again inside a try is how the exception's class is found out. The fiscal class is
    // caught first and kept; other standard exceptions come out as runtime_error, and anything
    // else passes through without the location.
    try {
        throw;
    } catch (const EQkDFeException& e) {
        throw EQkDFeException(where + e.what());
    } catch (const std::exception& e) {
        throw std::runtime_error(where + e.what());
    }
}

}  // namespace qk
