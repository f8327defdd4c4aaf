/*
 * Copies one element out of an XML text in canonical form, in a single forward pass without
 * building a tree. A check of all characters comes first; then a cursor moves through text runs,
 * end tags and start tags while a stack holds the open elements. Output is on from the start tag
 * of the first matching element to its end tag, but the rest of the document is still checked.
 * Names and values are views into the input, which must stay alive during the call. Whatever the
 * scan does not handle ends it with no result, never with a partial one.
 */
#include "dfe/runtime/CanonicalText.h"

#include <algorithm>
#include <vector>

namespace qk::xml {

namespace {

constexpr auto npos = std::string_view::npos;

// The colon belongs to neither set, so a prefixed name stops at it. In "ds:X" the scan then meets
// ':' where a blank, '/' or '>' must follow, and the whole text is refused.
bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Well-formed UTF-8 of characters XML allows: no control characters but tab
// and line feed, no surrogates, no U+FFFE or U+FFFF, and no carriage return,
// which the parser would turn into a line feed.
bool PlainCharacters(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* const end = p + s.size();
    while (p < end) {
        const unsigned c = *p;
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n') return false;
            ++p;
            continue;
        }
        int more = 0;
        unsigned cp = 0;
        // Lead bytes C0 and C1 could start nothing but overlong forms, and those above F4 would
        // pass U+10FFFF, so they fall through to the refusal.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The lead byte and its followers must all fit: with more = 2, three bytes are needed, and
        // a remainder of two is refused before p[k] could read past the end.
        if (end - p <= more) return false;
        for (int k = 1; k <= more; ++k) {
            if ((p[k] & 0xC0) != 0x80) return false;
            // Each follower adds six bits: C3 A3 starts with 0x03, and (0x03 << 6) | 0x23 gives
            // 0xE3, the letter "ã".
            cp = (cp << 6) | (p[k] & 0x3F);
        }
        // A value below 0x800 would have fitted in two bytes; such overlong forms are refused, as
        // are surrogates and the two noncharacters.
        if (more == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF))
            return false;
        if (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) return false;
        p += more + 1;
    }
    return true;
}

// The character of the predefined entity at s[i] ('&'), with i moved past it;
// '\0' for any other reference.
char Entity(std::string_view s, std::size_t& i) {
    static constexpr struct {
        std::string_view ref;
        char c;
    } kRefs[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const auto& r : kRefs)
        if (s.compare(i, r.ref.size(), r.ref) == 0) {
            i += r.ref.size();
            return r.c;
        }
    return '\0';
}

// Only predefined entities in the raw text of a value or a text node.
bool PlainReferences(std::string_view raw) {
    // Entity moves i past each reference it knows, so "&amp;lt;" counts as one reference followed
    // by the plain text "lt;".
    for (std::size_t i = raw.find('&'); i != npos; i = raw.find('&', i))
        if (Entity(raw, i) == '\0') return false;
    return true;
}

// Quotes and apostrophes need no escape in text, so "&quot;" in the input comes out as a bare
// quote, while a raw '>' comes out as "&gt;".
void AppendTextChar(std::string& out, char c) {
    switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
    }
}

// Here '>' stays bare and the double quote is escaped, since values are written between double
// quotes whichever quote the input used.
void AppendAttributeChar(std::string& out, char c) {
    switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
    }
}

// A raw run (references already checked) decoded and written as C14N writes it.
template <class Escape>
void AppendCanonical(std::string& out, std::string_view raw, std::string_view special, Escape escape) {
    std::size_t i = 0;
    while (i < raw.size()) {
        // Stretches without special characters are copied whole. The set in `special` must hold
        // '&' and each character that `escape` changes, or these would pass through untouched.
        const std::size_t at = raw.find_first_of(special, i);
        if (at == npos) {
            out.append(raw, i);
            return;
        }
        out.append(raw, i, at - i);
        i = at;
        if (raw[i] == '&') {
            // Entity advances i itself. On an unknown reference it would leave i in place and this
            // loop would never end, which is why PlainReferences must have accepted the run first.
            escape(out, Entity(raw, i));
        } else {
            escape(out, raw[i]);
            ++i;
        }
    }
}

// The canonical form refuses relative namespace names: a name needs its scheme.
bool AbsoluteOrEmpty(std::string_view ns) {
    if (ns.empty()) return true;
    const std::size_t colon = ns.find(':');
    // A scheme starts with a letter, but IsNameStart also takes '_', hence the extra test. "urn:x"
    // passes; "portal/nfe" has no colon and fails.
    if (colon == npos || colon == 0 || !IsNameStart(ns[0]) || ns[0] == '_') return false;
    for (std::size_t k = 1; k < colon; ++k) {
        const char c = ns[k];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
              c == '.'))
            return false;
    }
    return true;
}

// The value is kept undecoded in raw; its references are resolved when it is written.
struct Attribute {
    std::string_view name, raw;
};

struct Open {
    std::string_view name, ns;  // ns: the default namespace in force, raw
};

}  // namespace

std::optional<std::string> CanonicalElement(std::string_view t, std::string_view name) {
    if (name.empty() || !PlainCharacters(t)) return std::nullopt;
    std::size_t i = 0;
    if (t.substr(0, 5) == "<?xml") {
        // The blank tells the declaration from other instructions whose target merely begins the
        // same way, such as "<?xml-stylesheet". Canonical form has no declaration, so it is
        // skipped and not copied.
        if (t.size() < 6 || !IsBlank(t[5])) return std::nullopt;
        const std::size_t end = t.find("?>");
        if (end == npos) return std::nullopt;
        i = end + 2;
    }

    std::string out;
    out.reserve(t.size() + 64);
    std::vector<Open> stack;
    stack.reserve(16);
    std::vector<Attribute> attributes;
    std::size_t apexDepth = npos;  // stack depth of the element being written
    bool rootSeen = false, done = false;

    // On success i rests on the first character after the name, and the callers test what follows
    // there.
    const auto parseName = [&](std::string_view& n) {
        if (i >= t.size() || !IsNameStart(t[i])) return false;
        const std::size_t from = i;
        while (i < t.size() && IsNameChar(t[i])) ++i;
        n = t.substr(from, i - from);
        return true;
    };
    const auto skipBlanks = [&] {
        const std::size_t from = i;
        while (i < t.size() && IsBlank(t[i])) ++i;
        return i > from;
    };

    while (i < t.size()) {
        if (t[i] != '<') {
            const std::size_t next = t.find('<', i);
            const std::string_view run = t.substr(i, (next == npos ? t.size() : next) - i);
            i += run.size();
            if (stack.empty()) {
                // Outside the root element just blanks may stand, and they are not written. A
                // leading byte order mark is refused here, being neither '<' nor a blank.
                if (!std::all_of(run.begin(), run.end(), IsBlank)) return std::nullopt;
                continue;
            }
            // XML forbids "]]>" in character data, so it is refused even though each of its
            // characters is allowed.
            if (!PlainReferences(run) || run.find("]]>") != npos) return std::nullopt;
            if (apexDepth != npos) AppendCanonical(out, run, "&<>", AppendTextChar);
            continue;
        }
        ++i;
        // Comments, CDATA sections, DOCTYPE and processing instructions all start with one of
        // these two characters.
        if (i >= t.size() || t[i] == '!' || t[i] == '?') return std::nullopt;

        if (t[i] == '/') {
            ++i;
            std::string_view n;
            if (!parseName(n)) return std::nullopt;
            skipBlanks();
            // The test for an empty stack must come before back() is read. The name has to match
            // the innermost open element, which enforces proper nesting.
            if (i >= t.size() || t[i] != '>' || stack.empty() || stack.back().name != n) return std::nullopt;
            ++i;
            stack.pop_back();
            if (apexDepth != npos) {
                out.append("</").append(n).append(">");
                // The pop comes first, so the size is again what it was when the element started:
                // opened at depth 1, it raised the stack to 2, and its end tag brings it back to
                // 1.
                if (stack.size() == apexDepth) {
                    apexDepth = npos;
                    done = true;
                }
            }
            continue;
        }

        std::string_view n;
        if (!parseName(n)) return std::nullopt;
        attributes.clear();
        std::string_view nsDeclared;
        bool declares = false, empty = false;
        for (;;) {
            const bool blank = skipBlanks();
            if (i >= t.size()) return std::nullopt;
            if (t[i] == '>') {
                ++i;
                break;
            }
            if (t[i] == '/') {
                if (i + 1 >= t.size() || t[i + 1] != '>') return std::nullopt;
                i += 2;
                empty = true;
                break;
            }
            std::string_view a;
            // Attributes must be separated by a blank: a="1"b="2" is refused.
            if (!blank || !parseName(a)) return std::nullopt;
            skipBlanks();
            if (i >= t.size() || t[i] != '=') return std::nullopt;
            ++i;
            skipBlanks();
            if (i >= t.size() || (t[i] != '"' && t[i] != '\'')) return std::nullopt;
            const char quote = t[i++];
            const std::size_t close = t.find(quote, i);
            if (close == npos) return std::nullopt;
            const std::string_view raw = t.substr(i, close - i);
            i = close + 1;
            // line breaks and tabs would be normalised to blanks by a parser
            if (raw.find_first_of("<\t\n") != npos || !PlainReferences(raw)) return std::nullopt;
            if (a == "xmlns") {
                // A namespace with a reference is refused, so the names can later be compared as
                // raw text. The declaration stays out of the attribute list because it is written
                // first, and just when it differs from the one in force.
                if (declares || raw.find('&') != npos || !AbsoluteOrEmpty(raw)) return std::nullopt;
                declares = true;
                nsDeclared = raw;
                continue;
            }
            for (const Attribute& other : attributes)
                if (other.name == a) return std::nullopt;
            attributes.push_back({a, raw});
        }

        if (stack.empty()) {
            // A second element at the top level is not well formed, even after the wanted one has
            // been written.
            if (rootSeen) return std::nullopt;
            rootSeen = true;
        }
        const std::string_view ns = declares ? nsDeclared : (stack.empty() ? std::string_view() : stack.back().ns);
        // Taken before the element is pushed, so the depth counts its ancestors. An inner element
        // of the same name does not restart the output, and `done` keeps later ones from being
        // written.
        if (apexDepth == npos && !done && n == name) apexDepth = stack.size();
        if (apexDepth != npos) {
            // the apex renders its namespace; below it, only a change of it
            const std::string_view rendered = stack.size() == apexDepth ? std::string_view() : stack.back().ns;
            out.append("<").append(n);
            // An inherited namespace appears on the first written element: for B inside <A
            // xmlns="urn:x"> the output starts with <B xmlns="urn:x">. Children in the same
            // namespace repeat nothing; one that resets it gets xmlns="".
            if (ns != rendered) {
                out.append(" xmlns=\"");
                AppendCanonical(out, ns, "&<\"", AppendAttributeChar);
                out += '"';
            }
            // Canonical form orders attributes by name. With no prefixes, comparing the ASCII
            // names byte by byte gives that order.
            std::sort(attributes.begin(), attributes.end(),
                      [](const Attribute& x, const Attribute& y) { return x.name < y.name; });
            for (const Attribute& a : attributes) {
                out.append(" ").append(a.name).append("=\"");
                AppendCanonical(out, a.raw, "&<\"", AppendAttributeChar);
                out += '"';
            }
            out += '>';
        }
        if (empty) {
            if (apexDepth != npos) {
                // Canonical form has no short empty tag, so <a/> is written as <a></a>. The
                // element was never pushed, so the depth test needs no pop before it.
                out.append("</").append(n).append(">");
                if (stack.size() == apexDepth) {
                    apexDepth = npos;
                    done = true;
                }
            }
        } else {
            stack.push_back({n, ns});
        }
    }
    // Refuses a text that ends with open elements, has no root, or never held the wanted element.
    if (!stack.empty() || !rootSeen || !done) return std::nullopt;
    return out;
}

}  // namespace qk::xml
