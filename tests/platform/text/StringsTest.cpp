/*
 * Feeds the text helpers fixed inputs, many of them Portuguese words in UTF-8, and compares the
 * whole result. Two ideas run through the tests: padding, wrapping and copying count characters
 * and not bytes, and broken or unusual input has a defined result instead of an error. The
 * exception is RequirePlainFileName, which throws for a name that is not a plain one. The tests
 * share no state, so they can run in any order.
 */
#include "platform/text/Strings.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qk {
namespace {

TEST(Strings, TrimControlsAndBlanks)
{
    EXPECT_EQ(Trim("  a b \t\r\n"), "a b");
    // The explicit length 3 keeps the leading NUL, which would otherwise end the literal at once
    // and leave an empty string.
    EXPECT_EQ(Trim(std::string("\0x\x1f", 3)), "x");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(TrimView(" \tab\n"), "ab");
    EXPECT_EQ(Trim("\xC2\xA0x\xC2\xA0"), "\xC2\xA0x\xC2\xA0"); // the no-break space is a character, kept
}

TEST(Strings, CaseOfPortugueseLetters)
{
    struct {
        const char* lower;
        const char* upper;
    } pairs[] = {
        {"ção", "ÇÃO"},
        {"áéíóú àèìòù âêîôû ãõ äëïöü ñ ç", "ÁÉÍÓÚ ÀÈÌÒÙ ÂÊÎÔÛ ÃÕ ÄËÏÖÜ Ñ Ç"},
        {"ÿ", "Ÿ"},
        {"açúcar 123 x", "AÇÚCAR 123 X"},
        {"ł ő š ž", "Ł Ő Š Ž"},
    };
    // Ÿ is the pair that changes its lead byte: ÿ is C3 BF and Ÿ is C5 B8, so altering the second
    // byte alone is not enough.
    for (const auto& p : pairs) {
        EXPECT_EQ(UpperCase(p.lower), p.upper);
        EXPECT_EQ(LowerCase(p.upper), p.lower);
    }
    // signs that only look like letters, and bytes that are not UTF-8, stay as they are
    EXPECT_EQ(UpperCase("º ª ß × ÷ €"), "º ª ß × ÷ €");
    // The literals are split because a hex escape takes every hex digit after it, so \xFFb would
    // be one escape. The last byte, C3, opens a two-byte letter that never comes.
    EXPECT_EQ(UpperCase("a\xFF" "b\xC3"), "A\xFF" "B\xC3");
    EXPECT_TRUE(SameText("Município", "MUNICÍPIO"));
    EXPECT_TRUE(SameText("ID_pessoa", "id_PESSOA"));
    EXPECT_FALSE(SameText("acao", "ação"));
    EXPECT_FALSE(SameText("a", "ab"));
    EXPECT_FALSE(SameText("ab", "a"));
    EXPECT_TRUE(SameText("", ""));
    EXPECT_TRUE(SameText("ŸÇ", "ÿç"));
    EXPECT_TRUE(SameText("x\xFFy", "X\xFFY"));  // a stray byte compares as itself
    EXPECT_FALSE(SameText("x\xFFy", "x\xFEy"));
    // the letters after a common prefix, where the texts first part on a multi-byte letter
    EXPECT_TRUE(SameText("ICMS_AÇÃO", "icms_ação"));
    EXPECT_TRUE(SameText("aÇ", "aç"));  // same lead byte, continuation bytes differ
    EXPECT_FALSE(SameText("aÇ", "aÉ"));
    EXPECT_FALSE(SameText("a_", "a\x7F"));  // only letters fold: '_' is not DEL's other case
    // The codes of [ and { are 0x20 apart, like those of A and a, so a comparison that merely
    // ignored that bit would match them.
    EXPECT_FALSE(SameText("[", "{"));
}

TEST(Strings, ReplaceSplitJoin)
{
    EXPECT_EQ(Replace("a'b''c", "'", "''"), "a''b''''c");
    // The result is not searched again: the first aa becomes a, the third a is copied, and the
    // answer is aa. A second pass would shrink it to a.
    EXPECT_EQ(Replace("aaa", "aa", "a"), "aa");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Replace("<-><->", "<->", ""), "");

    // items: a trailing separator gives an empty last item; ended: it only ends the last one
    struct {
        const char* text;
        std::vector<std::string> items, ended;
    } splits[] = {
        {"a;b;", {"a", "b", ""}, {"a", "b"}}, {"a;;b", {"a", "", "b"}, {"a", "", "b"}},
        {"", {}, {}},                         {";", {"", ""}, {""}},
        {"a;;", {"a", "", ""}, {"a", ""}},    {"abc", {"abc"}, {"abc"}},
    };
    for (const auto& s : splits) {
        EXPECT_EQ(Split(s.text, ';'), s.items) << s.text;
        EXPECT_EQ(Split(s.text, ';', TrailingSeparator::Ends), s.ended) << s.text;
        if (!s.items.empty()) {
            EXPECT_EQ(Join(s.items, ";"), s.text);
        }
    }
    EXPECT_EQ(Join({}, ","), "");
    EXPECT_TRUE(StartsWith("NOTA_ITEM", "NOTA"));
    EXPECT_FALSE(StartsWith("NO", "NOTA"));
    EXPECT_TRUE(EndsWith("arquivo.xml", ".xml"));
    EXPECT_FALSE(EndsWith("xml", "a.xml"));
}

TEST(Strings, TheLineAnOffsetStandsOn)
{
    // Counted in bytes, um fills 0 and 1, the CR is 2, the LF is 3 and dois starts at 4, so the
    // line number goes up just after an LF.
    const std::string text = "um\r\ndois\ntr\u00eas";
    EXPECT_EQ(LineAt(text, 0), 1);
    EXPECT_EQ(LineAt(text, 3), 1) << "the line end is still its line's";
    EXPECT_EQ(LineAt(text, 4), 2);
    EXPECT_EQ(LineAt(text, text.size() - 1), 3);
    EXPECT_EQ(LineAt(text, 1000), 3) << "past the end: the last line";
    EXPECT_EQ(LineAt("", 0), 1);
}

TEST(Strings, APlainFileNameStaysInItsFolder)
{
    // Dots are judged by the whole name: . and .. are refused, while a..b and .oculto pass.
    for (const char* plain : {"12345D18.CRM", "ConfigCD_11222333000181", "a..b", ".oculto", "Remessa 01.rem"})
        EXPECT_TRUE(IsPlainFileName(plain)) << plain;
    for (const char* name : {"", ".", "..", "../x", "x/..", "/etc/passwd", "sub/x.rem", "..\\x", "C:x", "x\ty",
                             "x\ny", "x\x7f"})
        EXPECT_FALSE(IsPlainFileName(name)) << name;
    EXPECT_EQ(RequirePlainFileName("12345D18.CRM", "REMESSA.ARQUIVO_REMESSA"), "12345D18.CRM");
    try {
        RequirePlainFileName("../../x", "REMESSA.ARQUIVO_REMESSA");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "O nome de arquivo \"../../x\" lido em REMESSA.ARQUIVO_REMESSA não é um nome simples "
                               "(sem pasta, \"..\" ou caracteres de controle); nada foi gravado.");
    }
}

TEST(Strings, DigitsAndPaddingByCharacters)
{
    EXPECT_EQ(OnlyDigits("123.456.789-09"), "12345678909");
    EXPECT_EQ(OnlyDigits("abc"), "");
    EXPECT_TRUE(IsDigits("0123"));
    EXPECT_FALSE(IsDigits(""));
    EXPECT_FALSE(IsDigits("12 3"));

    struct {
        const char* text;
        int length;
        const char* left;
        const char* right;
    } pads[] = {
        {"7", 3, "007", "700"},
        {"12345", 3, "12345", "12345"},
        {"", 3, "000", "000"},
        {"ção", 5, "00ção", "ção00"}, // five characters, seven bytes
        {"ab", 0, "ab", "ab"},
        {"ab", -2, "ab", "ab"},
    };
    for (const auto& p : pads) {
        EXPECT_EQ(PadLeft(p.text, p.length, '0'), p.left);
        EXPECT_EQ(PadRight(p.text, p.length, '0'), p.right);
    }
    EXPECT_EQ(PadRight("São", 6), "São   ");
    EXPECT_EQ(PadLeft("x", 3, "·"), "··x");
    EXPECT_EQ(Utf8Length("São Paulo"), 9);
    // A lead byte without its second byte still counts as one character, and so do the three bytes
    // of €.
    EXPECT_EQ(Utf8Length("\xC3"), 1);
    EXPECT_EQ(Utf8Length("€"), 1);
}

TEST(Strings, CentreWrapAndJustify)
{
    EXPECT_EQ(PadCenter("ab", 6, '*'), "**ab**");
    // Of the three stars to share out, one goes left and two go right, so the odd one falls after
    // the text.
    EXPECT_EQ(PadCenter("ab", 5, '*'), "*ab**");
    EXPECT_EQ(PadCenter("São", 5), " São ");
    EXPECT_EQ(PadCenter("abcdef", 3), "abcdef");

    using Lines = std::vector<std::string>;
    // CONTINGÊNCIA has 12 characters and cannot fit in 10, so it is cut after the tenth. Ê counts
    // once though it takes two bytes.
    EXPECT_EQ(WrapLines("EMITIDA EM CONTINGÊNCIA", 10), (Lines{"EMITIDA EM", "CONTINGÊNC", "IA"}));
    EXPECT_EQ(WrapLines("a bb ccc dddd", 6), (Lines{"a bb", "ccc", "dddd"}));
    EXPECT_EQ(WrapLines("um  dois", 20), (Lines{"um dois"}));
    EXPECT_EQ(WrapLines("linha 1\r\nlinha 2", 20), (Lines{"linha 1", "linha 2"}));
    EXPECT_EQ(WrapLines("", 5), (Lines{}));
    EXPECT_EQ(WrapText("aaa bbb", 3), "aaa\r\nbbb");
    EXPECT_EQ(WrapText("aaa bbb", 3, "\n"), "aaa\nbbb");

    EXPECT_EQ(JustifyColumns("Total R$|12,50", 20), "Total R$       12,50");
    EXPECT_EQ(JustifyColumns("a|b|c", 8), "a  b   c");    // the extra blank goes to the last gap
    EXPECT_EQ(JustifyColumns("a | b | c", 9), "a   b   c"); // parts are trimmed
    EXPECT_EQ(JustifyColumns("#|Código|Descrição", 20), "#  Código  Descrição"); // counted in characters
    EXPECT_EQ(JustifyColumns("alone", 8), "alone   ");
    EXPECT_EQ(JustifyColumns("abcdef|ghij", 8), "abcdef g"); // cut to 8 first: "abcdef|g"
    EXPECT_EQ(JustifyColumns("", 3), "   ");
}

TEST(Strings, CopyByCharacters)
{
    // Positions start at 1. A start of 0 or below is moved to 1 without shortening the count, so
    // -5 with 2 still gives Aç.
    struct {
        int start, count;
        const char* expected;
    } cases[] = {
        {1, 3, "Açã"}, {2, 2, "çã"}, {0, 2, "Aç"}, {-5, 2, "Aç"}, {4, 100, "o"}, {5, 1, ""}, {2, 0, ""}, {2, -1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8Copy("Ação", c.start, c.count), c.expected) << c.start << "," << c.count;
}

TEST(Strings, RemoveAccentsByteByByte)
{
    // Every byte that can follow 0xC3, with what it must give.
    const char* expected[64] = {
        "A", "A", "A", "A", "A", "A", "A", "C", "E", "E", "E", "E", "I", "I", "I", "I", // 0x80
        "",  "N", "O", "O", "O", "O", "O", "",  "",  "U", "U", "U", "U", "Y", "",  "",  // 0x90
        "a", "a", "a", "a", "a", "a", "a", "c", "e", "e", "e", "e", "i", "i", "i", "i", // 0xA0
        "",  "n", "o", "o", "o", "o", "o", "",  "",  "u", "u", "u", "u", "y", "",  "y", // 0xB0
    };
    // The brackets make an empty result visible and show that the neighbours of the letter
    // survive. Entry 0 belongs to byte 0x80, so C3 87, the letter Ç, reads entry 7 and gives C.
    for (int b = 0x80; b <= 0xBF; ++b) {
        std::string in = {'[', '\xC3', static_cast<char>(b), ']'};
        EXPECT_EQ(RemoveAccents(in), std::string("[") + expected[b - 0x80] + "]") << std::hex << b;
    }
    EXPECT_EQ(RemoveAccents("Ação…"), "Acao...");
    EXPECT_EQ(RemoveAccents("nº 5 – x"), "nº 5 ... x");    // 0xC2 letters pass; the dash is led by 0xE2
    // The lead byte E2 is enough: € is E2 82 AC and the ellipsis is E2 80 A6, yet both give three
    // dots.
    EXPECT_EQ(RemoveAccents("€"), "...");
    EXPECT_EQ(RemoveAccents("SÃO JOSÉ DOS CAMPOS"), "SAO JOSE DOS CAMPOS");
    EXPECT_EQ(RemoveAccents("\xC3" "A"), "");             // an ASCII byte after 0xC3 adds nothing
    EXPECT_EQ(RemoveAccents("x\xC3"), "x");
    EXPECT_EQ(RemoveAccents("x\xE2\x80"), "x...");        // cut short at the end
    // These letters start with E6, and their bytes pass through unchanged.
    EXPECT_EQ(RemoveAccents("日本"), "日本");
}

} // namespace
} // namespace qk
