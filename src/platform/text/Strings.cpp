/*
 * Handles UTF-8 text byte by byte or through one decoder, NextUtf8, on which case mapping,
 * comparison, character counting and copying all rest. A byte that cannot be decoded moves the
 * position by one and counts as one character, so the loops built on the decoder end on malformed
 * input too. Padding, wrapping and justifying measure with Utf8Length and cut with Utf8Copy, which
 * keeps their columns in step. Searching, splitting and trimming compare raw bytes, while
 * RemoveAccents reads the bytes with a small state of its own. The functions share no changeable
 * state.
 */
#include "platform/text/Strings.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace qk {

// Needs pos < s.size(), since the lead byte is read without a test. On failure cp is left as it
// was, so a caller must look at the result before using it, and pos has moved by exactly one byte
// so that the next call can pick up a valid character right behind the bad one.
bool NextUtf8(std::string_view s, size_t& pos, char32_t& cp)
{
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        cp = b0;
        ++pos;
        return true;
    }
    // The lead byte gives the length; 0 marks a continuation byte (0x80 to 0xBF) standing where a
    // character should start. The size test comes before the loop below reads ahead, so a sequence
    // cut off by the end of the text fails instead of being read past it.
    int len = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
    if (len == 0 || b0 > 0xF4 || pos + static_cast<size_t>(len) > s.size()) {
        ++pos;
        return false;
    }
    // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For "ç" (C3 A7) that is 0x03, and the loop makes it (0x03 << 6) | 0x27 = 0xE7.
    char32_t v = b0 & (0x7F >> len);
    for (int i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + static_cast<size_t>(i)]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return false;
        }
        v = (v << 6) | (b & 0x3F);
    }
    static constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, values past the last code point and the surrogates. C1 81, for
    // example, would decode to 0x41 ('A'), below the two-byte minimum of 0x80; accepting it would
    // give one character two spellings.
    if (v < minimum[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
        ++pos;
        return false;
    }
    cp = v;
    pos += static_cast<size_t>(len);
    return true;
}

// The inverse of NextUtf8. The value is not checked here, so cp has to be a valid code point;
// MapCase passes decoded characters or their case pairs.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {

bool IsTrimmed(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

// Latin Extended-A pairs upper/lower on alternate code points, in two phases.
bool ExtendedAUpperIsEven(char32_t c)
{
    return (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
}

// The odd phase. 0x138 and 0x149 fall between the ranges and stay unpaired, and 0x178 is in
// neither because its lower case, 0xFF, lies outside the block; ToUpper and ToLower treat that
// pair on their own.
bool ExtendedAUpperIsOdd(char32_t c)
{
    return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
}

char32_t ToUpper(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - 32;
    // Latin-1 keeps its capitals 0x20 below the small letters, except that 0xF7 is the division
    // sign and not a letter. ß (0xDF) lies just under the range and stays as it is.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 32;
    if (c == 0xFF)
        return 0x178;
    // Within a pair the parity tells the case: ā (0x101) is odd in the even phase and becomes
    // 0x100, while ĺ (0x13A) is even in the odd phase and becomes 0x139.
    if (ExtendedAUpperIsEven(c) && (c & 1))
        return c - 1;
    if (ExtendedAUpperIsOdd(c) && !(c & 1))
        return c - 1;
    return c;
}

char32_t ToLower(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    if (c == 0x178)
        return 0xFF;
    if (ExtendedAUpperIsEven(c) && !(c & 1))
        return c + 1;
    if (ExtendedAUpperIsOdd(c) && (c & 1))
        return c + 1;
    return c;
}

// Decodes, maps and encodes again one character at a time; bytes that do not decode are copied as
// they stand, so damaged text keeps its content. The letter pairs mapped here have the same length
// in UTF-8, which makes the reserved size enough.
template <class F>
std::string MapCase(std::string_view s, F f)
{
    std::string out;
    out.reserve(s.size());
    size_t pos = 0;
    while (pos < s.size()) {
        size_t start = pos;
        char32_t cp;
        if (NextUtf8(s, pos, cp))
            AppendUtf8(out, f(cp));
        else
            out.append(s.substr(start, pos - start));
    }
    return out;
}

// Byte after 0xC3 (0x80..0xBF) -> plain letter; '_' drops the letter.
constexpr std::string_view AccentTable =
    "AAAAAAACEEEEIIII" // 0x80 À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï
    "_NOOOOO__UUUUY__" // 0x90 Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß
    "aaaaaaaceeeeiiii" // 0xA0 à á â ã ä å æ ç è é ê ë ì í î ï
    "_nooooo__uuuuy_y"; // 0xB0 ð ñ ò ó ô õ ö ÷ ø ù ú û ü ý þ ÿ
// RemoveAccents indexes the table with byte - 0x80 for bytes 0x80 to 0xBF, so it must have exactly
// 64 entries.
static_assert(AccentTable.size() == 64);

// The run repeats fill once per missing character, so the result has the asked length only when
// fill is a single character; that character may take several bytes.
std::string Pad(std::string_view text, int length, std::string_view fill, bool left)
{
    int missing = length - Utf8Length(text);
    if (missing <= 0 || fill.empty())
        return std::string(text);
    std::string run;
    run.reserve(static_cast<size_t>(missing) * fill.size());
    for (int i = 0; i < missing; ++i)
        run.append(fill);
    return left ? run + std::string(text) : std::string(text) + run;
}

} // namespace

int LineAt(std::string_view text, std::size_t offset) {
    const std::string_view before = text.substr(0, std::min(offset, text.size()));
    return 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
}

std::string_view TrimView(std::string_view s)
{
    while (!s.empty() && IsTrimmed(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsTrimmed(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string Trim(std::string_view s)
{
    return std::string(TrimView(s));
}

std::string TrimLeft(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && IsTrimmed(s[i]))
        ++i;
    return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s)
{
    size_t n = s.size();
    while (n > 0 && IsTrimmed(s[n - 1]))
        --n;
    return std::string(s.substr(0, n));
}

std::string UpperCase(std::string_view s) { return MapCase(s, ToUpper); }
std::string LowerCase(std::string_view s) { return MapCase(s, ToLower); }

// Compared character by character: code-table look-ups call this per row,
// and every column read by name.
bool SameText(std::string_view a, std::string_view b)
{
    // Case pairs have texts of one length in UTF-8, so texts of two lengths differ.
    if (a.size() != b.size())
        return false;
    // The first loop settles plain ASCII without decoding and stops at the first differing pair
    // that involves a non-ASCII byte. Only from there does the slower loop decode whole
    // characters.
    size_t i = 0, j = 0;
    for (; i < a.size(); ++i) {
        const auto ba = static_cast<unsigned char>(a[i]);
        const auto bb = static_cast<unsigned char>(b[i]);
        if (ba == bb)
            continue;
        if ((ba | bb) >= 0x80)
            break;
        // Setting bit 0x20 joins the two cases of a letter, but also joins other pairs such as '@'
        // and '`'; the range test keeps those different.
        const unsigned char la = ba | 0x20;
        if (la != (bb | 0x20) || la < 'a' || la > 'z')
            return false;
    }
    if (i == a.size())
        return true;
    // from the character the non-ASCII byte starts
    while (i > 0 && (static_cast<unsigned char>(a[i]) & 0xC0) == 0x80)
        --i;
    j = i;
    while (i < a.size() && j < b.size()) {
        const auto ba = static_cast<unsigned char>(a[i]);
        const auto bb = static_cast<unsigned char>(b[j]);
        if (ba < 0x80 && bb < 0x80) {
            if (ToLower(ba) != ToLower(bb))
                return false;
            ++i;
            ++j;
            continue;
        }
        const size_t si = i, sj = j;
        char32_t ca, cb;
        const bool va = NextUtf8(a, i, ca);
        const bool vb = NextUtf8(b, j, cb);
        if (va != vb)
            return false;
        // Two undecodable bytes match only when they are identical, since there is no character to
        // fold; cp was not set for them.
        if (va ? ToLower(ca) != ToLower(cb) : a.substr(si, i - si) != b.substr(sj, j - sj))
            return false;
    }
    return i == a.size() && j == b.size();
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool EndsWith(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to)
{
    // An empty search text would be found at every position without moving pos, and the loop would
    // never end.
    if (from.empty())
        return std::string(text);
    std::string out;
    size_t pos = 0;
    while (true) {
        size_t hit = text.find(from, pos);
        if (hit == std::string_view::npos)
            break;
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::string ReplaceIgnoringCase(std::string_view text, std::string_view from, std::string_view to)
{
    if (from.empty() || text.size() < from.size())
        return std::string(text);
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    std::string out;
    size_t pos = 0;
    // Everything before copied is already in out. Text is appended only at a match or at the end,
    // so unmatched stretches go over in one piece with their own case.
    size_t copied = 0;
    while (pos + from.size() <= text.size()) {
        size_t k = 0;
        while (k < from.size() && fold(text[pos + k]) == fold(from[k]))
            ++k;
        if (k < from.size()) {
            ++pos;
            continue;
        }
        out.append(text.substr(copied, pos - copied));
        out.append(to);
        pos += from.size();
        copied = pos;
    }
    out.append(text.substr(copied));
    return out;
}

// Items are copies, so the result does not depend on the life of the text. An empty text gives no
// item under either mode, but a lone separator gives one empty item with Ends and two with
// EmptyItem.
std::vector<std::string> Split(std::string_view text, char separator, TrailingSeparator trailing)
{
    std::vector<std::string> out;
    if (text.empty())
        return out;
    size_t start = 0;
    while (true) {
        size_t hit = text.find(separator, start);
        if (hit == std::string_view::npos) {
            if (start < text.size() || trailing == TrailingSeparator::EmptyItem)
                out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, hit - start));
        start = hit + 1;
    }
}

std::string Join(const std::vector<std::string>& items, std::string_view separator)
{
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i)
            out.append(separator);
        out.append(items[i]);
    }
    return out;
}

std::string OnlyDigits(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (c >= '0' && c <= '9')
            out += c;
    return out;
}

bool IsDigits(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Works on bytes: those from 0x80 up are accepted, so accented names pass. The colon is refused
// wherever it stands, not only after a drive letter.
bool IsPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (unsigned char c : name)
        if (c < ' ' || c == 0x7f || c == '/' || c == '\\' || c == ':')
            return false;
    return true;
}

std::string RequirePlainFileName(std::string name, std::string_view source)
{
    if (!IsPlainFileName(name))
        throw std::runtime_error("O nome de arquivo \"" + name + "\" lido em " + std::string(source) +
                                 " não é um nome simples (sem pasta, \"..\" ou caracteres de controle); nada foi gravado.");
    return name;
}

std::string PadLeft(std::string_view text, int length, char fill) { return Pad(text, length, {&fill, 1}, true); }
std::string PadRight(std::string_view text, int length, char fill) { return Pad(text, length, {&fill, 1}, false); }
std::string PadLeft(std::string_view text, int length, std::string_view fill) { return Pad(text, length, fill, true); }
std::string PadRight(std::string_view text, int length, std::string_view fill) { return Pad(text, length, fill, false); }

// An odd blank goes to the right: with 5 missing characters, 2 go to the left and 3 to the right.
std::string PadCenter(std::string_view text, int length, char fill)
{
    const int missing = length - Utf8Length(text);
    if (missing <= 0)
        return std::string(text);
    return std::string(static_cast<size_t>(missing / 2), fill) + std::string(text) +
           std::string(static_cast<size_t>(missing - missing / 2), fill);
}

// Fills each line greedily, word by word. Runs of blanks shrink to one and blanks at the ends of a
// paragraph vanish, because Split yields empty words for them that are skipped. An empty text
// gives no line at all, whereas an empty paragraph gives an empty line.
std::vector<std::string> WrapLines(std::string_view text, int columns)
{
    std::vector<std::string> lines;
    if (columns < 1)
        columns = 1;
    for (std::string paragraph : Split(Replace(text, "\r\n", "\n"), '\n')) {
        std::string line;
        int lineLength = 0;
        for (const std::string& word : Split(paragraph, ' ')) {
            if (word.empty())
                continue;
            std::string rest = word;
            int restLength = Utf8Length(rest);
            if (lineLength > 0 && lineLength + 1 + restLength <= columns) {
                line += ' ';
                line += rest;
                lineLength += 1 + restLength;
                continue;
            }
            if (lineLength > 0) {
                lines.push_back(line);
                line.clear();
                lineLength = 0;
            }
            // Reached with no line pending, so the word starts on a fresh line. With 4 columns
            // "abcdefghij" gives "abcd" and "efgh", and "ij" opens the next line, where later
            // words may join it. The strict comparison leaves at least one character over.
            while (restLength > columns) {
                lines.push_back(Utf8Copy(rest, 1, columns));
                rest = Utf8Copy(rest, columns + 1, restLength);
                restLength -= columns;
            }
            line = rest;
            lineLength = restLength;
        }
        lines.push_back(line);
    }
    return lines;
}

std::string WrapText(std::string_view text, int columns, std::string_view lineBreak)
{
    return Join(WrapLines(text, columns), lineBreak);
}

std::string JustifyColumns(std::string_view text, int columns, char separator)
{
    // The cut comes before the split, so separators count toward columns here; the room they held
    // becomes blanks afterwards.
    std::vector<std::string> parts = Split(Utf8Copy(text, 1, columns), separator);
    if (parts.empty())
        return PadRight("", columns);
    int used = 0;
    for (std::string& p : parts) {
        p = Trim(p);
        used += Utf8Length(p);
    }
    if (parts.size() == 1)
        return PadRight(parts[0], columns);
    const int gaps = static_cast<int>(parts.size()) - 1;
    // For "a|b|c" in 8 columns the parts use 3, leaving 5 blanks for 2 gaps: the first gets 2 and
    // the second 3.
    const int blanks = std::max(columns - used, 0);
    std::string out = parts[0];
    for (int g = 0; g < gaps; ++g) {
        // the first gaps get the even share, the last (blanks % gaps) one more
        const int extra = g >= gaps - blanks % gaps ? 1 : 0;
        out.append(static_cast<size_t>(blanks / gaps + extra), ' ');
        out += parts[static_cast<size_t>(g) + 1];
    }
    return out;
}

// The decoder's result is ignored on purpose: whether it succeeds or not, pos moves on, and each
// call is one character.
int Utf8Length(std::string_view s)
{
    int n = 0;
    size_t pos = 0;
    char32_t cp;
    while (pos < s.size()) {
        NextUtf8(s, pos, cp);
        ++n;
    }
    return n;
}

// Walks from the start of the text on every call, so the cost grows with start. A count larger
// than what is left stops at the end.
std::string Utf8Copy(std::string_view s, int start, int count)
{
    if (count <= 0)
        return {};
    if (start < 1)
        start = 1;
    size_t pos = 0;
    char32_t cp;
    for (int i = 1; i < start && pos < s.size(); ++i)
        NextUtf8(s, pos, cp);
    size_t begin = pos;
    for (int i = 0; i < count && pos < s.size(); ++i)
        NextUtf8(s, pos, cp);
    return std::string(s.substr(begin, pos - begin));
}

// "ção" arrives as C3 A7 C3 A3 6F: each C3 is held back, the byte after it is looked up as 'c' and
// 'a', and 'o' passes as it is. A byte after C3 that is outside 0x80 to 0xBF is dropped together
// with it.
std::string RemoveAccents(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    bool afterC3 = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (afterC3) {
            afterC3 = false;
            if (b >= 0x80 && b <= 0xBF && AccentTable[b - 0x80] != '_')
                out += AccentTable[b - 0x80];
        } else if (b == 0xC3) {
            afterC3 = true;
        } else if (b == 0xE2) {
            out += "...";
            // Skips the two continuation bytes; the loop's own step passes the lead byte. Near the
            // end of a cut text i may go past the size, which the loop condition handles.
            i += 2;
        } else {
            out += static_cast<char>(b);
        }
    }
    return out;
}

} // namespace qk
