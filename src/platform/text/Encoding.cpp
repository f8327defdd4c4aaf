/*
 * Converts text between UTF-8 and two single-byte character sets, Windows-1252 and ISO-8859-1, and
 * checks UTF-8 for validity. One table drives both Windows-1252 directions: it is indexed by byte
 * when reading and searched by code point when writing. Reading UTF-8 is left to NextUtf8, and the
 * loops here rely on it to move the position forward even over invalid bytes. The two writing
 * functions differ in how they treat a character that has no byte: one puts "?", the other leaves
 * it out and reports where it was.
 */
#include "platform/text/Encoding.h"

#include "platform/text/Strings.h"

#include <array>

namespace qk {

namespace {

// Code points of the bytes 0x80..0xFF.
constexpr std::array<char32_t, 128> HighBytes = [] {
    std::array<char32_t, 128> t{};
    constexpr char32_t c1[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98
    };
    for (int i = 0; i < 32; ++i)
        t[static_cast<size_t>(i)] = c1[i];
    for (int i = 32; i < 128; ++i) // 0xA0..0xFF are Latin-1
        t[static_cast<size_t>(i)] = static_cast<char32_t>(0x80 + i);
    return t;
}();

int ByteOf(char32_t cp)
{
    if (cp < 0x80)
        return static_cast<int>(cp);
    if (cp >= 0xA0 && cp <= 0xFF)
        return static_cast<int>(cp);
    // Only the bytes 0x80 to 0x9F differ from their code points, so just the first 32 entries are
    // searched. U+20AC is at index 0 and gives 0x80, while U+0080 is not in the table and gives
    // -1.
    for (int i = 0; i < 32; ++i)
        if (HighBytes[static_cast<size_t>(i)] == cp)
            return 0x80 + i;
    return -1;
}

} // namespace

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += c;
        else
            AppendUtf8(out, HighBytes[b - 0x80]);
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp;
        int b = NextUtf8(text, pos, cp) ? ByteOf(cp) : -1;
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

bool IsValidUtf8(std::string_view text)
{
    size_t pos = 0;
    char32_t cp;
    while (pos < text.size())
        if (!NextUtf8(text, pos, cp))
            return false;
    return true;
}

std::string Utf8ToLatin1(std::string_view text, std::size_t& bad)
{
    struct Plain {
        char32_t cp;
        std::string_view text;
    };
    static constexpr Plain kPlain[] = {
        {0x2018, "'"}, {0x2019, "'"}, {0x201A, "'"}, {0x201B, "'"}, {0x2032, "'"},
        {0x201C, "\""}, {0x201D, "\""}, {0x201E, "\""}, {0x201F, "\""}, {0x2033, "\""},
        {0x2010, "-"}, {0x2011, "-"}, {0x2012, "-"}, {0x2013, "-"}, {0x2014, "-"}, {0x2015, "-"}, {0x2212, "-"},
        {0x20AC, "EUR"},
    };
    // npos means that nothing was lost; later assignments are guarded by it, so the first offset
    // is the one that stays.
    bad = std::string_view::npos;
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        // Plain ASCII, most of any file, is copied a run at a time.
        size_t run = pos;
        while (run < text.size() && static_cast<unsigned char>(text[run]) < 0x80) ++run;
        if (run > pos) {
            out.append(text.substr(pos, run - pos));
            pos = run;
            continue;
        }
        // Remembers where the character starts, because NextUtf8 moves `pos`. The offset refers to
        // the UTF-8 input, not to the converted text.
        const size_t at = pos;
        char32_t cp;
        if (!NextUtf8(text, pos, cp)) {
            if (bad == std::string_view::npos) bad = at;
            continue;
        }
        // ISO-8859-1 bytes equal the first 256 code points, so no table is needed; this includes
        // the control characters 0x80 to 0x9F.
        if (cp <= 0xFF) {
            out += static_cast<char>(cp);
            continue;
        }
        const Plain* plain = nullptr;
        for (const Plain& p : kPlain)
            if (p.cp == cp) plain = &p;
        if (plain != nullptr)
            out += plain->text;
        else if (bad == std::string_view::npos)
            bad = at;
    }
    return out;
}

} // namespace qk
