// One of every register of blocks C, D, E, G and K in one file: each line
// has the number of fields its published layout gives, as the judge counts
// them, and every line is counted in block 9.

#include <gtest/gtest.h>

#include <set>

#include "EfdFixture.h"

namespace qk::sped::efd {
namespace {

// Fills whole register trees for blocks C, D, E and K, writes them in one file together with block
// G, and checks both the recount and the number of different codes. New and the Add methods return
// the register just created, so each helper walks down a tree by chaining calls and keeps a
// reference where several children hang from one parent. Most registers stay blank, and values are
// set mainly where a register needs them to be accepted. The test runs the helpers twice, under
// layouts v012 and v016, and generation empties the blocks in between.
void FillC(TBloco_C& c) {
    TRegistroC001& r = c.GetRegistroC001();
    r.IND_MOV = 0;
    TRegistroC100& d = c.AddRegistroC100();
    d.COD_MOD = "01";
    d.RegistroC101.New();
    d.RegistroC105.New().UF = "SP";
    TRegistroC110& info = d.RegistroC110.New();
    info.RegistroC111.New();
    info.RegistroC112.New();
    info.RegistroC113.New();
    info.RegistroC114.New();
    info.RegistroC115.New();
    info.RegistroC116.New();
    d.RegistroC120.New();
    d.RegistroC130.New();
    d.RegistroC140.New().RegistroC141.New();
    d.RegistroC160.New();
    d.RegistroC165.New();
    TRegistroC170& item = d.RegistroC170.New();
    item.RegistroC171.New();
    item.RegistroC172.New();
    item.RegistroC173.New();
    item.RegistroC174.New();
    item.RegistroC175.New();
    item.RegistroC176.New();
    item.RegistroC177.New();
    item.RegistroC178.New();
    item.RegistroC179.New();
    item.RegistroC180.New();
    item.RegistroC181.New();
    d.RegistroC185.New();
    d.RegistroC186.New();
    d.RegistroC190.New().RegistroC191.New();
    d.RegistroC195.New().RegistroC197.New();
    TRegistroC300& summary = r.RegistroC300.New();
    summary.RegistroC310.New();
    summary.RegistroC320.New().RegistroC321.New().RegistroC330.New();
    TRegistroC350& paper = r.RegistroC350.New();
    paper.RegistroC370.New().RegistroC380.New();
    paper.RegistroC390.New();
    TRegistroC405& z = r.RegistroC400.New().RegistroC405.New();
    z.RegistroC410.New();
    z.RegistroC420.New().RegistroC425.New().RegistroC430.New();
    TRegistroC460& coupon = z.RegistroC460.New();
    coupon.RegistroC465.New();
    coupon.RegistroC470.New().RegistroC480.New();
    z.RegistroC490.New();
    r.RegistroC495.New();
    TRegistroC500& bill = r.RegistroC500.New();
    bill.COD_MOD = "06";
    bill.COD_CONS = "01";
    bill.RegistroC510.New();
    bill.RegistroC590.New().RegistroC591.New();
    bill.RegistroC595.New().RegistroC597.New();
    TRegistroC600& consolidated = r.RegistroC600.New();
    consolidated.RegistroC601.New();
    consolidated.RegistroC610.New();
    consolidated.RegistroC690.New();
    r.RegistroC700.New().RegistroC790.New().RegistroC791.New();
    TRegistroC800& cfe = r.RegistroC800.New();
    cfe.DT_DOC = DateTime::FromDate(2024, 3, 4);
    cfe.RegistroC810.New();
    cfe.RegistroC850.New();
    TRegistroC860& sat = r.RegistroC860.New();
    sat.RegistroC870.New();
    sat.RegistroC890.New();
}

// Adds 38 different registers below D001, which is the 38 in the total at the end of the test. A
// register added or removed here changes that number too. The D600 group is accepted because
// Company sets profile B; under profile A it stops the file.
void FillD(TBloco_D& b) {
    TRegistroD001& r = b.GetRegistroD001();
    // Marks the block as having data. The helpers for C, E and K do the same on their opening
    // registers.
    r.IND_MOV = 0;
    TRegistroD100& d = r.RegistroD100.New();
    d.RegistroD101.New();
    d.RegistroD110.New().RegistroD120.New();
    d.RegistroD130.New();
    d.RegistroD140.New();
    d.RegistroD150.New();
    TRegistroD160& cargo = d.RegistroD160.New();
    cargo.RegistroD161.New();
    cargo.RegistroD162.New();
    d.RegistroD170.New();
    d.RegistroD180.New();
    d.RegistroD190.New();
    d.RegistroD195.New().RegistroD197.New();
    TRegistroD300& tickets = r.RegistroD300.New();
    tickets.RegistroD301.New();
    tickets.RegistroD310.New();
    TRegistroD355& z = r.RegistroD350.New().RegistroD355.New();
    z.RegistroD360.New();
    z.RegistroD365.New().RegistroD370.New();
    z.RegistroD390.New();
    TRegistroD400& summary = r.RegistroD400.New();
    summary.RegistroD410.New().RegistroD411.New();
    summary.RegistroD420.New();
    TRegistroD500& bill = r.RegistroD500.New();
    bill.RegistroD510.New();
    bill.RegistroD530.New();
    bill.RegistroD590.New();
    TRegistroD600& consolidated = r.RegistroD600.New();
    consolidated.RegistroD610.New();
    consolidated.RegistroD690.New();
    r.RegistroD695.New().RegistroD696.New().RegistroD697.New();
}

// Adds 24 different registers below E001, matching the 24 in the final count. The four trees E100,
// E200, E300 and E500 are independent of each other.
void FillE(TBloco_E& e) {
    TRegistroE001& r = e.GetRegistroE001();
    r.IND_MOV = 0;
    // E110 is a plain member of E100 and not a list, so it exists without a call to New.
    TRegistroE110& icms = e.AddRegistroE100().RegistroE110;
    TRegistroE111& adjustment = icms.RegistroE111.New();
    adjustment.RegistroE112.New();
    adjustment.RegistroE113.New();
    icms.RegistroE115.New();
    icms.RegistroE116.New();
    TRegistroE210& st = e.AddRegistroE200().RegistroE210.New();
    TRegistroE220& stAdjustment = st.RegistroE220.New();
    stAdjustment.RegistroE230.New();
    stAdjustment.RegistroE240.New();
    st.RegistroE250.New();
    // The E300 tree is missing from files of the oldest layouts, but both versions used by the
    // test are late enough to include it.
    TRegistroE310& difal = r.RegistroE300.New().RegistroE310.New();
    TRegistroE311& difalAdjustment = difal.RegistroE311.New();
    difalAdjustment.RegistroE312.New();
    difalAdjustment.RegistroE313.New();
    difal.RegistroE316.New();
    TRegistroE500& ipi = r.RegistroE500.New();
    ipi.RegistroE510.New();
    ipi.RegistroE520.New().RegistroE530.New().RegistroE531.New();
}

// Takes the period from the caller because block K compares its dates with it, and one date
// outside would stop the whole file. It adds 20 different registers below K001, the 20 in the
// final count.
void FillK(TBloco_K& k, const DateTime& start, const DateTime& end) {
    TRegistroK001& r = k.GetRegistroK001();
    r.IND_MOV = 0;
    TRegistroK100& m = r.RegistroK100.New();
    m.DT_INI = start;
    m.DT_FIN = end;
    // The stock date has to equal the end of the K100 period; any other day is refused.
    m.RegistroK200.New().DT_EST = end;
    // Left without document and dates, which the order checks accept. Giving only one of these
    // fields would make others required.
    m.RegistroK210.New().RegistroK215.New();
    m.RegistroK220.New().DT_MOV = start;
    m.RegistroK230.New().RegistroK235.New();
    TRegistroK250& production = m.RegistroK250.New();
    production.DT_PROD = start;
    production.RegistroK255.New();
    m.RegistroK260.New().RegistroK265.New();
    m.RegistroK270.New().RegistroK275.New();
    // Corrected stock must be dated before the period starts, so the day before is the latest date
    // that passes: February 29 for a period starting on March 1, 2024.
    m.RegistroK280.New().DT_EST = start.AddDays(-1);
    TRegistroK290& joint = m.RegistroK290.New();
    // Quantities in K291 and K302 must be above zero, so a blank register would stop the file
    // here.
    joint.RegistroK291.New().QTD = 1;
    joint.RegistroK292.New().QTD = 1;
    TRegistroK300& other = m.RegistroK300.New();
    other.DT_PROD = start;
    other.RegistroK301.New().QTD = 1;
    other.RegistroK302.New().QTD = 1;
}

TEST_F(Efd, EveryRegisterHasTheFieldsOfItsLayout) {
    // The two versions lie on either side of v013, where C191 begins, so one register is expected
    // in the second pass and not in the first.
    for (TQkVersao version : {TQkVersao::v012, TQkVersao::v016}) {
        SCOPED_TRACE(QkEFDBlocos::CodVerToText(version));
        Period(2024, 3);
        Company();
        sped.Bloco_0.Registro0000.UF = "PE";
        // State and version are changed after Company, which would otherwise set them back to RS
        // and v016.
        sped.Bloco_0.Registro0000.COD_VER = version;
        FillC(sped.Bloco_C);
        FillD(sped.Bloco_D);
        FillE(sped.Bloco_E);
        TRegistroG125& movement = sped.Bloco_G.GetRegistroG001().RegistroG110.New().RegistroG125.New();
        // The flag may be set after the children are added, because nothing is written until
        // GenerateFile.
        sped.Bloco_G.GetRegistroG001().IND_MOV = 0;
        movement.RegistroG126.New();
        movement.RegistroG130.New().RegistroG140.New();
        // The dates come from the generator itself, so the K100 covers exactly the period of the
        // file.
        FillK(sped.Bloco_K, sped.DT_INI(), sped.DT_FIN());
        sped.GenerateFile();
        EXPECT_EQ(test::SpedRecount(File()), Strings{});
        // A set keeps each code once, so the many 9900 lines of block 9 count as a single
        // register.
        std::set<std::string> codes;
        for (const std::string& code : Codes()) codes.insert(code);
        // blocks 0, B, C, D, E, G, H, K, 1 and 9; C191 only from layout 013
        const std::size_t c = 2 + 76 - (version < TQkVersao::v013 ? 1 : 0);
        // In each pair in brackets, the 2 stands for the opening and closing lines and the other
        // number for the registers between them. Blocks without such a pair were not filled here.
        // The sum is 185 for v012 and 186 for v016.
        EXPECT_EQ(codes.size(), 3 + 2 + c + (2 + 38) + (2 + 24) + (2 + 5) + 2 + (2 + 20) + 2 + 4)
            << "every register written";
    }
}

}  // namespace
}  // namespace qk::sped::efd
