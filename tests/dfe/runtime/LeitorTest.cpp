/*
 * Checks TLeitor, a reader that takes groups, typed fields and attributes out of XML by searching
 * its text. A test either sets the group text directly or loads a whole document and narrows it
 * with ExtractGroup, whose result becomes the group that ReadField reads next. ReadField turns the
 * content into a TLeitorValue by type code, and the value's As... methods convert it further or
 * throw. Most tests run a table of inputs with their expected results; the attribute reads are
 * also compared with what libxml2 finds in the same text. The later tests make sure that markup
 * inside comments, processing instructions and CDATA is never taken for real elements.
 */
#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "dfe/runtime/HiddenMarkup.h"
#include "dfe/runtime/Leitor.h"
#include "dfe/runtime/LibXml2.h"
#include "platform/file/ReplacingFile.h"
#include "support/TempDir.h"

using namespace qk;
using TC = TipoCampo;

namespace {

// Fills the current group directly, so a field can be read without loading a document and
// extracting a group first.
TLeitor WithGroup(const std::string& text) {
    TLeitor l;
    l.setGrupo(text);
    return l;
}

// With the time left out the result is midnight, which is what the date-only type codes are
// expected to give.
DateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0) { return DateTime::FromDateTime(y, m, d, h, n, s); }

}  // namespace

// A missing element is not an error: it reads as empty text, zero or an empty date. Content that
// is present but malformed is another matter, and the later tests expect it to throw for integers
// and dates.
TEST(LeitorReadField, AbsentElementsReadAsTheEmptyValueOfTheirKind) {
    TLeitor l = WithGroup("<prod><cProd>1</cProd></prod>");
    for (TC t : {TC::Texto, TC::Digitos}) EXPECT_EQ(l.ReadField(t, "xProd").AsString(), "");
    EXPECT_EQ(l.ReadField(TC::Inteiro, "nItem").AsInteger(), 0);
    EXPECT_EQ(l.ReadField(TC::Inteiro64, "nItem").AsInt64(), 0);
    for (TC t : {TC::Data, TC::DataHora, TC::Hora, TC::DataCompacta, TC::HoraCompacta, TC::DataBrasil,
                 TC::DataHoraCompacta})
        EXPECT_TRUE(l.ReadField(t, "dEmi").AsDateTime().IsEmpty()) << static_cast<int>(t);
    // Type codes 5 to 12 are the decimal ones; going through them by number checks that float and
    // money both read as zero under each.
    for (int code = 5; code <= 12; ++code) {
        EXPECT_EQ(l.ReadField(static_cast<TC>(code), "vProd").AsFloat(), 0.0) << code;
        EXPECT_TRUE(l.ReadField(static_cast<TC>(code), "vProd").AsMoney().IsZero()) << code;
    }
}

TEST(LeitorReadField, TagCaseIsIgnoredAndContentKeepsItsOwn) {
    TLeitor l = WithGroup("<prod><vProd>10.50</vProd><XPROD>Caneta Azul</XPROD></prod>");
    EXPECT_EQ(l.ReadField(TC::Dec2, "vProd").AsFloat(), 10.5);
    EXPECT_EQ(l.ReadField(TC::Texto, "xProd").AsString(), "Caneta Azul");
    // Blanks around the requested tag name are ignored, as its case is.
    EXPECT_EQ(l.ReadField(TC::Digitos, " xprod ").AsString(), "Caneta Azul");
    l.setGrupo("<prod><VPROD>10,50</VPROD></prod>");
    // The comma serves as decimal mark here, and 10,50 equals 10,5 because the amounts are
    // compared, not the texts.
    EXPECT_EQ(l.ReadField(TC::Dec2, "vProd").AsMoney(), Money::Parse("10,5"));
}

// The third argument of ReadField names a stop tag: an element that starts after it is not found.
// This keeps a read from straying into a later part of the group that uses the same tag name.
TEST(LeitorReadField, ContentBoundaries) {
    struct Case {
        const char* group;
        const char* tag;
        const char* stop;
        const char* expected;
    };
    // Outer blanks and line breaks are trimmed from the content. A self-closing element and one
    // without an end tag both read as empty, and the first match in text order wins at whatever
    // depth it stands.
    const Case cases[] = {
        {"<a><b x=\"1\">valor</b></a>", "b", "", "valor"},               // start tag with attributes
        {"<a><b>\r\n   valor \r\n</b></a>", "b", "", "valor"},             // pretty-printed content
        {"<a><b/><c>1</c></a>", "b", "", ""},                             // self-closing
        {"<a><b>sem fim<c>1</c></a>", "b", "", ""},                       // no end tag
        {"<a><b>1</b><b>2</b></a>", "b", "", "1"},                        // first wins
        {"<a><x><b>dentro</b></x><b>fora</b></a>", "b", "", "dentro"},    // even when nested
        {"<a><c>1</c><stop>2</stop><b>depois</b></a>", "b", "stop", ""},  // after the stop tag
        {"<a><b>antes</b><stop>2</stop></a>", "b", "stop", "antes"},
        {"<a><b>sem parada</b></a>", "b", "stop", "sem parada"},          // absent stop: no effect
        {"<a><stop/><stop>2</stop><b y='1'>depois</b></a>", "b", "stop", ""},
        {"<a><b y='1'>antes</b><stop>2</stop></a>", "b", "stop", "antes"},
        {"<a><bb>x</bb><b>y</b></a>", "b", "", "y"},                      // names are whole
    };
    for (const Case& c : cases) {
        TLeitor l = WithGroup(c.group);
        EXPECT_EQ(l.ReadField(TC::Texto, c.tag, c.stop).AsString(), c.expected) << c.group;
    }
}

TEST(LeitorReadField, TextsDecodeEntitiesOnlyUnderCodeZero) {
    TLeitor l = WithGroup("<a><x>A &amp; B &lt;C&gt;</x><q><![CDATA[https://q?p=1|2]]></q></a>");
    EXPECT_EQ(l.ReadField(TC::Texto, "x").AsString(), "A & B <C>");
    // The other text code hands the content back as written, so "&amp;" stays five characters
    // long.
    EXPECT_EQ(l.ReadField(TC::Digitos, "x").AsString(), "A &amp; B &lt;C&gt;");
    EXPECT_EQ(l.ReadField(TC::Texto, "q").AsString(), "https://q?p=1|2");
}

TEST(LeitorReadField, IntegersKeepTheirSign) {
    struct Case {
        const char* content;
        int32_t i32;
        int64_t i64;
    };
    // An empty element counts as 0, and a plus sign or outer blanks are accepted. 2147483647 is
    // the largest value that 32 bits can hold.
    const Case cases[] = {
        {"-15", -15, -15}, {"15", 15, 15}, {"+7", 7, 7}, {"", 0, 0}, {" 42 ", 42, 42},
        {"999999999", 999999999, 999999999},  // the largest nNF
        {"2147483647", 2147483647, 2147483647},
    };
    for (const Case& c : cases) {
        TLeitor l = WithGroup(std::string("<a><n>") + c.content + "</n></a>");
        EXPECT_EQ(l.ReadField(TC::Inteiro, "n").AsInteger(), c.i32) << c.content;
        EXPECT_EQ(l.ReadField(TC::Inteiro64, "n").AsInt64(), c.i64) << c.content;
    }
    // 3000000000 fits in 64 bits but not in 32, so the same content reads under one code and
    // throws under the other.
    TLeitor l = WithGroup("<a><n>3000000000</n></a>");
    EXPECT_EQ(l.ReadField(TC::Inteiro64, "n").AsInt64(), 3000000000LL);
    EXPECT_THROW(l.ReadField(TC::Inteiro, "n"), std::invalid_argument);  // beyond 32 bits
}

// Nothing is salvaged from a partly numeric text: "abc100" does not become 100, nor "1.000" become
// 1 or 1000. Silent acceptance would put a wrong number into the caller's data.
TEST(LeitorReadField, IntegersWithAnythingButDigitsRaiseTheConversionError) {
    // Numbers too long for 64 bits must throw and not wrap around. The largest signed value,
    // 9223372036854775807, has 19 digits, against 20 in the last literal of the list and 400 here.
    const std::string longNumber(400, '7');
    const std::string cases[] = {"abc100", "10-0", "1 0 0", "1.000", "abc", "-", "- 1 234",
                                 "2147483648x", "1e3", "0x10", "99999999999999999999", longNumber};
    for (const std::string& c : cases) {
        TLeitor l = WithGroup("<a><n>" + c + "</n></a>");
        EXPECT_THROW(l.ReadField(TC::Inteiro, "n"), std::invalid_argument) << c;
        EXPECT_THROW(l.ReadField(TC::Inteiro64, "n"), std::invalid_argument) << c;
    }
    TLeitor l = WithGroup("<a><n>2147483648</n></a>");
    // EXPECT_THROW looks only at the exception type, so the exception is caught by hand to compare
    // its text, which must quote the content that failed.
    try {
        l.ReadField(TC::Inteiro, "n");
        FAIL() << "a number beyond 32 bits read";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "'2147483648' não é um valor inteiro válido");
    }
}

// Each type code has its own layout. DataHora is the widest: it takes the year-first form with or
// without seconds and the day-first form with a blank, a "T" or nothing between date and time.
TEST(LeitorReadField, DatesAndTimesByTypeCode) {
    struct Case {
        TC type;
        const char* content;
        DateTime expected;
    };
    // The zone offset is dropped, not applied: 10:20:30-03:00 stays 10:20:30. Values that carry
    // only a time fall on 1899-12-30, day zero of this date type.
    const Case cases[] = {
        {TC::Data, "2024-03-05", At(2024, 3, 5)},
        {TC::DataHora, "2024-03-05T10:20:30-03:00", At(2024, 3, 5, 10, 20, 30)},
        {TC::DataHora, "2024-03-05T10:20:30", At(2024, 3, 5, 10, 20, 30)},
        {TC::DataHora, "2024-03-05T10:20", At(2024, 3, 5, 10, 20, 0)},
        {TC::DataHora, "05/03/2024 10:20:30", At(2024, 3, 5, 10, 20, 30)},
        {TC::DataHora, "05/03/2024T10:20:30", At(2024, 3, 5, 10, 20, 30)},
        {TC::DataHora, "05/03/202410:20:30", At(2024, 3, 5, 10, 20, 30)},
        {TC::Hora, "10:20:30", At(1899, 12, 30, 10, 20, 30)},
        {TC::DataCompacta, "20240305", At(2024, 3, 5)},
        {TC::HoraCompacta, "102030", At(1899, 12, 30, 10, 20, 30)},
        {TC::DataBrasil, "05/03/2024", At(2024, 3, 5)},
        {TC::DataHoraCompacta, "20240305102030", At(2024, 3, 5, 10, 20, 30)},
    };
    for (const Case& c : cases) {
        TLeitor l = WithGroup(std::string("<a><d>") + c.content + "</d></a>");
        EXPECT_EQ(l.ReadField(c.type, "d").AsDateTime(), c.expected) << c.content;
    }
}

TEST(LeitorReadField, MalformedDatesRaiseTheConversionError) {
    // These fail for different reasons: 30 February does not exist, "xx" is no number, DataHora
    // needs a time, hour 25 is out of range, and the last two do not follow the layout of their
    // code.
    const std::pair<TC, const char*> cases[] = {
        {TC::Data, "2024-02-30"}, {TC::Data, "20xx-01-01"}, {TC::DataHora, "2024-03-05"},
        {TC::DataHora, "2024-03-05T25:00:00"}, {TC::Hora, "1020"}, {TC::DataBrasil, "5/3/24"},
    };
    for (const auto& [type, content] : cases) {
        TLeitor l = WithGroup(std::string("<a><d>") + content + "</d></a>");
        EXPECT_THROW(l.ReadField(type, "d"), std::invalid_argument) << content;
    }
}

TEST(LeitorReadField, DecimalsTakeEitherMarkAndLeadingSeparatorsAsThousands) {
    // The last mark in the text is the decimal one and those before it are thousands separators,
    // so "1.234,56" and "1,234.56" are the same number. A single mark is therefore decimal:
    // "1.234" is a little over one, not 1234. Unlike integers, text that is no number reads as 0
    // and does not throw.
    const std::pair<const char*, double> cases[] = {
        {"1.234,56", 1234.56}, {"1,234.56", 1234.56}, {"1234.56", 1234.56}, {"1234,56", 1234.56},
        {"1.000.000,5", 1000000.5}, {"-0,5", -0.5}, {"1.234", 1.234}, {"abc", 0}, {"", 0},
        {"12.3456789012", 12.3456789012},
    };
    for (const auto& [content, expected] : cases) {
        TLeitor l = WithGroup(std::string("<a><v>") + content + "</v></a>");
        EXPECT_DOUBLE_EQ(l.ReadField(TC::Dec2, "v").AsFloat(), expected) << content;
    }
    // The second argument is what comes back when the text is not a number; ReadField shows 0 in
    // that case.
    EXPECT_EQ(TLeitor::TextToFloat("x", -1), -1);
    EXPECT_EQ(TLeitor::TextToFloat("4.00", -1), 4.0);
}

TEST(LeitorReadField, ImpliedDecimalPlacesByTypeCode) {
    TLeitor l;
    // With this flag set the content is bare digits, and the type code says how many of them are
    // decimals: "12345" under Dec2 is 12345 / 100 = 123.45, and "5" under Dec10 is 5e-10. The flag
    // belongs to the reader and stays set while setGrupo changes the text.
    l.FloatIsIntString = true;
    const std::tuple<TC, const char*, double> cases[] = {
        {TC::Dec2, "12345", 123.45}, {TC::Dec2, "5", 0.05},     {TC::Dec3, "1500", 1.5},
        {TC::Dec4, "10000", 1.0},    {TC::Dec10, "5", 5e-10},   {TC::Dec8, "123456789", 1.23456789},
    };
    for (const auto& [type, content, expected] : cases) {
        l.setGrupo(std::string("<a><v>") + content + "</v></a>");
        EXPECT_DOUBLE_EQ(l.ReadField(type, "v").AsFloat(), expected) << content;
    }
}

TEST(LeitorReadField, CodesWithoutConversionRaiseWithTheTagAndContent) {
    TLeitor l = WithGroup("<a><flag> true </flag></a>");
    // These numbers have no conversion in ReadField, so the cast produces type codes it must
    // refuse even though the element is there.
    for (int code : {18, 19, 20, 22, 99}) {
        try {
            l.ReadField(static_cast<TC>(code), " flag ");
            FAIL() << code;
        } catch (const std::runtime_error& e) {
            // The message shows the tag trimmed and in capitals and the content trimmed: " flag "
            // becomes FLAG, and " true " becomes true.
            EXPECT_STREQ(e.what(), "Tag <FLAG> com conteúdo inválido. true");
        }
    }
}

// A value remembers the kind it was read as. Numbers convert among themselves, with 1.5 cut down
// to 1 as an integer, but text never turns into a number or a date, nor a number into text. Such a
// request is a logic_error, a mistake in the calling code, while bad content raises
// invalid_argument.
TEST(LeitorReadField, ValuesRefuseKindsTheyDoNotHold) {
    TLeitor l = WithGroup("<a><n>5</n><v>1.5</v></a>");
    EXPECT_THROW(l.ReadField(TC::Inteiro, "n").AsString(), std::logic_error);
    EXPECT_THROW(l.ReadField(TC::Texto, "n").AsInteger(), std::logic_error);
    EXPECT_THROW(l.ReadField(TC::Texto, "n").AsDateTime(), std::logic_error);
    EXPECT_EQ(l.ReadField(TC::Inteiro, "n").AsMoney(), Money::FromInt(5));
    EXPECT_EQ(l.ReadField(TC::Dec2, "v").AsInteger(), 1);
}

TEST(LeitorReadField, NumbersBeyondTheIntegerAskedForRaiseTheConversionError) {
    // 6632017183 lies beyond 2147483647 but well inside 64 bits; the thirty nines of the last
    // element do not fit in 64 bits either.
    TLeitor l = WithGroup("<a><d>6632017183</d><n>-6632017183</n><h>999999999999999999999999999999</h></a>");
    EXPECT_EQ(l.ReadField(TC::Dec2, "d").AsInt64(), 6632017183LL);
    EXPECT_EQ(l.ReadField(TC::Inteiro64, "n").AsInt64(), -6632017183LL);
    // The reads themselves succeed; only the later request for a 32-bit integer throws, so the
    // values can be built here outside the try block.
    const std::pair<TLeitorValue, const char*> cases[] = {
        {l.ReadField(TC::Dec2, "d"), "'6632017183' não é um valor inteiro válido"},
        {l.ReadField(TC::Inteiro64, "n"), "'-6632017183' não é um valor inteiro válido"},
    };
    for (const auto& [value, message] : cases) {
        try {
            value.AsInteger();
            ADD_FAILURE() << message;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
    EXPECT_THROW(l.ReadField(TC::Dec2, "h").AsInt64(), std::invalid_argument);
}

// ExtractGroup searches the text of the level above the one given, with level 0 being the whole
// document. What it finds is stored at its own level and also becomes the current group.
TEST(LeitorExtractGroup, OccurrencesOfSiblingGroups) {
    TLeitor l;
    l.setArquivo("<NFe><infNFe versao=\"4.00\" Id=\"NFe1\"><ide><idDest>1</idDest></ide>"
                 "<det nItem=\"1\"><x>a</x></det><det nItem=\"2\"><x>b</x></det><det nItem=\"3\"><x>c</x></det>"
                 "</infNFe></NFe>");
    EXPECT_EQ(l.ExtractGroup(1, "infNFe").substr(0, 40), "<infNFe versao=\"4.00\" Id=\"NFe1\"><ide><id");
    // Level 2 searches the infNFe stored at level 1 by the call before, so the calls must go from
    // the outer level inwards.
    EXPECT_EQ(l.ExtractGroup(2, "ide"), "<ide><idDest>1</idDest></ide>");
    EXPECT_EQ(l.ExtractGroup(2, "idD"), "");  // a name is matched whole
    EXPECT_EQ(l.Levels(2), "<ide><idDest>1</idDest></ide>");

    // The fourth argument picks the occurrence, counted from 1 within the level above.
    EXPECT_EQ(l.ExtractGroup(2, "det", "", 3), "<det nItem=\"3\"><x>c</x></det>");
    EXPECT_EQ(l.Grupo(), l.Levels(2));
    // A miss empties the current group but not the stored level, so a caller that loops until
    // nothing is found must test the returned text and not Levels.
    EXPECT_EQ(l.ExtractGroup(2, "det", "", 4), "");
    EXPECT_EQ(l.Grupo(), "");
    EXPECT_EQ(l.Levels(2), "<det nItem=\"3\"><x>c</x></det>");  // kept
    // Only a start tag before the first end tag still ahead opens a group.
    EXPECT_EQ(l.ExtractGroup(2, "det nItem=\"2\"", "det"), "");
    // The second occurrence moves past the first </det>; the start tag with nItem="2" then stands
    // before the next end tag, and the group opens.
    EXPECT_EQ(l.ExtractGroup(2, "det nItem=\"2\"", "det", 2), "<det nItem=\"2\"><x>b</x></det>");

    // Walking the list forwards, backwards and again gives the same groups.
    for (int round = 0; round < 2; ++round)
        for (int k : {1, 2, 3, 2, 1, 3}) {
            // Builds the expected group from its number: for k = 2, '0' + 2 gives nItem "2" and
            // 'a' + 1 gives the content "b".
            const std::string expected = std::string("<det nItem=\"") + char('0' + k) + "\"><x>" + char('a' + k - 1) +
                                         "</x></det>";
            EXPECT_EQ(l.ExtractGroup(2, "det", "", k), expected) << k;
        }
    // The last step of the walk took occurrence 3, so that group is the current one and its x
    // holds "c".
    EXPECT_EQ(l.ReadField(TC::Texto, "x").AsString(), "c");
}

TEST(LeitorExtractGroup, LevelsNestAndDeeperLevelsKeepTheirText) {
    TLeitor l;
    l.setArquivo("<r><g><a><b>1</b></a></g><g><a><b>2</b></a></g></r>");
    l.ExtractGroup(1, "g");
    l.ExtractGroup(2, "a");
    EXPECT_EQ(l.ExtractGroup(3, "b"), "<b>1</b>");
    // Only level 1 moves to the second g; levels 2 and 3 still hold text taken from the first.
    l.ExtractGroup(1, "g", "", 2);
    EXPECT_EQ(l.Levels(3), "<b>1</b>");  // until extracted again
    // Level 2 has to be extracted again before level 3, or b would be searched for in the old a.
    l.ExtractGroup(2, "a");
    EXPECT_EQ(l.ExtractGroup(3, "b"), "<b>2</b>");
    // A new text at a level starts list walks beneath it afresh.
    l.setArquivo("<r><g><a><b>9</b></a></g></r>");
    EXPECT_EQ(l.ExtractGroup(1, "g"), "<g><a><b>9</b></a></g>");
    EXPECT_EQ(l.Levels(0), l.Arquivo());
    // A level out of range throws, both when extracting and when reading a stored level.
    EXPECT_THROW(l.ExtractGroup(11, "g"), std::out_of_range);
    EXPECT_THROW(l.Levels(11), std::out_of_range);
}

TEST(LeitorExtractGroup, OddShapes) {
    struct Case {
        const char* text;
        const char* start;
        int occurrence;
        const char* expected;
    };
    // A longer name that begins the same way does not match: gx is passed over for g, and
    // </ICMS00> does not close ICMS. An occurrence of 0 is treated as the first.
    const Case cases[] = {
        {"<r><g>sem fim</r>", "g", 1, ""},                                   // no end tag
        {"<r><g>1</g>\r\n  </r>", "g", 1, "<g>1</g>"},
        {"<r><gx>1</gx><g>2</g></r>", "g", 1, "<g>2</g>"},
        {"<r><g a='1'>x</g></r>", "g", 1, "<g a='1'>x</g>"},
        {"<r><ICMS><ICMS00><CST>00</CST></ICMS00></ICMS></r>", "ICMS", 1,
         "<ICMS><ICMS00><CST>00</CST></ICMS00></ICMS>"},
        // A same-named group inside another is cut at the inner end tag.
        {"<r><ICMS><ICMS><CST>41</CST></ICMS></ICMS></r>", "ICMS", 1, "<ICMS><ICMS><CST>41</CST></ICMS>"},
        {"<r><g>1</g></r>", "g", 0, "<g>1</g>"},
    };
    for (const Case& c : cases) {
        TLeitor l;
        l.setArquivo(c.text);
        EXPECT_EQ(l.ExtractGroup(1, c.start, "", c.occurrence), c.expected) << c.text;
    }
}

TEST(LeitorReadAttribute, QuotesTagsAndEntities) {
    struct Case {
        const char* group;
        const char* attribute;
        const char* tag;
        const char* expected;
    };
    // Several texts are bare start tags on purpose, since the attribute is read without needing
    // the element to be closed. The name may end in "=" or carry the element name before it, as in
    // "Reference URI=". An empty tag takes the first start tag that has the attribute, so versao
    // gives 1.00 from nfeProc, not 4.00 from infNFe. An unclosed quote or a blank name gives an
    // empty result.
    const Case cases[] = {
        {"<infNFe versao=\"4.00\" Id=\"NFe35\">", "versao", "infNFe", "4.00"},
        {"<infNFe versao='4.00' Id='NFe35'>", "versao", "infNFe", "4.00"},
        {"<infNFe versao = \"4.00\">", "versao", "infNFe", "4.00"},
        {"<infNFe Id=\"NFe35\">", "versao", "infNFe", ""},
        {"<nfeProc versao=\"1.00\"><NFe><infNFe Id=\"NFe35\" versao=\"4.00\">", "versao=", "infNFe", "4.00"},
        {"<nfeProc versao=\"1.00\"><NFe><infNFe Id=\"NFe35\" versao=\"4.00\">", "versao=", "", "1.00"},
        {"<obsCont xCampo=\"A &amp; B\"><xTexto>x</xTexto></obsCont>", "xCampo", "", "A & B"},
        {"<obsCont xCampo=\"\"><xTexto>x</xTexto></obsCont>", "xCampo", "", ""},
        {"<obsCont xCampo=\"sem fim>", "xCampo", "", ""},
        {"<a b=\"1\">", "  ", "", ""},
        {"<Reference URI=\"#NFe35\">", "Reference URI=", "", "#NFe35"},
    };
    for (const Case& c : cases) {
        TLeitor l = WithGroup(c.group);
        EXPECT_EQ(l.ReadAttribute(c.attribute, c.tag), c.expected) << c.group;
    }
}

namespace {

// What libxml2 reads of the attribute: on the first element named `tag`, or
// the first in document order that carries it when `tag` is empty; nothing
// when the text is not XML.
std::optional<std::string> Libxml2Attribute(const std::string& text, const char* tag, const char* attribute) {
    xml::DocPtr doc = xml::ParseSafe(text);
    if (!doc) return std::nullopt;
    // Held in a std::function so that the lambda can call itself by name. A node is tested before
    // its children and the children before the next sibling, which is document order.
    std::function<xmlNode*(xmlNode*)> carrying = [&](xmlNode* n) -> xmlNode* {
        for (; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE) continue;
            if (xmlHasProp(n, BAD_CAST attribute)) return n;
            if (xmlNode* below = carrying(n->children)) return below;
        }
        return nullptr;
    };
    xmlNode* root = xmlDocGetRootElement(doc.get());
    xmlNode* element = *tag ? xml::FindElement(root, tag) : carrying(root);
    // Text that parses but lacks the element or the attribute gives an empty string, not nullopt,
    // matching what ReadAttribute returns for a missing attribute.
    if (!element) return std::string();
    // xmlGetProp returns a newly allocated copy with entities already decoded, or null when the
    // attribute is missing. The copy belongs to the caller, so it is moved into a std::string
    // before xmlFree releases it.
    xmlChar* value = xmlGetProp(element, BAD_CAST attribute);
    if (!value) return std::string();
    std::string out(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return out;
}

}  // namespace

// An attribute is read from its own start tag by its name, as libxml2 reads
// the same text: blanks around "=", either quote, markup characters inside a
// value, names that end in the one sought, children's attributes.
TEST(LeitorReadAttribute, ReadsTheStartTagAsLibxml2Does) {
    struct Case {
        std::string xml;
        const char* tag;
        const char* attribute;
    };
    // It carries an Id of its own on infProt. Placed after infNFe, it shows whether a read that
    // finds no Id in the right start tag runs on and picks up this one.
    const std::string prot = "<protNFe versao=\"4.00\"><infProt Id=\"ID135240000001234\"><cStat>100</cStat></infProt></protNFe>";
    // Character references may have leading zeros in whatever number:
    // "a&#000000038;b&#0000000060;c" is a&b<c, since 38 is "&" and 60 is "<". Literal white space
    // in a value follows the XML rules, where a tab or a line end becomes a single blank, so "
    // a\tb\r\nc " reads as " a b c ".
    const Case cases[] = {
        {"<nfeProc><NFe><infNFe versao=\"4.00\" Id = \"NFe3524\"><ide/></infNFe></NFe>" + prot + "</nfeProc>",
         "infNFe", "Id"},
        {"<nfeProc><NFe><infNFe versao=\"4.00\" Id\n=\t'NFe3524'><ide/></infNFe></NFe>" + prot + "</nfeProc>",
         "infNFe", "Id"},
        {"<nfeProc><NFe><infNFe versao=\"4.00\"><ide/></infNFe></NFe>" + prot + "</nfeProc>", "infNFe", "Id"},
        {"<infNFe versao=\"4.00\" Id =\"NFe1\"/>", "infNFe", "versao"},
        {"<infNFe xId=\"X9\" Id=\"NFe3\"/>", "infNFe", "Id"},
        {"<infNFe obs='Id=\"Z\"' Id=\"NFe4\"/>", "infNFe", "Id"},
        {"<infNFe obs=\"a > b\" Id=\"NFe5\"/>", "infNFe", "Id"},
        {"<infNFe obs=\"a/>\" Id=\"NFe5\"/>", "infNFe", "Id"},
        {"<infNFe versao=\"4.00\"><det nItem=\"1\" Id=\"D1\"/></infNFe>", "infNFe", "Id"},
        {"<r><infNFeSupl Id=\"S\"/><infNFe Id=\"N\"/></r>", "infNFe", "Id"},
        {"<r><x infNFe=\"1\" Id=\"X\"/><infNFe Id=\"N\"/></r>", "infNFe", "Id"},
        {"<infNFe Id='a\"b'/>", "infNFe", "Id"},
        {"<infNFe Id=\"a'b\"/>", "infNFe", "Id"},
        {"<infNFe Id=\"A&amp;B&#x41;&#65;&lt;\"/>", "infNFe", "Id"},
        {"<infNFe Id=\"&#x0000000041;&#0000000066;\"/>", "infNFe", "Id"},
        // twelve characters long, the ";" the last of them, and any count of zeros about it
        {"<infNFe Id=\"&#000000065;&#x00000042;&#000000233;&#00000067;\"/>", "infNFe", "Id"},
        {"<infNFe Id=\"&#0000000000000000000000065;&#x0000000000000000000000000000e9;\"/>", "infNFe", "Id"},
        {"<infNFe Id=\"a&#000000038;b&#0000000060;c\"/>", "infNFe", "Id"},
        {"<infNFe Id=\" a\tb\r\nc \"/>", "infNFe", "Id"},
        {"<infNFe Id=\"\"/>", "infNFe", "Id"},
        {"<r><!-- <infNFe Id=\"F\"> --><infNFe Id=\"T\"/></r>", "infNFe", "Id"},
        {"<r><![CDATA[<infNFe Id=\"F\">]]><?pi <infNFe Id=\"G\">?><infNFe Id=\"T\"/></r>", "infNFe", "Id"},
        {"<r xmlns:n=\"urn:x\"><n:infNFe Id=\"P\"/></r>", "infNFe", "Id"},
        {"<a><b x=\"1\"/><c x=\"2\"/></a>", "", "x"},
        {"<a y=\"0\"><b xy=\"9\" x=\"1\"/></a>", "", "x"},
        {"<a><b>x=\"1\"</b></a>", "", "x"},
        {"<Signature><SignedInfo><Reference URI=\"#NFe1=/2\"/></SignedInfo></Signature>", "Reference", "URI"},
        {"<retDistDFeInt versao = '1.01'><docZip NSU=\"1\"/></retDistDFeInt>", "retDistDFeInt", "versao"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> expected = Libxml2Attribute(c.xml, c.tag, c.attribute);
        // Asks only whether the text could be parsed; an empty expected value passes. It guards
        // the table against a mistyped row that would compare nothing useful.
        ASSERT_TRUE(expected) << "not XML: " << c.xml;
        TLeitor l = WithGroup(c.xml);
        EXPECT_EQ(l.ReadAttribute(c.attribute, c.tag), *expected) << c.xml;
        // the same read in the callers' older spelling, the name ending in "="
        EXPECT_EQ(l.ReadAttribute(std::string(c.attribute) + "=", c.tag), *expected) << c.xml;
    }
}

// A CNPJ made only of blanks counts as missing, so the CPF is tried next; with neither present the
// result is empty.
TEST(LeitorReadCNPJCPF, CpfWhenCnpjIsBlank) {
    const std::pair<const char*, const char*> cases[] = {
        {"<emit><CNPJ>12345678000195</CNPJ></emit>", "12345678000195"},
        {"<emit><CNPJ> </CNPJ><CPF>12345678909</CPF></emit>", "12345678909"},
        {"<emit><CPF>12345678909</CPF></emit>", "12345678909"},
        {"<emit><xNome>x</xNome></emit>", ""},
    };
    for (const auto& [group, expected] : cases) {
        TLeitor l = WithGroup(group);
        EXPECT_EQ(l.ReadCNPJCPF(), expected) << group;
    }
    // The argument is a stop tag. The only CNPJ here belongs to autXML, after enderDest, and must
    // not be taken as the number of dest itself.
    TLeitor l = WithGroup("<dest><xNome>x</xNome><enderDest><xLgr>a</xLgr></enderDest><autXML><CNPJ>1</CNPJ></autXML></dest>");
    EXPECT_EQ(l.ReadCNPJCPF("enderDest"), "");
}

TEST(LeitorLoadFromFile, LinesEndInCrLfAndTheByteOrderMarkIsDropped) {
    qk::test::TempDir dir;
    // LF, CRLF and a lone CR all become CRLF, and a last line without an end is given one. An
    // empty file stays empty and gains no line end.
    const std::pair<std::string, std::string> cases[] = {
        {"\xEF\xBB\xBF<a>\n<b>1</b>\n</a>", "<a>\r\n<b>1</b>\r\n</a>\r\n"},
        {"<a>\r\n<b>1</b>\r\n</a>\r\n", "<a>\r\n<b>1</b>\r\n</a>\r\n"},
        {"<a>\r<b>1</b>", "<a>\r\n<b>1</b>\r\n"},
        {"", ""},
    };
    for (const auto& [bytes, expected] : cases) {
        qk::test::WriteFile(dir / "nota.xml", bytes);
        TLeitor l;
        EXPECT_TRUE(l.LoadFromFile(dir / "nota.xml"));
        EXPECT_EQ(l.Arquivo(), expected);
    }
    TLeitor l;
    // A missing file raises an exception; the caller does not get a false result to check.
    EXPECT_THROW(l.LoadFromFile(dir / "ausente.xml"), FileError);
}

TEST(LeitorPositions, LastPos) {
    // Positions count from 1: the last ">" is at index 5, so the answer is 6, which leaves 0 free
    // to mean not found.
    EXPECT_EQ(TLeitor::LastPos(">", "<a><b>"), 6);
    EXPECT_EQ(TLeitor::LastPos(">", "abc"), 0);
}

// The tag index answers as a plain search of the text would, whatever stands
// between the tags; names it cannot index are searched in the text itself.
TEST(LeitorSearch, IndexedAndPlainSearchesAgree) {
    struct Case {
        std::string group;
        const char* tag;
        const char* expected;
    };
    const std::string filler(600, 'x');  // long enough for the skipping search
    // A "<" followed by a blank opens no tag, a line break may stand between the name and ">", and
    // a prefix such as "ds:" is part of the name sought. The long filler rows also ask in capitals
    // for names written in small letters.
    const Case cases[] = {
        {"<a><![CDATA[<b>x</b>]]><b>y</b></a>", "b", "y"},
        {"<a><b\r\n>1</b></a>", "b", "1"},
        {"<a><b/><b>2</b></a>", "b", "2"},
        {"<a>1 < 2<b>3</b></a>", "b", "3"},
        {"<a><!-- <b>c</b> --><b>4</b></a>", "b", "4"},
        {"<a><!-- <ds:b>c</ds:b> --><ds:b>4</ds:b></a>", "ds:b", "4"},
        {"<a><ds:b>5</ds:b></a>", "ds:b", "5"},
        {"<a>" + filler + "<ns:b>6</ns:b>" + filler + "</a>", "NS:B", "6"},
        {"<a>" + filler + "<b>7</b>" + filler + "</a>", "B", "7"},
    };
    for (const Case& c : cases) {
        TLeitor l = WithGroup(c.group);
        EXPECT_EQ(l.ReadField(TC::Texto, c.tag).AsString(), c.expected) << c.group.substr(0, 40);
    }
    TLeitor l;
    l.setArquivo("<r>" + filler + "<g n=\"1\">a</g><g n=\"2\">b</g>" + filler + "<g n=\"3\">c</g></r>");
    // Both the start text with its attribute and the end tag must line up: the third end tag is
    // the one that closes the group with n="3".
    EXPECT_EQ(l.ExtractGroup(1, "g n=\"3\"", "g", 3), "<g n=\"3\">c</g>");
    // Goes back to an earlier occurrence after a later one was read, so the answer must not depend
    // on where the last search ended.
    EXPECT_EQ(l.ExtractGroup(1, "g", "", 2), "<g n=\"2\">b</g>");
    EXPECT_EQ(l.ExtractGroup(1, "g", "", 3), "<g n=\"3\">c</g>");
    l.setArquivo("<r><ns:g>1</ns:g><ns:g>2</ns:g></r>");
    EXPECT_EQ(l.ExtractGroup(1, "ns:g", "", 2), "<ns:g>2</ns:g>");
}

// Markup inside comments, processing instructions and CDATA sections is text:
// an element there must never be read in place of the real one.
TEST(LeitorHiddenMarkup, CommentsInstructionsAndCdataHoldNoElements) {
    struct Case {
        std::string xml;
        const char* group;  // extracted at level 1 before the read
        const char* tag;
        const char* expected;
    };
    const std::string filler(600, ' ');  // long enough for the skipping search
    // Whichever construct opens first decides how the rest is read: comment marks inside CDATA are
    // plain text and stay, while a comment within an element's text is dropped, so "a<!-- b -->c"
    // reads as "ac". End tags follow the same rule, and a hidden </infProt> does not close the
    // group.
    const Case cases[] = {
        {"<infProt><!--<cStat>100</cStat>--><cStat>204</cStat></infProt>", "infProt", "cStat", "204"},
        {"<infProt><?x <cStat>100</cStat>?><cStat>204</cStat></infProt>", "infProt", "cStat", "204"},
        {"<infProt><![CDATA[<cStat>100</cStat>]]><cStat>204</cStat></infProt>", "infProt", "cStat", "204"},
        {"<r><!-- <infProt><cStat>100</cStat></infProt> --><infProt><cStat>204</cStat></infProt></r>", "infProt",
         "cStat", "204"},
        {"<r><infProt><cStat>204</cStat><!-- </infProt> --></infProt></r>", "infProt", "cStat", "204"},
        {"<r>" + filler + "<!-- <ns:g><v>1</v></ns:g> --><ns:g><v>2</v></ns:g>" + filler + "</r>", "ns:g", "v", "2"},
        {"<r><g><v>a<!-- b -->c<?pi d?></v></g></r>", "g", "v", "ac"},
        {"<r><g><v><![CDATA[x<!--y-->z]]></v></g></r>", "g", "v", "x<!--y-->z"},
        // a start tag with attributes: the text is all that follows it
        {"<r><g><v n=\"1\">a<!-- b -->c</v></g></r>", "g", "v", "ac"},
        {"<r><g><v n=\"1\">x <![CDATA[>]]> y</v></g></r>", "g", "v", "x > y"},
        // never closed: all that follows is comment
        {"<r><g><v>1</v></g><!-- <g><v>2</v></g></r>", "g", "v", "1"},
        {"<r><!-- <g><v>2</v></g></r>", "g", "v", ""},
    };
    for (const Case& c : cases) {
        // A row is read in two ways, through ExtractGroup and then from the whole text as the
        // group, since the hidden parts must be passed over on both paths.
        TLeitor l;
        l.setArquivo(c.xml);
        l.ExtractGroup(1, c.group);
        EXPECT_EQ(l.ReadField(TC::Texto, c.tag).AsString(), c.expected) << c.xml;
        // the same read straight from the whole text
        if (*c.expected) {
            l.setGrupo(c.xml);
            EXPECT_EQ(l.ReadField(TC::Texto, c.tag).AsString(), c.expected) << c.xml;
        }
    }
}

TEST(LeitorHiddenMarkup, AVisibleElementPassesOverHiddenTags) {
    struct Case {
        std::string text, expected;
    };
    // The element comes back as it stands in the text, hidden parts included: the </MDFe> inside
    // CDATA neither ends it nor is removed from it. An end tag before the start is ignored, and a
    // self-closing or unclosed element gives an empty result.
    const Case cases[] = {
        {"<r><MDFe>1</MDFe></r>", "<MDFe>1</MDFe>"},
        {"<!-- <MDFe>0</MDFe> --><MDFe>1</MDFe>", "<MDFe>1</MDFe>"},
        {"<MDFe>1<![CDATA[</MDFe>]]>2</MDFe>", "<MDFe>1<![CDATA[</MDFe>]]>2</MDFe>"},
        {"<?x <MDFe>0</MDFe>?><MDFe/>", ""},
        {"<MDFe>sem fim<!-- </MDFe> -->", ""},
        {"</MDFe><MDFe>1</MDFe>", "<MDFe>1</MDFe>"},
    };
    for (const Case& c : cases) EXPECT_EQ(VisibleElement(c.text, "<MDFe", "</MDFe>"), c.expected) << c.text;
}

TEST(LeitorHiddenMarkup, AttributesInCommentsAreNotRead) {
    TLeitor l = WithGroup("<r><!-- <infNFe Id=\"NFe1\"> --><infNFe Id=\"NFe2\" versao=\"4.00\"></infNFe></r>");
    EXPECT_EQ(l.ReadAttribute("Id", "infNFe"), "NFe2");
    // The XML declaration has a version too, but it is no start tag of r, so the answer is 2 and
    // not 1.0.
    l = WithGroup("<?xml version=\"1.0\"?><r version=\"2\"/>");
    EXPECT_EQ(l.ReadAttribute("version", "r"), "2");
}

TEST(LeitorHiddenMarkup, QrCodeInCdataStillReads) {
    // The value holds "<x>" and "&amp;", which would count as a tag and an entity elsewhere.
    // Inside CDATA both are literal, so the text must come back unchanged, with "&amp;" not
    // decoded even under the Texto code.
    const std::string qr = "https://nfce.example/qrcode?p=35240312345678000195650010000000011000000011|2|1|1|ABC<x>&amp;";
    TLeitor l;
    l.setArquivo("<NFe><infNFe/><infNFeSupl><qrCode><![CDATA[" + qr +
                 "]]></qrCode><urlChave>https://nfce.example</urlChave></infNFeSupl></NFe>");
    l.ExtractGroup(1, "infNFeSupl");
    EXPECT_EQ(l.ReadField(TC::Texto, "qrCode").AsString(), qr);
    // The "<x>" in the CDATA is never closed; finding the element after it shows that it did not
    // disturb the search.
    EXPECT_EQ(l.ReadField(TC::Texto, "urlChave").AsString(), "https://nfce.example");
}
