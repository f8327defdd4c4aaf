/*
 * Checks the functions that turn enum values into the codes written in the file and back. Format
 * functions go by the position of a value in its table, so the tests cast plain integers to enums
 * to walk a table or step outside it. Parse functions differ in what they do with unknown text:
 * some fall back to a default value, while the version parser throws. No generator and no file are
 * involved.
 */
#include <gtest/gtest.h>

#include "sped/epc/EPCBlocos.h"

namespace qk::sped::epc {
namespace {

using namespace QkEPCBlocos;

// Expected codes are listed by position, and the empty one at the end belongs to the value for no
// code. Inserting an enum value in the middle would shift every later code, which this comparison
// catches.
TEST(EpcCodes, CstTableOfPisAndCofinsPrintsAsPublished) {
    const char* expected[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51",
                              "52", "53", "54", "55", "56", "60", "61", "62", "63", "64", "65", "66",
                              "67", "70", "71", "72", "73", "74", "75", "98", "99", ""};
    ASSERT_EQ(CstPisTable().size(), 34u);
    for (int i = 0; i < 34; ++i) {
        EXPECT_EQ(FormatCstPis(static_cast<TQkCstPis>(i)), expected[i]) << i;
        EXPECT_EQ(FormatCstCofins(static_cast<TQkCstCofins>(i)), expected[i]) << i;
    }
    EXPECT_EQ(CstPisTable()[10].name, "stpisOperCredExcRecTribMercInt");
    EXPECT_EQ(CstCofinsTable()[33].name, "stcofinsNenhum");
    EXPECT_EQ(ParseCstPis("50"), TQkCstPis::stpisOperCredExcRecTribMercInt);
    EXPECT_EQ(ParseCstPis(""), TQkCstPis::stpisNenhum);
    // A lone 5 is not taken as 05 or as the start of 50: the whole code must match.
    EXPECT_EQ(ParseCstPis("5"), TQkCstPis::stpisNenhum);
    EXPECT_EQ(ParseCstCofins("99"), TQkCstCofins::stcofinsOutrasOperacoes);
}

TEST(EpcCodes, OtherTablesPrintAsPublished) {
    std::string ipi, blockI;
    for (int i = 0; i < 15; ++i) ipi += FormatCstIpi(static_cast<TQkCstIpi>(i)) + ",";
    for (int i = 0; i < 8; ++i) blockI += FormatCstPisCofinsI(static_cast<TQkCstPisCofinsI>(i)) + ",";
    // The two commas at the end show that the last position formats to an empty string.
    EXPECT_EQ(ipi, "00,01,02,03,04,05,49,50,51,52,53,54,55,99,,");
    EXPECT_EQ(blockI, "01,06,07,08,09,49,99,,");
    // Position 0 is no code. Positions 1 to 99 start at 000 and end at 890, and position 106 gives
    // 300, a text that position 34 also stands for.
    EXPECT_EQ(FormatCstIcms(static_cast<TQkCstIcms>(0)), "");
    EXPECT_EQ(FormatCstIcms(static_cast<TQkCstIcms>(1)), "000");
    EXPECT_EQ(FormatCstIcms(static_cast<TQkCstIcms>(99)), "890");
    EXPECT_EQ(FormatCstIcms(static_cast<TQkCstIcms>(106)), "300");
    EXPECT_EQ(FormatIndFrt(TQkIndFrt::f9), "9");
    EXPECT_EQ(FormatIndFrt(TQkIndFrt::fNenhum), "");
    EXPECT_EQ(FormatIndRegCum(TQkIndRegCum::codRegimeCompetEscritDetalhada), "9");
    EXPECT_EQ(FormatCodCont(TQkCodCont::ccPISPasepSalarios), "99");
    EXPECT_EQ(FormatIndProc(TQkIndProc::prNenhum), "");
    EXPECT_EQ(FormatNatBcCred(static_cast<TQkNatBcCred>(0)), "");
    EXPECT_EQ(FormatNatBcCred(static_cast<TQkNatBcCred>(18)), "18");
}

TEST(EpcCodes, ParsesAsTheScreenReadsCodes) {
    // Two positions write 300, 34 and 106, and parsing must settle on the first. The codes 101 and
    // 900 are found at positions 100 and 109, beyond the range that ends at 99.
    EXPECT_EQ(static_cast<int>(ParseCstIcms("300")), 34);  // origin 3, never the Simples code
    EXPECT_EQ(static_cast<int>(ParseCstIcms("900")), 109);
    EXPECT_EQ(static_cast<int>(ParseCstIcms("101")), 100);
    EXPECT_EQ(static_cast<int>(ParseCstIcms("")), 0);
    EXPECT_EQ(static_cast<int>(ParseCstIcms("xyz")), 0);
    EXPECT_EQ(ParseIndPgto("9"), TQkIndPgto::pg9);
    EXPECT_EQ(ParseIndPgto(""), TQkIndPgto::pgNenhum);
    EXPECT_EQ(ParseIndPgto("1"), TQkIndPgto::pg1);
    // Text that is no code gives position 9 here instead of an exception.
    EXPECT_EQ(static_cast<int>(ParseIndPgto("x")), 9);
    EXPECT_EQ(ParseCodSit("02"), TQkCodSit::s02);
    EXPECT_EQ(ParseCodSit(""), TQkCodSit::s00);
}

// Seven versions share six codes, as v002a and v002b both write 002. Reading 002 gives v002b, so
// v002a doesn't come back as itself, and the loop compares the codes instead of the enum values.
TEST(EpcCodes, EveryVersionWrittenReadsBackToOneThatWritesTheSameCode) {
    for (int i = 0; i < 7; ++i) {
        const std::string code = FormatCodVer(static_cast<TQkCodVer>(i));
        EXPECT_EQ(FormatCodVer(ParseCodVer(code)), code) << i;
    }
    EXPECT_EQ(FormatCodVer(TQkCodVer::v002a), "002");
    EXPECT_EQ(ParseCodVer("002"), TQkCodVer::v002b);
    EXPECT_EQ(ParseCodVer("006"), TQkCodVer::v006);
}

TEST(EpcCodes, ValuesOutsideTheirTableRaiseTheirMessage) {
    try {
        ParseCodVer("007");
        // Reached if nothing was thrown; without it a parser that accepts 007 would pass
        // unnoticed.
        FAIL();
    } catch (const EQkSPEDException& e) {
        EXPECT_STREQ(e.what(), "Valor informado [007] deve estar entre ['001', '002', '003', '004', '005', '006']");
    }
    // Most entries use a position just past the end of their table, and one uses -1, so both
    // bounds are covered. The message names the enum type, not the value.
    const struct {
        std::function<void()> call;
        const char* type;
    } cases[] = {
        {[] { FormatCodVer(static_cast<TQkCodVer>(7)); }, "TQkCodVer"},
        {[] { FormatCodSitF(static_cast<TQkCodSitF>(3)); }, "TQkCodSitF"},
        {[] { FormatCodCont(static_cast<TQkCodCont>(14)); }, "TQkCodCont"},
        {[] { FormatIndTipCoop(static_cast<TQkIndTipCoop>(-1)); }, "TQkIndTipCoop"},
        {[] { FormatTabCodAjBaseCalcContrib(static_cast<TQkTabCodAjBaseCalcContrib>(5)); },
         "TQkTabCodAjBaseCalcContrib"},
        {[] { FormatIndicadorApropAjuste(static_cast<TQkIndicadorApropAjuste>(3)); }, "TQkIndicadorApropAjuste"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // Unlike FAIL, this records the failure without leaving the test, so the remaining
            // types are still tried.
            ADD_FAILURE() << c.type;
        } catch (const EQkSPEDException& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Valor informado inválido para ser convertido em ") + c.type);
        }
    }
}

}  // namespace
}  // namespace qk::sped::epc
