/*
 * Checks that a CsvDataset writes its rows as delimited text and gets them back unchanged, and
 * that input it cannot take is refused with an error telling where the trouble is. Where a test
 * declares fields, it does so before CreateDataset or the load, because a dataset without them
 * takes its columns from the header. Saved text is compared as a whole and loaded rows through
 * their fields, so the two directions are checked apart.
 */
#include <gtest/gtest.h>

#include "platform/db/CsvDataset.h"
#include "platform/text/Delimited.h"
#include "platform/db/Errors.h"
#include "platform/file/ReplacingFile.h"
#include "support/TempDir.h"

using namespace qk::db;
using qk::Money;

namespace {

// The order of the AddField calls is also the order of the columns in saved text.
void Declare(CsvDataset& d) {
    d.Delimiter = '|';
    d.AddField("NUM", FieldType::Integer);
    d.AddField("NOME", FieldType::String, 100);
    d.AddField("VALOR", FieldType::Money);
}

void Add(CsvDataset& d, int num, const std::string& nome, const std::string& valor) {
    d.Append();
    d.FieldByName("NUM").SetAsInteger(num);
    d.FieldByName("NOME").SetAsString(nome);
    d.FieldByName("VALOR").SetAsCurrency(Money::Parse(valor));
    d.Post();
}

}  // namespace

TEST(CsvDataset, RowsGoToTheFileAndComeBackWhole) {
    qk::test::TempDir dir;
    CsvDataset out("CDS", "F");
    Declare(out);
    out.CreateDataset();
    // The bar is the delimiter, so this value has to be quoted. Money is written with at least two
    // decimals, 1000,5 as 1000,50, while 0,0001 on the next row keeps all four.
    Add(out, 1, "Serviço | com barra", "1000,5");
    Add(out, 2, "Aspas \"dentro\"", "0,0001");
    Add(out, 3, "duas\r\nlinhas", "-12345678,9999");
    out.Append();  // a row with nothing in it
    out.Post();
    out.SaveToFile(dir / "t.csv");

    EXPECT_EQ(qk::test::ReadFile(dir / "t.csv"),
              "NUM|NOME|VALOR\r\n"
              "1|\"Serviço | com barra\"|1000,50\r\n"
              "2|\"Aspas \"\"dentro\"\"\"|0,0001\r\n"
              "3|\"duas\r\nlinhas\"|-12345678,9999\r\n"
              "||\r\n");

    CsvDataset in("CDS", "F");
    Declare(in);
    in.LoadFromFile(dir / "t.csv");
    // Loading leaves the first row current, so the checks start without a call to First. The line
    // break inside the quotes does not split the third row, which is why four are counted.
    ASSERT_EQ(in.RecordCount(), 4);
    EXPECT_EQ(in.FieldByName("NOME").AsString(), "Serviço | com barra");
    EXPECT_EQ(in.FieldByName("VALOR").AsCurrency(), Money::Parse("1000,5"));
    in.Next();
    EXPECT_EQ(in.FieldByName("NOME").AsString(), "Aspas \"dentro\"");
    // Raw counts ten-thousandths, so 0,0001 is 1.
    EXPECT_EQ(in.FieldByName("VALOR").AsCurrency().Raw(), 1);
    in.Next();
    EXPECT_EQ(in.FieldByName("NUM").AsInteger(), 3);
    EXPECT_EQ(in.FieldByName("NOME").AsString(), "duas\r\nlinhas");
    EXPECT_EQ(in.FieldByName("VALOR").AsCurrency(), Money::Parse("-12345678,9999"));
    in.Next();
    // An empty cell comes back as null, not as zero.
    EXPECT_TRUE(in.FieldByName("NUM").IsNull());
    EXPECT_TRUE(in.FieldByName("VALOR").IsNull());
}

TEST(CsvDataset, ColumnsAreTakenByNameAndAnEmptyTableKeepsItsHeader) {
    CsvDataset d("CDS", "F");
    Declare(d);
    // another order, a column no field takes, one field without a column,
    // LF endings and no line break at the end
    d.LoadFromText("VALOR|OUTRO|NUM\n7,25|x|4\n\n1|y|5");
    // The blank line between the two rows makes no record.
    ASSERT_EQ(d.RecordCount(), 2);
    EXPECT_EQ(d.FieldByName("NUM").AsInteger(), 4);
    EXPECT_EQ(d.FieldByName("VALOR").AsCurrency(), Money::Parse("7,25"));
    EXPECT_TRUE(d.FieldByName("NOME").IsNull());
    d.Last();
    EXPECT_EQ(d.FieldByName("NUM").AsInteger(), 5);

    d.First();
    while (!d.IsEmpty()) d.Delete();
    // The header comes from the declared fields in their own order: NOME is there although the
    // loaded text had no such column, and OUTRO is gone.
    EXPECT_EQ(d.SaveToText(), "NUM|NOME|VALOR\r\n");
    CsvDataset again("CDS", "F");
    Declare(again);
    again.LoadFromText(d.SaveToText());
    EXPECT_TRUE(again.Active());
    EXPECT_TRUE(again.IsEmpty());
}

TEST(CsvDataset, WithoutDeclaredFieldsEveryColumnIsText) {
    CsvDataset d("CDS", "F");
    d.Delimiter = '|';
    // As text, 01 keeps its leading zero, which an integer field would lose.
    d.LoadFromText("A|B\r\n01|\"x|y\"\r\n");
    ASSERT_EQ(d.FieldCount(), 2);
    EXPECT_EQ(d.Fields(0).DataType, FieldType::String);
    EXPECT_EQ(d.FieldByName("A").AsString(), "01");
    EXPECT_EQ(d.FieldByName("B").AsString(), "x|y");
}

TEST(CsvDataset, AValueItsFieldCannotHoldNamesLineAndFieldAndLeavesTheTableClosed) {
    CsvDataset d("CDS", "F");
    Declare(d);
    try {
        d.LoadFromText("NUM|NOME|VALOR\r\n1|a|2,00\r\n2|b|dois\r\n");
        FAIL() << "loaded";
    } catch (const DatasetError& e) {
        EXPECT_NE(std::string(e.what()).find("Linha 3, campo VALOR"), std::string::npos) << e.what();
    }
    // The row before the bad one was good, yet no half-loaded table stays open.
    EXPECT_FALSE(d.Active());
}

TEST(CsvDataset, AFileThatCannotBeReadIsAFileError) {
    qk::test::TempDir dir;
    CsvDataset d("CDS", "F");
    Declare(d);
    EXPECT_THROW(d.LoadFromFile(dir / "nao-existe.csv"), qk::FileError);
}

TEST(CsvDataset, WhatCannotBeReadIsRefusedNamingTheFileAndItsLine) {
    struct Case {
        const char* text;
        bool declared;  // fields declared, or every column as text
        const char* message;
    };
    const Case cases[] = {
        // Blank lines and a field over two lines count: the bad value is on line 6.
        {"NUM|NOME|VALOR\r\n\r\n1|\"a\r\nb\"|2,00\r\n\r\n2|b|dois\r\n", true, "Linha 6, campo VALOR: "},
        {"NUM|NOME|VALOR\n1|a|2,00\n2|\"b|3,00\n3|c|4,00\n", true,
         "Linha 3: as aspas abertas nesta linha não se fecham até o fim do arquivo."},
        {"A|B\n\"x\"|\"y\n", false, "Linha 2: as aspas abertas nesta linha não se fecham até o fim do arquivo."},
        {" |\t|\x01\r\n1|2|3\r\n", false, "Linha 1: o cabeçalho não traz nenhum nome de campo."},
        {"\r\n \x1f\r\n1\r\n", true, "Linha 2: o cabeçalho não traz nenhum nome de campo."},
    };
    qk::test::TempDir dir;
    const auto file = dir / "tabela.csv";
    for (const Case& c : cases) {
        CsvDataset d("CDS", "F");
        if (c.declared) Declare(d);
        d.Delimiter = '|';
        qk::test::WriteFile(file, c.text);
        try {
            d.LoadFromFile(file);
            // ADD_FAILURE does not return as FAIL would, so the remaining cases still run.
            ADD_FAILURE() << "loaded: " << c.text;
        } catch (const DatasetError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("Arquivo \"" + file.string() + "\": " + c.message))
                << e.what();
        }
        EXPECT_FALSE(d.Active());
    }
}

TEST(CsvDataset, AFileBeyondItsSizeIsRefusedUnread) {
    qk::test::TempDir dir;
    const auto file = dir / "enorme.csv";
    qk::test::WriteFile(file, "");
    // Sets the length without writing the content. The shift is done in uintmax_t because 2 << 30
    // is 2147483648, one more than a 32-bit int holds.
    std::filesystem::resize_file(file, std::uintmax_t{2} << 30);
    CsvDataset d("CDS", "F");
    try {
        d.LoadFromFile(file);
        FAIL() << "loaded";
    } catch (const qk::FileError& e) {
        EXPECT_NE(std::string(e.what()).find("tem 2.147.483.648 bytes"), std::string::npos) << e.what();
    }
}
