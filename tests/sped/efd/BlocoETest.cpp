// Block E: the month's assessments, their layouts by version and period,
// and the hooks around its closing line.

#include <gtest/gtest.h>

#include "EfdFixture.h"

namespace qk::sped::efd {
namespace {

// Fills block E through its adders and lists, generates the file and compares whole lines or
// single fields with the expected text. The period and the layout version together decide which
// registers appear and how many fields they have, so the tests set both before generating.
// GenerateFile leaves the block empty, which lets one test go through several files as long as it
// calls Company and fills the block again each time.
struct BlocoE : Efd {
    TBloco_E& e = sped.Bloco_E;

    void SetUp() override {
        Efd::SetUp();
        Period(2024, 3);
        Company();
    }
    // Compares complete lines, so a 9900 line is found only with its exact count.
    bool Has(const std::string& line) const {
        const Strings lines = test::SpedLines(File());
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(BlocoE, AnAssessmentAndItsCounts) {
    e.GetRegistroE001().IND_MOV = 0;
    // The E100 brings its own E110 along, so nothing has to be added for the second line. E990
    // then counts E001, E100, E110 and itself, which gives 4.
    TRegistroE100& a = e.AddRegistroE100();
    a.DT_INI = sped.DT_INI();
    a.DT_FIN = sped.DT_FIN();
    sped.GenerateFile();
    EXPECT_EQ(test::SpedRecount(File()), Strings{});
    EXPECT_EQ(Lines("E"), (Strings{"|E001|0|", "|E100|01032024|31032024|",
                                   "|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
                                   "|E990|4|"}));
    EXPECT_TRUE(Has("|9900|E100|1|") && Has("|9900|E110|1|"));

    // with data but no assessment, both are listed all the same
    Company();
    e.GetRegistroE001().IND_MOV = 0;
    sped.GenerateFile();
    EXPECT_EQ(test::SpedRecount(File()), Strings{});
    EXPECT_EQ(Lines("E"), (Strings{"|E001|0|", "|E990|2|"}));
    EXPECT_TRUE(Has("|9900|E100|0|") && Has("|9900|E110|0|"));

    // without data neither
    Company();
    sped.GenerateFile();
    EXPECT_FALSE(Has("|9900|E100|0|"));
    EXPECT_EQ(Lines("E"), (Strings{"|E001|1|", "|E990|2|"}));
}

TEST_F(BlocoE, FormsByVersionAndPeriod) {
    struct Case {
        int year, month;
        TQkVersao version;
        bool endOfDay;  // the screens end the period at 23:59:59.999
        std::size_t e113, e310, e116;
        int keyField;  // of E113
    };
    // E113 has no key field in 2016, marked by keyField 0. In 2017 the key is field 8 under v003
    // and field 10 under the other two versions. A 0 in e310 or e116 means that the register must
    // be missing from the file.
    const Case cases[] = {
        {2016, 12, TQkVersao::v010, true, 9, 14, 10, 0},
        {2017, 1, TQkVersao::v010, false, 10, 22, 10, 10},
        {2017, 1, TQkVersao::v003, false, 10, 0, 9, 8},
        {2017, 1, TQkVersao::v002, false, 10, 0, 0, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.year) + " " + QkEFDBlocos::CodVerToText(k.version));
        Period(k.year, k.month);
        if (k.endOfDay) sped.SetDT_FIN(DateTime::FromDateTime(k.year, k.month, 31, 23, 59, 59, 999));
        Company();
        // Has to follow Company, which sets v016 and would overwrite the version of the case.
        sped.Bloco_0.Registro0000.COD_VER = k.version;
        e.GetRegistroE001().IND_MOV = 0;
        e.AddRegistroE100();
        // GetRegistroE110 needs the E100 added just before; on a block without one it throws
        // std::out_of_range, as the last test shows.
        e.GetRegistroE110().RegistroE111.New().RegistroE113.New().CHV_DOCe = "KEY";
        // Two registers treat an odd IND_PROC differently: 5 in E116 leaves field 7 empty, while 4
        // in E316 is written as 9.
        e.AddRegistroE116().IND_PROC = 5;
        TRegistroE310& difal = e.GetRegistroE001().RegistroE300.New().RegistroE310.New();
        difal.RegistroE316.New().IND_PROC = 4;
        e.GetRegistroE001().RegistroE500.New().RegistroE510.New().CFOP = "51020";
        sped.GenerateFile();
        EXPECT_EQ(test::SpedRecount(File()), Strings{});
        const Strings e113 = Lines("E113");
        ASSERT_EQ(e113.size(), 1u);
        EXPECT_EQ(FieldCount(e113[0]), k.e113);
        if (k.keyField) { EXPECT_EQ(Field(e113[0], k.keyField), "KEY"); }
        EXPECT_EQ(Lines("E310").empty() ? 0u : FieldCount(Lines("E310")[0]), k.e310) << "E300 from layout 010";
        EXPECT_EQ(Lines("E116").empty() ? 0u : FieldCount(Lines("E116")[0]), k.e116);
        if (k.e116) { EXPECT_EQ(Field(Lines("E116")[0], 7), ""); }
        if (k.e310) { EXPECT_EQ(Field(Lines("E316").at(0), 7), "9"); }
        // a number is never cut to its size, but reported
        EXPECT_EQ(Lines("E510").at(0), "|E510|51020||0,00|0,00|0,00|") << "the IPI tree always";
        EXPECT_NE(std::find(errors.begin(), errors.end(), "Registro E510, campo CFOP: o valor 51020 tem mais que 4 dígitos"),
                  errors.end());
    }
}

TEST_F(BlocoE, HooksAroundTheClosingLineAndRefusedAdders) {
    sped.EventsBloco_E.setOnBeforeWriteRegistroE990([](std::string& line) { line = "|E980|ANTES"; });
    // The line added before E990 is part of its count and the one added after is not: E001, E980
    // and E990 make 3. The hooks leave out the final bar, and the writer adds it.
    sped.EventsBloco_E.setOnAfterWriteRegistroE990([](std::string& line) { line = "|E999|DEPOIS"; });
    sped.GenerateFile();
    EXPECT_EQ(test::SpedRecount(File()), Strings{});
    EXPECT_EQ(Lines("E"), (Strings{"|E001|1|", "|E980|ANTES|", "|E990|3|", "|E999|DEPOIS|"}));

    // A block of its own, with no E200 or E100 in it, so the adders find no parent to attach to.
    TBloco_E fresh;
    try {
        fresh.AddRegistroE210();
        FAIL();
    } catch (const std::runtime_error& ex) {
        EXPECT_STREQ(ex.what(), "O registro E210 deve ser filho do registro E200, e não existe nenhum E200 pai!");
    }
    EXPECT_THROW(fresh.AddRegistroE116(), std::runtime_error);
    // std::out_of_range does not derive from std::runtime_error, so callers must catch this
    // getter's failure separately from that of the adders.
    EXPECT_THROW(fresh.GetRegistroE110(), std::out_of_range);
}

}  // namespace
}  // namespace qk::sped::efd
