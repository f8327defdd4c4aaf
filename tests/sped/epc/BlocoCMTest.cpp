/*
 * Fills blocks C and M of a SPED PIS/Cofins generator and compares the text it writes. Tests set
 * records through references into the generator's tree, call Generate, which writes the file and
 * has it recounted, and then read that file back with Lines and Field. Field counts from 1 and
 * number 1 is the record code, so the first value of a line is field 2. An Add call attaches to
 * the latest parent, so call order shapes the tree, while the writer decides the order of the
 * lines. Money is given in ten-thousandths: FromRaw(8300) is written as 0,83.
 */
#include "EpcFixture.h"

namespace qk::sped::epc {
namespace {

// A document of two items under a new establishment of block C.
TRegistroC100& Document(TBloco_C& c, TQkCodSit situation = TQkCodSit::s00) {
    TRegistroC100& d = c.AddRegistroC100();
    d.IND_OPER = 1;
    d.COD_PART = "P1";
    d.COD_MOD = "55";
    d.COD_SIT = situation;
    d.SER = "1";
    d.NUM_DOC = "123";
    d.CHV_NFE = "43240311222333000181550010000001231000001237";
    d.DT_DOC = DateTime::FromDate(2024, 3, 5);
    d.DT_E_S = d.DT_DOC;
    // Raw 1,000,000 is 100,00, the sum of the two items of 50,00 below.
    d.VL_DOC = Money::FromRaw(10000 * 100);
    d.VL_MERC = d.VL_DOC;
    // The written code of pg9 depends on the period, which two tests rely on: it is 2 in March
    // 2024 and 9 in June 2012.
    d.IND_PGTO = TQkIndPgto::pg9;
    for (const char* n : {"1", "2"}) {
        // The call takes no parent: both items land under the document just added, so it must
        // follow AddRegistroC100.
        TRegistroC170& i = c.AddRegistroC170();
        i.NUM_ITEM = n;
        i.COD_ITEM = "A";
        i.QTD = 1.5;
        i.VL_ITEM = Money::FromRaw(5000 * 100);
        i.CFOP = "5102";
        i.CST_PIS = TQkCstPis::stpisValorAliquotaNormal;
        // The rate and the amount are set without a base, and nothing is set for Cofins, so the
        // item shows how absent values are written next to filled ones.
        i.ALIQ_PIS = 1.65;
        i.VL_PIS = Money::FromRaw(83 * 100);
    }
    return d;
}

// Gives each test March 2024, a filled company and one establishment. Epc::SetUp has to run first,
// as it sets the output folder, the error collector and the fixed today. A test that needs another
// month calls Period again before it generates.
struct EpcBlockC : Epc {
    void SetUp() override {
        Epc::SetUp();
        Period(2024, 3);
        Company();
        // Marks the block as having data. Block A is left unmarked in these tests, and its opening
        // line is then |A001|1|.
        sped.Bloco_C.SetHasData(true);
        sped.Bloco_C.AddRegistroC010().CNPJ = "11222333000181";
    }
};

TEST_F(EpcBlockC, DocumentsAndItemsFollowTheirLayouts) {
    TRegistroC100& d = Document(sped.Bloco_C);
    d.RegistroC120.NewItem().NUM_DOC__IMP = "DI1";
    TRegistroC180& consolidation = sped.Bloco_C.AddRegistroC180();
    consolidation.COD_MOD = "65";
    consolidation.COD_ITEM = "A";
    sped.Bloco_C.AddRegistroC181().CFOP = "5102";
    sped.Bloco_C.AddRegistroC181().CFOP = "5405";  // under the same C180
    sped.Bloco_C.AddRegistroC185().CFOP = "5102";
    Generate();
    // Lines compares the start of each line after its first bar, so a full code picks one record
    // type and a single letter picks a whole block.
    const std::string c100 = Lines("C100")[0];
    EXPECT_EQ(Field(c100, 13), "2");     // IND_PGTO "no payment" from 2012-07
    EXPECT_EQ(Field(c100, 14), "0,00");  // a zero amount of a regular document
    const std::string item = Lines("C170")[0];
    // Decimals depend on the field: a quantity has five, a rate four and an amount two, so 1.5
    // becomes 1,50000 while 1.65 becomes 1,6500.
    EXPECT_EQ(Field(item, 5), "1,50000");
    EXPECT_EQ(Field(item, 22), "");  // IPI amounts at zero
    EXPECT_EQ(Field(item, 26), "");  // no PIS base
    EXPECT_EQ(Field(item, 27), "1,6500");
    EXPECT_EQ(Field(item, 30), "0,83");
    EXPECT_EQ(Field(item, 36), "0,00");  // an absent Cofins amount is zero
    EXPECT_EQ(Field(Lines("C120")[0], 6), "");  // no drawback act: empty, not twenty zeros
    EXPECT_EQ(Lines("C181").size(), 2u);
    EXPECT_EQ(Lines("C010"), Strings{"|C010|11222333000181|1|"});
}

// Document fills the participant, the dates and the amounts in both cases, and none of them may
// reach the line. The 44-digit key is kept for situation 02 but dropped for 05, so the two
// situations can't share one expected line.
TEST_F(EpcBlockC, VoidDocumentsKeepOnlyWhatNamesThem) {
    Document(sped.Bloco_C, TQkCodSit::s02);
    Document(sped.Bloco_C, TQkCodSit::s05);
    Generate();
    const Strings lines = Lines("C100");
    // An ASSERT, because with fewer lines the indexing below would read past the end of the
    // vector.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "|C100|1|0||55|02|1|123|43240311222333000181550010000001231000001237|||||||||||||||||||||");
    EXPECT_EQ(lines[1], "|C100|1|0||55|05|1|123||||||||||||||||||||||");
}

TEST_F(EpcBlockC, PaymentOtherBeforeJuly2012) {
    // Replaces the March 2024 set by the fixture. June 2012 is the last month in which pg9 is
    // still written as 9.
    Period(2012, 6);
    Document(sped.Bloco_C);
    Generate();
    EXPECT_EQ(Field(Lines("C100")[0], 13), "9");
}

// A file can be fed in passes: IniciaGeracao starts it, WriteBloco_C(false) writes what has been
// added so far, and Generate finishes it. Three documents of two items each must give 3 C100 and 6
// C170 lines, with one C001 and one C010 for each of the two establishments, however many passes
// wrote them.
TEST_F(EpcBlockC, PassesOpenTheBlockOnceAndFreeWhatTheyWrote) {
    sped.IniciaGeracao();
    Document(sped.Bloco_C);
    sped.WriteBloco_C(false);
    // The pass removes the documents but keeps their establishment, which the next Document call
    // needs as its parent. A reference returned by Document must not be used after this.
    EXPECT_EQ(sped.Bloco_C.RegistroC001.RegistroC010.GetItem(0).RegistroC100.Count(), 0);
    Document(sped.Bloco_C);  // more documents of the same establishment
    sped.WriteBloco_C(false);
    sped.Bloco_C.AddRegistroC010().CNPJ = "11444777000161";
    Document(sped.Bloco_C);
    // Writes the second establishment and the rest of the file, and must not open block C again.
    Generate();
    EXPECT_EQ(Lines("C001").size(), 1u);
    EXPECT_EQ(Lines("C010").size(), 2u);
    EXPECT_EQ(Lines("C100").size(), 3u);
    EXPECT_EQ(Lines("C170").size(), 6u);
    EXPECT_EQ(Lines("A001"), Strings{"|A001|1|"});
}

TEST_F(EpcBlockC, EstablishmentCnpjIsCheckedNotCut) {
    // The fixture's number ends in 81, so 82 breaks the last check digit. The failure goes to
    // OnError as a message and doesn't stop the generation.
    sped.Bloco_C.RegistroC001.RegistroC010.GetItem(0).CNPJ = "11222333000182";
    Generate();
    EXPECT_EQ(errors, Strings{"(C-010) ESTABELECIMENTO: O CNPJ \"11222333000182\" digitado é inválido!"});
}

// Has no SetUp of its own, because the tests choose their own period, version and company type.
// Period and Company must therefore be called in the test before it generates.
struct EpcBlockM : Epc {
    void Fill() {
        sped.Bloco_M.SetHasData(true);
        // M200 is a single record reached with a Get call, not added to a list. The block writes
        // it even when nobody fills it, and the same goes for M600.
        sped.Bloco_M.GetRegistroM200().VL_TOT_CONT_REC = Money::FromRaw(1234 * 100);
        sped.Bloco_M.AddRegistroM205().NUM_CAMPO = "8";
        TRegistroM210& pis = sped.Bloco_M.AddRegistroM210();
        pis.COD_CONT = TQkCodCont::ccNaoAcumAliqBasica;
        pis.ALIQ = 1.65;
        sped.Bloco_M.AddRegistroM605().COD_REC = "5856";
        sped.Bloco_M.AddRegistroM610().COD_CONT = TQkCodCont::ccAcumAliqBasica;
    }
};

// A marked block with no entries still writes both consolidations, with their amounts at 0,00. The
// closing line counts itself: M001, M200, M600 and M990 make 4.
TEST_F(EpcBlockM, EmptyAssessmentHasItsTwoConsolidations) {
    Period(2024, 3);
    Company();
    sped.Bloco_M.SetHasData(true);
    Generate();
    EXPECT_EQ(Lines("M"), (Strings{"|M001|0|", "|M200|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
                                   "|M600|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
                                   "|M990|4|"}));
}

// M210 grows from 13 to 16 fields at version 005, which moves the rate from field 5 to field 8.
// Fill leads to eight lines: M001, M200, M205, M210, M600, M605, M610 and M990. A cooperative gets
// two more, one of them M611, which makes ten.
TEST_F(EpcBlockM, DetailFormFollowsTheVersionAndCooperativesGetTheirComposition) {
    const struct {
        TQkCodVer version;
        TQkIndNatPJ nature;
        std::size_t fields;
        int lines;
    } cases[] = {
        {TQkCodVer::v001, TQkIndNatPJ::indNatPJSocEmpresariaGeral, 13, 8},
        {TQkCodVer::v004, TQkIndNatPJ::indNatPJSocEmpresariaGeral, 13, 8},
        {TQkCodVer::v005, TQkIndNatPJ::indNatPJSocCooperativa, 16, 10},
        {TQkCodVer::v006, TQkIndNatPJ::indNatPJSocEmpresariaGeral, 16, 8},
    };
    for (const auto& c : cases) {
        // The same generator is refilled in each round, so the exact line counts also show that
        // nothing of the round before is left over.
        Period(2024, 3);
        Company(c.version);
        sped.Bloco_0.Registro0000.IND_NAT_PJ = c.nature;
        Fill();
        Generate();
        const std::string m210 = Lines("M210")[0];
        // Bars enclose the fields, so a line has one bar more than it has fields: 14 bars for 13
        // fields, 17 for 16.
        EXPECT_EQ(static_cast<std::size_t>(std::count(m210.begin(), m210.end(), '|')) - 1, c.fields);
        EXPECT_EQ(Field(m210, c.fields == 16 ? 8 : 5), "1,6500");
        EXPECT_EQ(Lines("M990"), Strings{"|M990|" + std::to_string(c.lines) + "|"});
        EXPECT_EQ(Lines("M611").size(), c.lines == 10 ? 1u : 0u);
        // The field number given as 8 is filled to two digits, and the code that Fill leaves unset
        // becomes six zeros.
        EXPECT_EQ(Lines("M205"), Strings{"|M205|08|000000|0,00|"});
    }
}

// The first Generate leaves a complete file, and the second attempt fails on a code outside its
// table. The older file must keep its lines, and the folder must still hold a single entry, so a
// failed run may not leave a partial file beside it.
TEST_F(EpcBlockM, FailureInTheAssessmentLeavesTheOlderFile) {
    Period(2024, 3);
    Company();
    Generate();
    const Strings before = test::SpedLines(File());
    Period(2024, 3);
    Company();
    Fill();
    sped.Bloco_M.GetRegistroM600().RegistroM610.GetItem(0).COD_CONT = static_cast<TQkCodCont>(40);
    EXPECT_THROW(sped.GenerateFile(), EQkSPEDException);
    EXPECT_EQ(test::SpedLines(File()), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace qk::sped::epc

namespace qk::sped::epc {
namespace {

// Records are added out of file order here: C195 before C191, and C489 before the C405 reductions.
// The writer must put C191 first, and C489 after both reductions, each of which keeps its own C481
// and C485 right behind it.
TEST_F(EpcBlockC, ConsumerSalesAndPrintersInTheirOrder) {
    TRegistroC010& e = sped.Bloco_C.RegistroC001.RegistroC010.Last();
    TRegistroC190& period = e.RegistroC190.NewItem();
    period.COD_MOD = "55";
    period.DT_INI = DateTime::FromDate(2024, 3, 1);
    TRegistroC195& cofins = period.RegistroC195.NewItem();
    cofins.CFOP = 5102;
    period.RegistroC191.NewItem().CFOP = 5102;
    period.RegistroC199.NewItem();
    // The field is six digits wide: 0 is written as empty, 123 is filled to 000123, and the seven
    // digits of 1234567 are kept whole and reported as an error.
    for (std::int64_t first : {0, 123, 1234567}) {
        TRegistroC380& sales = e.RegistroC380.NewItem();
        sales.COD_MOD = "2";
        sales.NUM_DOC_INI = first;
    }
    TRegistroC395& sale = e.RegistroC395.NewItem();
    sale.RegistroC396.NewItem().NAT_BC_CRED = static_cast<TQkNatBcCred>(13);
    sale.RegistroC396.NewItem();
    TRegistroC400& printer = e.RegistroC400.NewItem();
    printer.RegistroC489.NewItem().NUM_PROC = "P";  // added before the reductions
    for (int z = 0; z < 2; ++z) {
        TRegistroC405& reduction = printer.RegistroC405.NewItem();
        reduction.RegistroC481.NewItem();
        reduction.RegistroC485.NewItem();
    }
    e.RegistroC490.NewItem().RegistroC495.NewItem();
    Generate();
    Strings codes;
    for (const std::string& line : Lines("C")) codes.push_back(line.substr(1, 4));
    EXPECT_EQ(codes, (Strings{"C001", "C010", "C190", "C191", "C195", "C199", "C380", "C380", "C380", "C395", "C396",
                              "C396", "C400", "C405", "C481", "C485", "C405", "C481", "C485", "C489", "C490", "C495",
                              "C990"}));
    EXPECT_EQ(Field(Lines("C190")[0], 3), "01032024");  // DT_REF_INI
    EXPECT_EQ(Field(Lines("C191")[0], 11), "");        // an absent PIS/Pasep
    EXPECT_EQ(Field(Lines("C195")[0], 11), "0,00");    // Cofins always a number
    const Strings sales = Lines("C380");
    EXPECT_EQ(Field(sales[0], 5), "");
    EXPECT_EQ(Field(sales[1], 5), "000123");
    EXPECT_EQ(Field(sales[2], 5), "1234567");  // never cut
    EXPECT_EQ(Field(sales[0], 2), "02");
    EXPECT_EQ(errors, Strings{"Registro C380, campo NUM_DOC_INI: o valor 1234567 tem mais que 6 dígitos"});
    const Strings items = Lines("C396");
    EXPECT_EQ(Field(items[0], 5), "13");
    EXPECT_EQ(Field(items[1], 5), "");
    EXPECT_EQ(Field(Lines("C481")[0], 4), "");  // no hook: an absent base is empty
    // Writing empties the lists below an establishment, so records have to be read or changed
    // before Generate.
    EXPECT_EQ(e.RegistroC400.Count(), 0);
}

// A hook receives one flag per amount. Set to true, it makes a zero amount empty; left false, the
// zero is written as a number. A flag has no effect on an amount that isn't zero.
TEST_F(EpcBlockC, HooksDecideWhichZeroAmountsAreEmpty) {
    TRegistroC010& e = sped.Bloco_C.RegistroC001.RegistroC010.Last();
    TRegistroC400& printer = e.RegistroC400.NewItem();
    for (int z = 0; z < 2; ++z) {
        TRegistroC405& reduction = printer.RegistroC405.NewItem();
        for (int i = 0; i < 2; ++i) reduction.RegistroC481.NewItem().VL = 5.0;
    }
    TRegistroC491& coupon = e.RegistroC490.NewItem().RegistroC491.NewItem();
    coupon.ALIQ = 1.65;
    // The hook captures this by reference, so it has to live until Generate returns. Two
    // reductions of two details make four calls.
    int calls = 0;
    sped.EventsBloco_C.setOnBeforeWriteRegistroC481(
        [&](TRegistroC481& r, bool&, bool& aliq, bool&, bool&, bool& vl) {
            // the first call only: the flag stays for the rest of its list
            if (calls++ == 0) aliq = true;
            vl = true;  // a non-zero amount is written all the same
            // The counter has already been raised, so the first record gets 1,00 and the second
            // 2,00. Finding 2,00 in the second line shows that a change made in the hook reaches
            // the file.
            r.VL_ITEM = Money::FromRaw(calls * 10000);
        });
    sped.EventsBloco_C.setOnBeforeWriteRegistroC491([](TRegistroC491&, bool&, bool& aliq, bool&, bool&, bool&) {
        aliq = true;
    });
    Generate();
    const Strings details = Lines("C481");
    ASSERT_EQ(details.size(), 4u);
    for (const std::string& d : details) {
        EXPECT_EQ(Field(d, 4), "0,00");  // flag left false: a zero base is a number
        EXPECT_EQ(Field(d, 8), "5,00");
    }
    // carried to the second of its reduction, not to the next reduction
    EXPECT_EQ(Field(details[0], 5), "");
    EXPECT_EQ(Field(details[1], 5), "");
    EXPECT_EQ(Field(details[2], 5), "0,0000");
    EXPECT_EQ(Field(details[1], 3), "2,00");
    EXPECT_EQ(Field(Lines("C491")[0], 7), "1,6500");
    EXPECT_TRUE(sped.EventsBloco_C.OnBeforeWriteRegistroC481());
}

// The cases move version and month together: 005 in April 2015 gives a C500 of 14 fields and no
// C860, 006 in May 2015 gives 15 fields and one C860. The records filled are the same in both
// rounds.
TEST_F(EpcBlockC, UtilityBillsByVersionAndCouponsFromMay2015) {
    const struct {
        TQkCodVer version;
        int year, month;
        std::size_t fields, coupons;
    } cases[] = {
        {TQkCodVer::v005, 2015, 4, 14, 0},
        {TQkCodVer::v006, 2015, 5, 15, 1},
    };
    for (const auto& c : cases) {
        Period(c.year, c.month);
        Company(c.version);
        sped.Bloco_C.SetHasData(true);
        TRegistroC010& e = sped.Bloco_C.AddRegistroC010();
        e.CNPJ = "11222333000181";
        TRegistroC500& bill = e.RegistroC500.NewItem();
        bill.COD_MOD = "06";
        bill.NUM_DOC = 1234;
        bill.RegistroC501.NewItem().NAT_BC_CRED = static_cast<TQkNatBcCred>(4);
        bill.RegistroC501.NewItem();
        TRegistroC600& issued = e.RegistroC600.NewItem();
        issued.COD_MUN = 123;
        issued.QTD_CONS = 12;
        issued.RegistroC605.NewItem();
        TRegistroC860& sat = e.RegistroC860.NewItem();
        TRegistroC870& st = sat.RegistroC870.NewItem();
        // This CST leaves the rate in field 8 empty, while the second C870, with its CST unset,
        // writes 0,0000.
        st.CST_PIS = TQkCstPis::stpisValorAliquotaPorST;
        sat.RegistroC870.NewItem();
        sat.RegistroC880.NewItem();
        Generate();
        const std::string line = Lines("C500")[0];
        EXPECT_EQ(static_cast<std::size_t>(std::count(line.begin(), line.end(), '|')) - 1, c.fields);
        EXPECT_EQ(Field(line, 6), "000");
        // Numbers are filled with zeros to the width of their field: nine digits here, seven for
        // the town code 123 in C600, and three for the subseries left unset.
        EXPECT_EQ(Field(line, 7), "000001234");
        const Strings credits = Lines("C501");
        EXPECT_EQ(Field(credits[0], 4), "04");
        EXPECT_EQ(Field(credits[1], 4), "");
        EXPECT_EQ(Field(Lines("C600")[0], 3), "0000123");
        EXPECT_EQ(Field(Lines("C600")[0], 7), "12,00");
        EXPECT_EQ(Lines("C860").size(), c.coupons);
        if (c.coupons > 0) {
            const Strings values = Lines("C870");
            EXPECT_EQ(Field(values[0], 8), "");
            EXPECT_EQ(Field(values[1], 8), "0,0000");
            EXPECT_EQ(Field(values[0], 4), "0,00");  // an absent value counts as zero
        }
    }
}

}  // namespace
}  // namespace qk::sped::epc

namespace qk::sped::epc {
namespace {

// The writer finishes everything below one parent before it starts the next. The second M210
// therefore comes after the M230 of the first, and each M800 is followed by its own two M810
// lines.
TEST_F(EpcBlockM, CreditsAdjustmentsAndUntaxedRevenuesOnBothSides) {
    Period(2024, 3);
    Company();
    sped.Bloco_M.SetHasData(true);
    TRegistroM001& m = sped.Bloco_M.RegistroM001;
    TRegistroM100& credit = m.RegistroM100.NewItem();
    credit.COD_CRED = "101";
    credit.Bases.NewItem().NAT_BC_CRED = static_cast<TQkNatBcCred>(2);
    credit.Bases.NewItem();  // no nature after one with a nature
    credit.Ajustes.NewItem().Detalhes.NewItem().DET_ALIQ = Money::FromRaw(16500);
    TRegistroM210& detail = sped.Bloco_M.AddRegistroM210();
    detail.AjustesBase.NewItem().COD_AJ_BC = TQkTabCodAjBaseCalcContrib::aj41;
    detail.AjustesBase.NewItem();
    detail.Ajustes.NewItem().Detalhes.NewItem();
    detail.Diferimentos.NewItem();
    // A second detail without children, which must not repeat any of the first one's M215 to M230
    // lines.
    sped.Bloco_M.AddRegistroM210();
    m.RegistroM300.NewItem().PER_APUR = "022024";
    m.RegistroM400.NewItem().Detalhes.NewItem();
    m.RegistroM500.NewItem().Bases.NewItem();
    sped.Bloco_M.AddRegistroM610().Diferimentos.NewItem();
    m.RegistroM700.NewItem();
    for (int i = 0; i < 2; ++i) {
        TRegistroM800& untaxed = m.RegistroM800.NewItem();
        untaxed.CST = TQkCstCofins::stcofinsAliquotaZero;
        for (int j = 0; j < 2; ++j) untaxed.Detalhes.NewItem().NAT_REC = "405";
    }
    Generate();
    Strings codes;
    for (const std::string& line : Lines("M")) codes.push_back(line.substr(1, 4));
    EXPECT_EQ(codes, (Strings{"M001", "M100", "M105", "M105", "M110", "M115", "M200", "M210", "M215", "M215", "M220",
                              "M225", "M230", "M210", "M300", "M400", "M410", "M500", "M505", "M600", "M610", "M630",
                              "M700", "M800", "M810", "M810", "M800", "M810", "M810", "M990"}));
    const Strings bases = Lines("M105");
    EXPECT_EQ(Field(bases[0], 2), "02");
    EXPECT_EQ(Field(bases[1], 2), "");
    EXPECT_EQ(Field(Lines("M115")[0], 5), "1,6500");
    EXPECT_EQ(Field(Lines("M215")[0], 4), "41");
    EXPECT_EQ(Field(Lines("M800")[0], 2), "06");
    EXPECT_TRUE(Lines("M350").empty());  // no payroll
}

// A negative or zero payroll writes no M350 at all. The value 150000 is in hundredths, so the
// factor of 100 turns it into the raw amount for 1500,00.
TEST_F(EpcBlockM, PayrollContributionOnlyWithAPayroll) {
    for (const std::int64_t payroll : {-100, 0, 150000}) {
        Period(2024, 3);
        Company();
        sped.Bloco_M.SetHasData(true);
        sped.Bloco_M.RegistroM001.RegistroM350.VL_TOT_FOL = Money::FromRaw(payroll * 100);
        Generate();
        EXPECT_EQ(Lines("M350").size(), payroll > 0 ? 1u : 0u) << payroll;
    }
    // Reads the file of the last round, the one that has a payroll.
    EXPECT_EQ(Lines("M350"), Strings{"|M350|1500,00|0,00|0,00|0,00|0,00|"});
}

}  // namespace
}  // namespace qk::sped::epc
