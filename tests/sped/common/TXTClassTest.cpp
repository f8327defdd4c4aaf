// The SPED writer base: field texts, register lines, the buffer and the file.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sped/common/Layout.h"
#include "sped/common/TXTClass.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

namespace qk::sped {
namespace {

using test::TempDir;

// Opens the base class for direct calls and gathers what OnError reports in `errors`, so a test
// can compare the reports as a list. The handler captures `this`: a Writer has to stay where it
// was built, since a copied handler would still fill the first one's list.
struct Writer : TQkTXTClass {
    Writer() {
        Delimitador = "|";
        CurMascara = "#0.00";
        OnError = [this](const std::string& m) { errors.push_back(m); };
    }
    std::vector<std::string> errors;
};

TEST(SpedFields, EachFormatterAsTheFileWantsIt) {
    struct Case {
        const char* name;
        std::function<std::string(Writer&)> write;
        const char* field;
        // A row that leaves this out expects no report at all.
        const char* error = "";  // the check reported, if any
    };
    // Overlong values are treated by content: "ABC" at size 2 is cut to "AB", while the digits
    // "123" stay whole and are reported, because a cut number would be another number. Under the
    // mask "#" the decimals are implied: 1.567 with two places rounds to 1,57 and is written 157.
    // Nullable is judged after that rounding, so 0.001 counts as zero and leaves the field empty.
    // Halves of Money round up here: 10,005 gives 10,01 and 99,995 gives 100,00.
    const Case cases[] = {
        {"empty text", [](Writer& w) { return w.FormatTextField("", 0, false); }, "|"},
        {"text cut to its size", [](Writer& w) { return w.FormatTextField("ABC", 2, false); }, "|AB"},
        {"text filled on the left", [](Writer& w) { return w.FormatTextField("7", 3, false); }, "|007"},
        {"delimiter kept", [](Writer& w) { return w.FormatTextField("A|B", 0, false); }, "|A|B"},
        {"delimiter removed", [](Writer& w) { w.ReplaceDelimitador = true; return w.FormatTextField("A|B", 0, false); },
         "|AB"},
        {"blanks trimmed", [](Writer& w) { w.TrimString = true; return w.FormatTextField("  x \t", 0, false); }, "|x"},
        // sizes count characters, not the bytes of UTF-8
        {"accents count once", [](Writer& w) { return w.FormatTextField("AÇÃO", 3, false); }, "|AÇÃ"},
        {"accents filled to size", [](Writer& w) { return w.FormatTextField("Ç", 3, false); }, "|00Ç"},
        {"a number in a text is never cut", [](Writer& w) { return w.FormatTextField("123", 2, false); }, "|123",
         "o valor 123 tem mais que 2 dígitos"},
        {"integer zero nullable", [](Writer& w) { return w.FormatIntegerField(0, 0, true); }, "|"},
        {"integer zero", [](Writer& w) { return w.FormatIntegerField(0, 0, false); }, "|0"},
        {"integer filled", [](Writer& w) { return w.FormatIntegerField(5, 3, false); }, "|005"},
        {"integer never cut", [](Writer& w) { return w.FormatIntegerField(1234, 2, false); }, "|1234",
         "o valor 1234 tem mais que 2 dígitos"},
        {"decimal", [](Writer& w) { return w.FormatDecimalField(1234.5, 2, false); }, "|1234,50"},
        {"decimal zero nullable", [](Writer& w) { return w.FormatDecimalField(0.0, 2, true); }, "|"},
        {"negative decimal", [](Writer& w) { return w.FormatDecimalField(-0.5, 2, false); }, "|-0,50"},
        {"money decimal", [](Writer& w) { return w.FormatDecimalField(Money::Parse("10,005"), 2, false); }, "|10,01"},
        {"number under the file's mask", [](Writer& w) { return w.FormatNumberField(1234.567, 0, 2, false); },
         "|1234,57"},
        // quantities, unit values and rates keep their places under the file's mask
        {"number of three places", [](Writer& w) { return w.FormatNumberField(1.5, 0, 3, false); }, "|1,500"},
        {"number of six places", [](Writer& w) { return w.FormatNumberField(0.123456, 0, 6, false); }, "|0,123456"},
        {"number with its own mask", [](Writer& w) { return w.FormatNumberField(1.23456, 0, 5, false, '0', "#0.00"); },
         "|1,23"},
        {"implied places", [](Writer& w) { w.CurMascara = "#"; return w.FormatNumberField(1.567, 0, 2, false); },
         "|157"},
        {"implied places, zero nullable",
         [](Writer& w) { w.CurMascara = "#"; return w.FormatNumberField(0.001, 0, 2, true); }, "|"},
        {"money number", [](Writer& w) { return w.FormatNumberField(Money::Parse("99,995"), 0, 2, false); },
         "|100,00"},
        {"null variant", [](Writer& w) { return w.FormatVariantNumberField(SpedVariant{}, 0, 2); }, "|"},
        {"variant decimal", [](Writer& w) { return w.FormatVariantDecimalField(SpedVariant{0.0}, 2); }, "|0,00"},
        {"date", [](Writer& w) { return w.FormatDateField(DateTime::FromDate(2024, 3, 7), "ddmmyyyy", false); },
         "|07032024"},
        {"zero date nullable", [](Writer& w) { return w.FormatDateField(DateTime(), "ddmmyyyy", true); }, "|"},
        // day 0 of the date scale is no date: an empty field, reported
        {"zero date", [](Writer& w) { return w.FormatDateField(DateTime::FromSerial(0), "ddmmyyyy", false); }, "|",
         "data não informada"},
    };
    for (const Case& c : cases) {
        // A new writer for each row, because some rows switch on ReplaceDelimitador or TrimString
        // or change CurMascara, and these settings would otherwise reach the rows after them.
        Writer w;
        EXPECT_EQ(c.write(w), c.field) << c.name;
        // The whole list is compared, so a second or unexpected report fails the row as well as a
        // missing one.
        EXPECT_EQ(w.errors, std::string(c.error).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error})
            << c.name;
    }

    Writer w;
    // A variant holding text is refused even when the text reads as a number: "1" throws, where a
    // null variant merely leaves the field empty.
    for (auto call : {std::function<void()>([&] { w.FormatVariantNumberField(SpedVariant{std::string("1")}, 0, 2); }),
                      std::function<void()>([&] { w.FormatVariantDecimalField(SpedVariant{std::string("1")}, 2); })}) {
        try {
            call();
            // ADD_FAILURE lets the loop go on to the second formatter; FAIL would leave the test
            // here.
            ADD_FAILURE() << "a text variant was written";
        } catch (const EQkTXTClassErro& e) {
            EXPECT_STREQ(e.what(), "Parâmetro \"Value\" não possui um valor numérico.");
        }
    }
}

// A small register with a member of each type the layout rows below point to: text, int, Money,
// double and DateTime.
struct Item {
    std::string COD_ITEM;
    std::string DESCR_ITEM;
    int TIPO_ITEM = 0;
    Money ALIQ_ICMS;
    double QTD = 0;
    DateTime DT_INI;
    std::string CEST;
};

// The numbers after the member are the size and the decimal places: TIPO_ITEM 0 at size 2 is
// written 00, QTD 2.5 with three places 2,500. The function in the CEST row decides from the
// context whether the field exists at all, and FIXO points to no member because it writes its own
// literal, S. The order of the rows is the order of the fields in the line.
const FieldRow<Item> kItem[] = {
    {"COD_ITEM", Kind::Txt, &Item::COD_ITEM},
    {"DESCR_ITEM", Kind::Txt, &Item::DESCR_ITEM},
    {"TIPO_ITEM", Kind::Int, &Item::TIPO_ITEM, 2},
    {"ALIQ_ICMS", Kind::Num, &Item::ALIQ_ICMS, 0, 2, true},
    {"QTD", Kind::Num, &Item::QTD, 0, 3},
    {"DT_INI", Kind::Date, &Item::DT_INI},
    {"CEST", Kind::Txt, &Item::CEST, 0, 0, true, [](const LineContext& c) { return c.version >= 10; }},
    {"FIXO", Kind::Lit, {}, 0, 0, false, nullptr, "S"},
};

TEST(SpedLines, ARegisterIsWrittenFromItsLayoutRows) {
    Writer w;
    Item item{"A1", "AÇÚCAR CRISTAL", 0, Money::Parse("18"), 2.5, DateTime::FromDate(2024, 1, 1), "1700100"};
    // BuildLine leaves the line without its closing delimiter; AddLine puts that on. The last
    // argument is the context, here layout version 10, which lets CEST in.
    EXPECT_EQ(BuildLine(w, "0200", item, kItem, {10}), "|0200|A1|AÇÚCAR CRISTAL|00|18,00|2,500|01012024|1700100|S");
    // a field of a later version is left out, delimiter and all
    EXPECT_EQ(BuildLine(w, "0200", item, kItem, {9}), "|0200|A1|AÇÚCAR CRISTAL|00|18,00|2,500|01012024|S");
    EXPECT_TRUE(w.errors.empty());

    // a check names the register and the field
    item.TIPO_ITEM = 123;
    // A date without a value in a row that is not nullable: the field stays empty and the check is
    // reported.
    item.DT_INI = DateTime();
    // The returned line is dropped, as only the reports matter here. Neither of the two faults
    // throws, so both fields get checked in one call.
    BuildLine(w, "0200", item, kItem, {10});
    // Reports come in the order of the rows, and BuildLine puts register and field in front of the
    // formatter's own message.
    EXPECT_EQ(w.errors, (std::vector<std::string>{"Registro 0200, campo TIPO_ITEM: o valor 123 tem mais que 2 dígitos",
                                                  "Registro 0200, campo DT_INI: data não informada"}));

    // a character the file's set lacks stops the line, named
    item.DESCR_ITEM = "CAFÉ ☕";
    try {
        BuildLine(w, "0200", item, kItem, {10});
        FAIL() << "written";
    } catch (const EQkTXTClassErro& e) {
        // rfind with position 0 asks whether the message starts with this text; the rest of the
        // wording stays free.
        EXPECT_EQ(std::string(e.what()).rfind("Registro 0200, campo DESCR_ITEM: ", 0), 0u) << e.what();
    }
    // a row naming a member of another kind is a fault of the layout
    const FieldRow<Item> wrong[] = {{"COD_ITEM", Kind::Date, &Item::COD_ITEM}};
    // DESCR_ITEM still holds the refused character, but this layout names only COD_ITEM, so the
    // exception can come only from reading a string member as a date.
    EXPECT_THROW(BuildLine(w, "0200", item, wrong, {10}), EQkSPEDException);
}

TEST(SpedLines, LinesGoToTheBufferAndTheFileInTheFilesCharacterSet) {
    TempDir dir;
    Writer w;
    // AddLine returns the index of the stored line, or -1 when nothing was stored.
    EXPECT_EQ(w.AddLine("", true), -1);
    w.TrimString = true;
    EXPECT_EQ(w.AddLine("   ", true), -1);
    // Index 0 shows that the two refused lines left no trace in the buffer.
    EXPECT_EQ(w.AddLine("|0000|x", true), 0);
    EXPECT_EQ(w.Buffer()[0], "|0000|x|");
    try {
        w.WriteToFile();
        FAIL() << "written without a name";
    } catch (const EQkTXTClassErro& e) {
        EXPECT_STREQ(e.what(), "\"NomeArquivo\" não especificado");
    }
    EXPECT_EQ(w.Buffer().size(), 1u) << "the lines stay";

    // LinhasBuffer 0: nothing reaches the file until asked; twice appends
    const std::string file = (dir / "sped.txt").string();
    w.setNomeArquivo(file);
    // Typographic quotes, a dash and the euro sign have no place in ISO-8859-1, while Ã and é do,
    // so this line takes both the replacement and the plain conversion.
    w.AddLine("|0150|JOÃO “Zé” – LOJA €", true);
    EXPECT_FALSE(std::filesystem::exists(file));
    w.WriteToFile();
    w.ClearBuffer();
    w.AddLine("|9999|3", true);
    w.WriteToFile();
    const std::string bytes = test::ReadFile(file);
    // Ã and é are single bytes, C3 and E9; the curly quotes became straight ones, the dash a
    // hyphen and € the letters EUR. Each line ends in CR LF. ClearBuffer stood between the two
    // writes, so the second one appends |9999|3| alone.
    EXPECT_EQ(bytes, "|0000|x|\r\n|0150|JO\xC3O \"Z\xE9\" - LOJA EUR|\r\n|9999|3|\r\n");
    // A reader from outside the program decodes the file, so the expected bytes above do not rest
    // on the writer's own idea of the character set.
    const auto back = test::RunCommand("iconv -f ISO-8859-1 -t UTF-8 " + test::Shell(file));
    EXPECT_EQ(back.status, 0);
    EXPECT_EQ(back.output, "|0000|x|\r\n|0150|JOÃO \"Zé\" - LOJA EUR|\r\n|9999|3|\r\n");

    // LinhasBuffer 1: every line at once, and the buffer emptied
    w.ResetFile();
    // ResetFile removes the file but keeps its name: the next line is written to the same path
    // without setting it again.
    EXPECT_FALSE(std::filesystem::exists(file));
    w.setLinhasBuffer(1);
    w.AddLine("|0001|0", true);
    EXPECT_TRUE(w.Buffer().empty());
    EXPECT_EQ(test::ReadFile(file), "|0001|0|\r\n");
    // A negative count becomes 0, which holds lines back again. The next AddLine therefore only
    // stores its line, and the refusal has to come from WriteToFile inside the try.
    w.setLinhasBuffer(-5);
    EXPECT_EQ(w.LinhasBuffer(), 0);

    // a whole line outside the set stops the file, naming the register
    w.AddLine("|0200|Ω", true);
    try {
        w.WriteToFile();
        FAIL() << "written";
    } catch (const EQkTXTClassErro& e) {
        // A line handed over whole has no layout row, so the message can name the register but no
        // field.
        EXPECT_EQ(std::string(e.what()).rfind("Registro 0200: ", 0), 0u) << e.what();
    }
    EXPECT_EQ(test::ReadFile(file), "|0001|0|\r\n") << "nothing of the refused buffer written";
}

TEST(SpedChecks, FailedChecksReachTheHandlerAndNeverStop) {
    Writer w;
    w.Check(true, "não");
    w.Check(false, "CNPJ inválido");
    // Each %s takes the next text of the list, in order.
    w.CheckFmt(false, "Registro %s: CEP %s fora da UF", {"0005", "01001000"});
    EXPECT_EQ(w.errors, (std::vector<std::string>{"CNPJ inválido", "Registro 0005: CEP 01001000 fora da UF"}));
    // Without a handler a failed check passes in silence, so callers may leave OnError unset.
    w.OnError = nullptr;
    EXPECT_NO_THROW(w.Check(false, "sem ninguém para ouvir"));
}

}  // namespace
}  // namespace qk::sped
