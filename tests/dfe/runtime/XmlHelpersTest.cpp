/*
 * Runs the text helpers and field validators of the runtime on fixed inputs and compares each
 * result with a literal. The text cases cover escaping on the way into XML and entity decoding on
 * the way out; the validator cases pair an accepted value with a near miss, often one digit away,
 * so that a loosened rule shows up. The tests share no state and can run in any order. The country
 * list test reads a schema from disk, so that file must be where the test support looks for it.
 */
#include <gtest/gtest.h>

#include <string>

#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "support/TempDir.h"

using namespace qk;
using namespace qk::pcnAuxiliar;
using namespace qk::QkDFeUtil;

// A CR LF pair counts as one break: four lines parted by CR LF, CR and LF give three markers, not
// four. An empty marker joins the lines with nothing between them. Collapsing also trims both
// ends, and that takes a trailing break away even when break replacement is off.
TEST(XmlText, FilterEscapesCollapsesAndReplacesLineBreaks) {
    struct Case {
        bool collapse;
        std::string text;
        bool accents, lineBreaks;
        std::string marker, expected;
    };
    const Case cases[] = {
        {true, "a   b", false, false, ";", "a b"},
        {false, "a   b", false, false, ";", "a   b"},
        {true, "it's", false, false, ";", "it&#39;s"},
        {false, "<a & \"b\">", false, false, ";", "&lt;a &amp; &quot;b&quot;&gt;"},
        {false, "Ação", true, false, ";", "Acao"},
        {false, "Ação", false, false, ";", "Ação"},
        {false, "l1\r\nl2\rl3\nl4", false, true, ";", "l1;l2;l3;l4"},
        {false, "l1\r\nl2", false, true, "", "l1l2"},
        {false, "l1\r\nl2", false, false, ";", "l1\r\nl2"},
        {true, "  x  \r\n", false, false, ";", "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterXmlText(c.collapse, c.text, c.accents, c.lineBreaks, c.marker), c.expected) << c.text;
}

TEST(XmlText, DecodeEntitiesOnceAndCharacterReferencesAsUtf8) {
    struct Case {
        std::string text, expected;
    };
    // A reference that names no code point loses its wrapper and leaves its digits: 110000
    // hexadecimal is one past the last code point, 10FFFF. Zero is treated alike and comes out as
    // a single "0". CDATA content is copied undecoded without its wrapper, and a stray "]]>" stays
    // as text.
    const Case cases[] = {
        {"a &lt;b&gt; &quot;c&quot; &#39;d&#39; &amp; e", "a <b> \"c\" 'd' & e"},
        // Decoded once: the text "&lt;" written escaped stays that text.
        {"&amp;lt;", "&lt;"},
        {"&amp;#xE9;", "&#xE9;"},
        // Character references give the UTF-8 of their code point.
        {"Caf&#xE9;", "Café"},
        {"Caf&#xe9;", "Café"},
        {"Caf&#233;", "Café"},
        {"&#x20AC;", "€"},
        {"&#x1F600;", "\xF0\x9F\x98\x80"},
        {"&#xZZ;", "ZZ"},
        {"&#x110000;", "110000"},
        {"&unknown; &", "&unknown; &"},
        // the fifth entity of XML itself, as a parser reads it
        {"d&apos;agua &apos &ap", "d'agua &apos &ap"},
        // The accented-letter entities issuers write are the letters they name,
        // decoded once as the others.
        {"A&ccedil;&Atilde;O &ordm; &Uuml; &deg;", "AçÃO º Ü °"},
        {"&amp;aacute; &aacute", "&aacute; &aacute"},
        {"&Aacutex; &aAcute;", "&Aacutex; &aAcute;"},
        // A reference ends within its longest length: a ";" further on ends nothing.
        {"&#1 de 2 e 3 de 4; fim", "&#1 de 2 e 3 de 4; fim"},
        {"&#x41 " + std::string(40, 'x') + ";", "&#x41 " + std::string(40, 'x') + ";"},
        {"&#x0041;&#x00000041;", "AA"},
        // leading zeros lengthen a reference past that length without changing it
        {"&#x0000000041;&#0000000066;&#x" + std::string(40, '0') + "43;", "ABC"},
        {"&#x0000000000;&#x00000000000 fim;", "0&#x00000000000 fim;"},
        {"&#000000065;&#000000000065;&#0000000233;", "AAé"},
        {"&&&&&#39;&&", "&&&&'&&"},
        {"<![CDATA[a &amp; b]]>", "a &amp; b"},
        {"x <![CDATA[<p>]]> y ]]>", "x <p> y ]]>"},
        {"  \t padded \r\n", "padded"},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeXmlEntities(c.text), c.expected) << c.text;
}

TEST(XmlText, SmallTextRoutines) {
    // A number wider than the field loses its leading digits instead of overflowing it: 1234567 at
    // width 6 keeps 234567.
    EXPECT_EQ(PadZeros(1234567, 6), "234567");
    EXPECT_EQ(PadZeros(42, 6), "000042");
    EXPECT_EQ(PadZeros(0, 0), "");
    // Positions count from 1 and 0 means not found, so the matches in "xxabxxab" are 3 and 7. A
    // start past the end of the text also gives 0.
    EXPECT_EQ(PosFrom("ab", "xxabxxab", 1), 3);
    EXPECT_EQ(PosFrom("ab", "xxabxxab", 4), 7);
    EXPECT_EQ(PosFrom("ab", "xxabxxab", 8), 0);
    EXPECT_EQ(PosFrom("ab", "xx", 9), 0);
    // An entry need not equal the whole text: 5102 matches through the entry 5.
    EXPECT_TRUE(TextMatchesPipeList("5102", "|5|6|"));
    EXPECT_FALSE(TextMatchesPipeList("7102", "|5|6|"));
    // An empty text does not match the empty entry between two pipes.
    EXPECT_FALSE(TextMatchesPipeList("", "||"));
    EXPECT_EQ(IfThenText(true, "a", "b"), "a");
    EXPECT_EQ(IfThenText(false, "a", "b"), "b");
    EXPECT_TRUE(IsNumeric("0123"));
    EXPECT_FALSE(IsNumeric(""));
    EXPECT_FALSE(IsNumeric("12a"));
    EXPECT_FALSE(IsNumeric("-1"));
    // The number is filled with zeros to nine digits before the dots go in.
    EXPECT_EQ(FormatDocumentNumber("123"), "000.000.123");
    EXPECT_EQ(FormatDocumentNumber("123456789"), "123.456.789");
    EXPECT_TRUE(IsXmlSigned("<NFe><Signature xmlns=\"x\"/></NFe>"));
    EXPECT_TRUE(IsXmlSigned("<ds:signature/>") == false);
    EXPECT_FALSE(IsXmlSigned("<NFe/>"));
    // a tag that markup hides is no signature; a visible one after it is
    EXPECT_FALSE(IsXmlSigned("<NFe><!-- <Signature/> --></NFe>"));
    EXPECT_FALSE(IsXmlSigned("<NFe><x><![CDATA[<Signature>]]></x><?p <signature?></NFe>"));
    EXPECT_TRUE(IsXmlSigned("<NFe><!--<Signature/>--><Signature xmlns=\"x\"/></NFe>"));
}

// The result has three values: 1 for a listed code, 0 for an unlisted one whose check digit is
// right, -1 for the rest. The digits here agree with weights 4, 3, 2 modulo 11: 1058 gives 4 + 0 +
// 10 = 14, remainder 3, and 11 - 3 = 8.
TEST(FieldValidators, CountryCodes) {
    EXPECT_EQ(IsValidCountryCode(1058), 1);  // Brazil
    EXPECT_EQ(IsValidCountryCode(132), 1);   // zero-filled to 0132
    EXPECT_EQ(IsValidCountryCode(7560), 1);
    EXPECT_EQ(IsValidCountryCode(19), 0);    // unlisted, right check digit
    EXPECT_EQ(IsValidCountryCode(18), -1);   // unlisted, wrong check digit
    EXPECT_EQ(IsValidCountryCode(1059), -1);
    EXPECT_EQ(IsValidCountryCode(-5), -1);
    EXPECT_EQ(IsValidCountryCode(12345), -1);
}

// The built-in list is the layout's own table of country codes.
TEST(FieldValidators, CountryListIsTheLayoutTable) {
    const std::string xsd = test::ReadFile(test::SchemaFile("nfe/tiposBasico_v1.03.xsd"));
    const auto begin = xsd.find("name=\"Tpais\"");
    ASSERT_NE(begin, std::string::npos);
    // The end of the type bounds the loop, so values of later types are not taken for countries.
    const auto end = xsd.find("</xs:simpleType>", begin);
    int listed = 0;
    for (auto pos = xsd.find("value=\"", begin); pos < end; pos = xsd.find("value=\"", pos + 1)) {
        // The 7 skips the attribute name, the equals sign and the opening quote.
        const std::string code = xsd.substr(pos + 7, xsd.find('"', pos + 7) - pos - 7);
        if (code.size() != 4) continue;
        EXPECT_EQ(IsValidCountryCode(std::stoi(code)), 1) << code;
        ++listed;
    }
    // Without a minimum count, a search that matched nothing would pass unnoticed.
    EXPECT_GT(listed, 200);
}

TEST(FieldValidators, MunicipalityCodes) {
    struct Case {
        int code;
        bool valid;
    };
    // The last digit follows weights 1 and 2 in turn, adding the digits of two-digit products:
    // 355030 gives 3 + 1 + 5 + 0 + 3 + 0 = 12, so 8 completes 20. By that sum 2201919 and 5203962
    // would end in 1 and 3, yet they are accepted as they stand, as is 9999999.
    const Case cases[] = {
        {9999999, true},  {3550308, true},  {3550309, false}, {5300108, true},   {4314902, true},
        {2201919, true},  {2201918, false}, {5203962, true},  {5203961, false},  {3300000, false},
        {9950308, false}, {355030, false},  {0, false},       {35503080, false}, {-3550308, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidMunicipalityCode(c.code), c.valid) << c.code;
}

TEST(FieldValidators, OtherFields) {
    EXPECT_TRUE(IsValidYearMonth("2403"));
    EXPECT_TRUE(IsValidYearMonth("0012"));
    EXPECT_FALSE(IsValidYearMonth("2413"));
    EXPECT_FALSE(IsValidYearMonth("2400"));
    EXPECT_FALSE(IsValidYearMonth("240"));

    // The last two digits are the item and those before them its group: 109 is accepted in group
    // 1, while 110 is past it.
    for (int item : {101, 109, 1401, 1725, 3901, 4001}) EXPECT_TRUE(IsValidServiceListItem(item)) << item;
    for (int item : {0, 100, 110, 301, 714, 1214, 4002, 4101}) EXPECT_FALSE(IsValidServiceListItem(item)) << item;

    EXPECT_TRUE(IsValidReferencedModel(1, 3.10));
    EXPECT_FALSE(IsValidReferencedModel(2, 3.10));
    EXPECT_TRUE(IsValidReferencedModel(2, 4.00));
    EXPECT_FALSE(IsValidReferencedModel(4, 4.00));

    EXPECT_TRUE(IsValidCnpj("11.222.333/0001-81"));
    EXPECT_FALSE(IsValidCnpj("11.222.333/0001-82"));
    EXPECT_TRUE(IsValidCpf("123.456.789-09"));
    // Eleven equal digits satisfy the check-digit arithmetic, so they need a refusal of their own.
    EXPECT_FALSE(IsValidCpf("11111111111"));
    EXPECT_TRUE(IsValidCnpjOrCpf("12345678909"));
    EXPECT_TRUE(IsValidCnpjOrCpf("11222333000181"));
    EXPECT_FALSE(IsValidCnpjOrCpf("1122233300018"));
    EXPECT_TRUE(IsValidStateRegistration("110.042.490.114", "SP"));
    EXPECT_FALSE(IsValidStateRegistration("110.042.490.115", "SP"));

    // Weights 9 down to 2 give 18 + 6 = 24, remainder 2 by 11, and 11 - 2 = 9 is the ninth digit.
    EXPECT_TRUE(IsValidSuframa("200100009"));
    EXPECT_TRUE(IsValidSuframa("20.0100.009-77"));  // digits after the ninth are not examined
    EXPECT_FALSE(IsValidSuframa("200100008"));
    EXPECT_FALSE(IsValidSuframa("20010000"));

    // Empty and all-zero numbers pass as not filled in. Otherwise the first two digits are a year:
    // for 2024, the cases accept 23, 24 and 25 and refuse 22. A sequence of 000 at the end is
    // refused.
    EXPECT_TRUE(IsValidExportRegistration("", 2024));
    EXPECT_TRUE(IsValidExportRegistration("000000000000", 2024));
    EXPECT_TRUE(IsValidExportRegistration("241234567001", 2024));
    EXPECT_TRUE(IsValidExportRegistration("231234567001", 2024));
    EXPECT_TRUE(IsValidExportRegistration("251234567999", 2024));
    EXPECT_FALSE(IsValidExportRegistration("221234567001", 2024));
    EXPECT_FALSE(IsValidExportRegistration("241234567000", 2024));
    EXPECT_FALSE(IsValidExportRegistration("24123456700", 2024));
    EXPECT_FALSE(IsValidExportRegistration("24123456700a", 2024));

    EXPECT_TRUE(IsValidDrawback("240000013", 2024));
    EXPECT_TRUE(IsValidDrawback("20240000013", 2024));  // eleven digits: the last nine count
    // A year of 24 still holds in 2026 and has lapsed in 2027.
    EXPECT_TRUE(IsValidDrawback("240000013", 2026));
    EXPECT_FALSE(IsValidDrawback("240000013", 2027));
    EXPECT_FALSE(IsValidDrawback("240000014", 2024));
    EXPECT_FALSE(IsValidDrawback("", 2024));
    EXPECT_FALSE(IsValidDrawback("2400000130", 2024));

    // The last two digits are separate check digits; the next two cases spoil one at a time.
    EXPECT_TRUE(IsValidRecopi("12345678901234567837"));
    EXPECT_FALSE(IsValidRecopi("12345678901234567838"));
    EXPECT_FALSE(IsValidRecopi("12345678901234567847"));
    EXPECT_FALSE(IsValidRecopi("1234567890123456783"));

    EXPECT_TRUE(IsValidNve("AB1234"));
    EXPECT_TRUE(IsValidNve("zz0000"));
    for (const char* nve : {"A11234", "AB123", "AB12345", "ABC123", "", "ÁB1234"}) EXPECT_FALSE(IsValidNve(nve)) << nve;
}
