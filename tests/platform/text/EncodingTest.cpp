/*
 * Checks the conversions between UTF-8 and the single-byte sets CP1252 and Latin-1, along with the
 * UTF-8 validity test. The system's iconv serves as an independent reference for the bytes that
 * CP1252 defines, and round trips cover the rest. The two targets treat a character they cannot
 * hold differently: CP1252 output gets a question mark, while Latin-1 output drops it and reports
 * a position.
 */
#include "platform/text/Encoding.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "support/TempDir.h"

namespace qk {
namespace {

// CP1252 assigns no character to these five bytes, so they are kept out of the iconv comparison
// and tested on their own.
constexpr std::array<unsigned char, 5> Undefined = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

bool IsUndefined(int b)
{
    for (unsigned char u : Undefined)
        if (u == b)
            return true;
    return false;
}

// Returns what iconv prints for the file, or empty text if the pipe cannot be opened. The caller
// treats an empty result as failure. The unique_ptr closes the pipe with pclose, as popen
// requires.
std::string RunIconv(const std::string& inputPath)
{
    std::string cmd = "iconv -f CP1252 -t UTF-8 '" + inputPath + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe)
        return {};
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe.get())) > 0)
        out.append(buf, n);
    return out;
}

TEST(Encoding, AgreesWithIconvOnEveryDefinedByte)
{
    if (std::system("iconv --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "iconv not installed";
    std::string bytes;
    // The count starts at 1, which leaves out NUL; the round trip over 256 bytes below includes
    // it.
    for (int b = 1; b < 256; ++b)
        if (!IsUndefined(b))
            bytes += static_cast<char>(b);
    qk::test::TempDir dir;
    const std::filesystem::path path = dir / "cp1252.txt";
    qk::test::WriteFile(path, bytes);
    const std::string expected = RunIconv(path.string());
    // Stops here if iconv gave nothing, since the comparisons below would then say nothing about
    // the conversion.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Cp1252ToUtf8(bytes), expected);
    EXPECT_EQ(Utf8ToCp1252(expected), bytes);
}

TEST(Encoding, UndefinedBytesSurviveTheRoundTrip)
{
    for (unsigned char b : Undefined) {
        std::string one(1, static_cast<char>(b));
        std::string utf8 = Cp1252ToUtf8(one);
        // Code points U+0080 to U+00BF are written in UTF-8 as C2 followed by the same byte value,
        // so 0x81 becomes C2 81.
        const std::string c1 = {'\xC2', static_cast<char>(b)}; // the C1 control of that value
        EXPECT_EQ(utf8, c1) << int(b);
        EXPECT_EQ(Utf8ToCp1252(utf8), one);
    }
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
    EXPECT_TRUE(IsValidUtf8(Cp1252ToUtf8(all)));
}

TEST(Encoding, WhatTheCodePageCannotHoldBecomesAQuestionMark)
{
    EXPECT_EQ(Utf8ToCp1252("Ação €"), "A\xE7\xE3o \x80");
    // A well-formed character gives one question mark however many bytes it has, while a malformed
    // sequence gives one for each byte: the four-byte emoji yields one, the three surrogate bytes
    // yield three.
    EXPECT_EQ(Utf8ToCp1252("日本"), "??");
    // The literal is split because a hex escape would otherwise take the following b as another
    // digit.
    EXPECT_EQ(Utf8ToCp1252("a\xC3" "b"), "a?b");         // a lead byte without its follower
    EXPECT_EQ(Utf8ToCp1252("\xC0\x80"), "??");          // overlong form of NUL
    EXPECT_EQ(Utf8ToCp1252("\xED\xA0\x80"), "???");      // a surrogate
    EXPECT_EQ(Utf8ToCp1252("😀"), "?");
    EXPECT_EQ(Cp1252ToUtf8("Ol\xE1 \x93x\x94"), "Olá “x”");
}

TEST(Encoding, ValidUtf8)
{
    EXPECT_TRUE(IsValidUtf8(""));
    EXPECT_TRUE(IsValidUtf8("São Paulo €😀"));
    EXPECT_FALSE(IsValidUtf8("\xE3o"));
    EXPECT_FALSE(IsValidUtf8("\xC3"));
    EXPECT_FALSE(IsValidUtf8("\xC1\xBF"));
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80")); // beyond U+10FFFF
    EXPECT_FALSE(IsValidUtf8("\x80"));
}

} // namespace
} // namespace qk

namespace qk {
namespace {

// The SPED files' Latin-1: plain text copied whole, accents as their byte,
// typographic marks as their plain form, the first character it cannot hold
// reported where it stands, wherever it falls among plain runs.
TEST(Encoding, Utf8ToLatin1KeepsPlainRunsAndReportsTheFirstCharacterItCannotHold)
{
    // The field bad is the expected position of the first character that could not be held, or
    // npos when there was none. Only the first is reported, but conversion continues: "x✓y€" gives
    // "xyEUR" with position 1.
    struct Case {
        std::string text;
        std::string bytes;
        size_t bad;
    };
    const size_t none = std::string_view::npos;
    const Case cases[] = {
        {"", "", none},
        {"|C100|0|1|P1|55|", "|C100|0|1|P1|55|", none},
        {"AÇÚCAR", "A\xC7\xDA" "CAR", none},
        {"Ação – “x”", "A\xE7\xE3o - \"x\"", none},
        {"abc\xFF" "def", "abcdef", 3},
        {"ab\xE2\x82", "ab", 2},
        {"x✓y€", "xyEUR", 1},
        {"\xC3\xA9tude", "\xE9tude", none},
    };
    for (const Case& c : cases) {
        // Starting from 0 shows that the call itself stores npos on success.
        size_t bad = 0;
        EXPECT_EQ(Utf8ToLatin1(c.text, bad), c.bytes) << c.text;
        EXPECT_EQ(bad, c.bad) << c.text;
    }
}

} // namespace
} // namespace qk
