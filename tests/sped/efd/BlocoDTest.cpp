// Block D: transport and communication documents, their layouts by period,
// the situations that empty their amounts, the hooks and the profile rule
// that stops the file.

#include <gtest/gtest.h>

#include "EfdFixture.h"

namespace qk::sped::efd {
namespace {

// Builds block D registers in memory, has the generator write efd.txt and reads the lines back
// field by field. SetUp leaves a period and a company in place, and Bill adds a D100 that the
// caller can go on changing through the returned reference. Generation uses up the register data,
// so a test that writes more than once calls Company again and refills the block before the next
// GenerateFile.
struct BlocoD : Efd {
    TBloco_D& d = sped.Bloco_D;

    void SetUp() override {
        Efd::SetUp();
        Period(2024, 3);
        Company();
    }
    // The key is filled whatever the situation, so an empty field 10 in the file comes from the
    // writer and not from the test data.
    TRegistroD100& Bill(int situation) {
        d.GetRegistroD001().IND_MOV = 0;
        TRegistroD100& b = d.GetRegistroD001().RegistroD100.New();
        b.COD_MOD = "57";
        b.COD_SIT = situation;
        b.NUM_DOC = "10";
        b.CHV_CTE = "KEY";
        b.IND_FRT = TQkIndFrt::f0;
        return b;
    }
};

TEST_F(BlocoD, BillsByPeriodAndSituation) {
    struct Case {
        int year, month, situation;
        std::size_t fields;
        std::string key, amount, freight;  // fields 10, 15 and 17
    };
    // The rows sit on both sides of two date limits. D100 has 23 fields in December 2017 and 25 in
    // January 2018, and the same f0 is written as 1 in June 2012 but as 0 in July. Situation 2
    // empties the amounts and keeps the key, while situation 5 empties both.
    const Case cases[] = {
        {2017, 12, 0, 23, "KEY", "0,00", "0"},
        {2018, 1, 0, 25, "KEY", "0,00", "0"},
        {2018, 1, 2, 25, "KEY", "", "0"},
        {2018, 1, 5, 25, "", "", "0"},
        {2012, 6, 0, 23, "KEY", "0,00", "1"},
        {2012, 7, 0, 23, "KEY", "0,00", "0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.year) + "-" + std::to_string(k.month) + " " + std::to_string(k.situation));
        Period(k.year, k.month);
        Company();
        Bill(k.situation);
        sped.GenerateFile();
        EXPECT_EQ(test::SpedRecount(File()), Strings{});
        const std::string line = Lines("D100").at(0);
        EXPECT_EQ(FieldCount(line), k.fields);
        EXPECT_EQ(Field(line, 10), k.key);
        // Field 17 is missing from the list because it holds the freight code, which stays filled
        // when the amounts are emptied.
        for (int f : {15, 16, 18, 19, 20, 21}) EXPECT_EQ(Field(line, f), k.amount) << f;
        EXPECT_EQ(Field(line, 17), k.freight);
    }
}

TEST_F(BlocoD, ChildrenOrderHooksAndCommunicationBills) {
    TRegistroD100& b = Bill(0);
    TRegistroD110& item = b.RegistroD110.New();
    item.NUM_ITEM = 7;
    item.RegistroD120.New();
    item.RegistroD120.New();
    b.RegistroD101.New();
    Bill(0).NUM_DOC = "11";
    TRegistroD500& bill = d.GetRegistroD001().RegistroD500.New();
    bill.COD_SIT = 3;
    bill.TP_ASSINANTE = 1;
    bill.RegistroD510.New().CST_ICMS = "90";
    TRegistroD500& regular = d.GetRegistroD001().RegistroD500.New();
    regular.TP_ASSINANTE = 0;
    // The state is one letter too long on purpose: SPX must come out as SP in the D697 line.
    d.GetRegistroD001().RegistroD695.New().RegistroD696.New().RegistroD697.New().UF = "SPX";
    TRegistroD355& z = d.GetRegistroD001().RegistroD350.New().RegistroD355.New();
    z.CRO = 5;
    z.CRZ = 12;
    z.NUM_COO_FIN = 345;
    TEventsBloco_D& events = sped.EventsBloco_D;
    // It runs once ahead of the whole D100 list. A run per bill would add a second short line, and
    // the recount below expects a single complaint.
    events.setOnBeforeWriteRegistroD100([](std::string& line) { line = "|D100|ANTES"; });
    events.setOnWriteRegistroD100([](std::string& line) {
        // A line left empty by the hook is dropped from the file, so bill 11 disappears and bill
        // 10 stays.
        if (line.find("|11|") != std::string::npos) line.clear();
    });
    int itemsBefore = 0;
    events.setOnBeforeWriteRegistroD510([&](std::string&) { ++itemsBefore; });
    sped.GenerateFile();

    // counted as it stands; only its own fields depart from the layout
    EXPECT_EQ(test::SpedRecount(File()), Strings{"linha 9 (|D100|ANTES|): D100 tem 2 campos, o leiaute pede 25"});
    const Strings codes = Codes();
    const auto first = std::find(codes.begin(), codes.end(), "D001");
    EXPECT_EQ(Strings(first, first + 7), (Strings{"D001", "D100", "D100", "D110", "D120", "D120", "D101"}))
        << "the Before line, the bill, its items first; the emptied bill left out";
    EXPECT_EQ(Field(Lines("D110").at(0), 2), "007");
    EXPECT_EQ(Lines("D355").at(0), "|D355||005|000012|000345|0,00|0,00|");
    const Strings d500 = Lines("D500");
    for (int f = 12; f <= 19; ++f) EXPECT_EQ(Field(d500.at(0), f), "") << f;
    EXPECT_EQ(Field(d500.at(0), 24), "1");
    for (int f = 12; f <= 19; ++f) EXPECT_EQ(Field(d500.at(1), f), "0,00") << f;
    for (int f : {21, 22, 24}) EXPECT_EQ(Field(d500.at(1), f), "") << f;
    EXPECT_EQ(Field(Lines("D510").at(0), 9), "090");
    EXPECT_EQ(Lines("D697").at(0), "|D697|SP|0,00|0,00|");
    EXPECT_EQ(itemsBefore, 2) << "once per bill, also without items";
}

TEST_F(BlocoD, ConsolidationsStopTheFileInTheFirstProfile) {
    test::WriteFile(File(), "arquivo anterior\r\n");
    sped.Bloco_0.Registro0000.IND_PERFIL = TQkIndPerfil::A;
    d.GetRegistroD001().IND_MOV = 0;
    d.GetRegistroD001().RegistroD600.New();
    try {
        sped.GenerateFile();
        FAIL();
    } catch (const EQkSPEDFiscalException& e) {
        EXPECT_STREQ(e.what(), "O RegistroD600, não deve ser gerado em movimentações de entrada nem saída, no PerfilA");
    }
    EXPECT_EQ(test::ReadFile(File()), "arquivo anterior\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";

    // Company sets profile B again, under which the D600 that was refused above is written.
    Company();
    d.GetRegistroD001().IND_MOV = 0;
    TRegistroD600& c = d.GetRegistroD001().RegistroD600.New();
    c.RegistroD610.New();
    c.RegistroD690.New();
    sped.GenerateFile();
    EXPECT_EQ(test::SpedRecount(File()), Strings{});
    // The closing line counts itself: D001, D600, D610, D690 and D990 make 5.
    EXPECT_EQ(Lines("D"), (Strings{"|D001|0|", "|D600|", "|D610|", "|D690|", "|D990|5|"}));
}

}  // namespace
}  // namespace qk::sped::efd
