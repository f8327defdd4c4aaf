// Block C: the documents of goods with their items and analytic records,
// written in passes, their layouts by version and period, and the hooks a
// program may set.

#include <gtest/gtest.h>

#include "EfdFixture.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Strings.h"

namespace qk::sped::efd {
namespace {

// Each test starts in March 2024 with the company's data set. Tests that need another period or a
// new file call Period and Company again in the middle. `c` is only a shorter name for the block
// inside `sped`, so what is added through it is what GenerateFile writes.
struct BlocoC : Efd {
    TBloco_C& c = sped.Bloco_C;

    void SetUp() override {
        Efd::SetUp();
        Period(2024, 3);
        Company();
    }
    // The access key of a note of that number, with its check digit.
    static std::string KeyOf(const std::string& number) {
        // 25 fixed digits, the number filled to 9 and 9 more fixed digits make 43; the check digit
        // brings the key to 44. The fixed part carries model 55 whatever model the note has, so a
        // key from here does not follow the `model` given to Invoice.
        const std::string digits = "4324031122233300018155001" + PadLeft(number, 9, '0') + "100000001";
        int digit = 0;
        pcnAuxiliar::ComputeKeyCheckDigit(digit, digits);
        return digits + std::to_string(digit);
    }
    // Adds a complete regular output note to the block and returns it for changes. It also becomes
    // the document that later Item and AddRegistroC190 calls hang their records on, so the order
    // of the calls in a test decides which note owns what.
    TRegistroC100& Invoice(const std::string& number, const std::string& model = "55") {
        // 0 declares that the block has data. Left at its default of 1, the block is written as
        // empty even when it holds documents.
        c.GetRegistroC001().IND_MOV = 0;
        TRegistroC100& d = c.AddRegistroC100();
        d.IND_OPER = 1;
        d.COD_PART = "C1";
        d.COD_MOD = model;
        d.SER = "1";
        d.NUM_DOC = number;
        d.CHV_NFE = KeyOf(number);
        d.DT_DOC = d.DT_E_S = DateTime::FromDate(2024, 3, 5);
        d.VL_DOC = d.VL_MERC = Money::Parse("100");
        d.IND_FRT = TQkIndFrt::f9;
        return d;
    }
    // Hangs an item on the document added last; without one, AddRegistroC170 throws.
    TRegistroC170& Item(const std::string& number, double quantity) {
        TRegistroC170& i = c.AddRegistroC170();
        i.NUM_ITEM = number;
        i.COD_ITEM = "A" + number;
        i.QTD = quantity;
        i.UNID = "UN";
        i.VL_ITEM = Money::Parse("50");
        // Given short on purpose: the layout fills it to three digits, and 000 is expected in the
        // file.
        i.CST_ICMS = "0";
        i.CFOP = "5102";
        return i;
    }
};

TEST_F(BlocoC, ADocumentWithItemsAndAVoidedOneLeaveOnlyWhatTheLayoutAsks) {
    Invoice("123");
    TRegistroC170& first = Item("1", 2);
    // The PIS fields have forms of their own: CST "1" is written 01, the rate 1,6500 with four
    // places and the quantity 10,000 with three.
    first.CST_PIS = "1";
    first.ALIQ_PIS_PERC = Money::Parse("1,65");
    first.QUANT_BC_PIS = 10;
    // This value comes out as an empty field, while the second item, which leaves the indicator
    // alone, writes 0.
    first.IND_APUR = 2;
    // Quantities of C170 carry five places, so 1.23456 arrives whole and the 2 of the first item
    // becomes 2,00000.
    Item("2", 1.23456);
    TRegistroC190& total = c.AddRegistroC190();
    total.CST_ICMS = "000";
    total.CFOP = "5102";
    total.ALIQ_ICMS = Money::Parse("17");
    total.VL_OPR = Money::Parse("100");
    // a cancelled NFC-e: who it was, nothing more
    TRegistroC100& voided = Invoice("124", "65");
    voided.COD_SIT = 2;
    // The freight, the item and the analytic record below are there to be left out: with situation
    // 02 the C100 keeps only its identification, and no C170 or C190 follows it.
    voided.VL_FRT = Money::Parse("3");
    Item("1", 1);
    c.AddRegistroC190();
    sped.GenerateFile();

    // SpedRecount returns a text for what it finds amiss in the finished file, so an empty list is
    // the pass.
    EXPECT_EQ(test::SpedRecount(File()), Strings{});
    const std::string key123 = KeyOf("123");
    const std::string key124 = KeyOf("124");
    // C990 counts itself and the opening: C001, two C100, two C170, one C190 and C990 make 7.
    EXPECT_EQ(Lines("C"),
              (Strings{"|C001|0|",
                       "|C100|1|0|C1|55|00|1|123|" + key123 +
                           "|05032024|05032024|100,00|0|0,00|0,00|100,00|9|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|||||",
                       "|C170|1|A1||2,00000|UN|50,00|0,00|0|000|5102||0,00|0,00|0,00|0,00|0,00|0,00|||"
                       "|0,00|0,00|0,00|01||1,6500|10,000|||||||||||",
                       "|C170|2|A2||1,23456|UN|50,00|0,00|0|000|5102||0,00|0,00|0,00|0,00|0,00|0,00|0||"
                       "|0,00|0,00|0,00|||||||||||||||",
                       "|C190|000|5102|17,00|100,00|0,00|0,00|0,00|0,00|0,00|0,00||",
                       "|C100|1|0||65|02|1|124|" + key124 + "|||||||||||||||||||||",
                       "|C990|7|"}));
    // Index 3 is the third character of the register code, after the leading delimiter: 0 stands
    // for C100 with 29 fields, 7 for C170 with 38, and what remains is C190 with 12. The code
    // itself counts as a field.
    for (const std::string& line : Lines("C1")) EXPECT_EQ(FieldCount(line), line[3] == '0' ? 29u : line[3] == '7' ? 38u : 12u);
    EXPECT_EQ(c.GetRegistroC001().RegistroC100.Count(), 0) << "let go once written";
    // The streamed text is evaluated only when the expectation fails, which is when the list has a
    // front.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(BlocoC, PassesShareOneOpeningAndOneCount) {
    TempDir other;
    int documents = 0;
    // Two documents and then three, numbered on from 1 to 5, so the totals below can be right only
    // if the second pass adds to the first.
    for (int pass : {2, 3}) {
        for (int i = 0; i < pass; ++i) Invoice(std::to_string(++documents));
        sped.IniciaGeracao();
        sped.WriteBlockC(false);
        EXPECT_EQ(c.GetRegistroC001().RegistroC100.Count(), 0) << "a pass holds only its own documents";
    }
    sped.GenerateFile();
    EXPECT_EQ(test::SpedRecount(File()), Strings{});
    const Strings codes = Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "C001"), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "C100"), 5);
    EXPECT_NE(std::find(codes.begin(), codes.end(), "C990"), codes.end());
    const Strings lines = test::SpedLines(File());
    // One C001, five C100 and the C990 itself.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "|C990|7|"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "|9900|C100|5|"), lines.end());

    // without data the documents stay for the clean-up
    Company();
    // Added directly and not through Invoice, so IND_MOV is not set to 0. The document is then
    // passed over, and the block consists of its opening and its closing, 2 lines.
    c.AddRegistroC100();
    sped.GenerateFile();
    EXPECT_EQ(Lines("C"), (Strings{"|C001|1|", "|C990|2|"}));
}

TEST_F(BlocoC, CodesAndFieldsFollowTheVersionAndThePeriod) {
    struct Case {
        int year;
        TQkVersao version;
        // The code expected in the file for the same enum value f3: 1, 0 or 3, depending on the
        // row.
        std::string freight;  // own transport of the sender
        std::size_t c113Fields, c170Fields;
    };
    // Year and version move together from row to row. C113 gains a field in the second row, C170
    // gains one in the third, and C191 appears in the third only.
    const Case cases[] = {
        {2011, TQkVersao::v010, "1", 9, 37},
        {2015, TQkVersao::v011, "0", 10, 37},
        {2019, TQkVersao::v013, "3", 10, 38},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.year);
        Period(k.year, 3);
        Company();
        sped.Bloco_0.Registro0000.COD_VER = k.version;
        TRegistroC100& d = Invoice("1");
        d.IND_FRT = TQkIndFrt::f3;
        d.RegistroC110.New().RegistroC113.New().CHV_DOCe = "K";
        Item("1", 1);
        c.AddRegistroC190().RegistroC191.New();
        sped.GenerateFile();
        EXPECT_EQ(test::SpedRecount(File()), Strings{});
        const Strings c100 = Lines("C100");
        // ASSERT, because the lines below index into the list; a failure here ends the whole test
        // and not just this row.
        ASSERT_EQ(c100.size(), 1u);
        EXPECT_EQ(FieldCount(c100[0]), 29u);
        // Fields count from 1 with the register code as the first, so 17 is the value after the
        // merchandise total.
        EXPECT_EQ(Field(c100[0], 17), k.freight) << "IND_FRT";
        EXPECT_EQ(FieldCount(Lines("C113").at(0)), k.c113Fields);
        EXPECT_EQ(FieldCount(Lines("C170").at(0)), k.c170Fields);
        EXPECT_EQ(Lines("C191").size(), k.version >= TQkVersao::v013 ? 1u : 0u);
    }
}

TEST_F(BlocoC, ItemComplementsByStatePeriodAndProfile) {
    struct Case {
        int year, month;
        TQkVersao version;
        std::string uf;
        std::size_t c176Fields, c177Lines;
        std::string payment;  // IND_PGTO of "other"
    };
    // C177 is expected for PE and not for SP. C176 grows from 9 fields to 26 and then to 27
    // between versions 12 and 13 of the same month, and the payment code 2 is still written as 9
    // in June 2012.
    const Case cases[] = {
        {2016, 12, TQkVersao::v010, "SP", 9, 0, "2"},
        {2017, 1, TQkVersao::v012, "PE", 26, 1, "2"},
        {2017, 1, TQkVersao::v013, "PE", 27, 1, "2"},
        {2012, 6, TQkVersao::v006, "PE", 9, 1, "9"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.year) + "-" + std::to_string(k.month) + " " + k.uf);
        // Reports pile up over the rows, and each row expects its message exactly once.
        errors.clear();
        Period(k.year, k.month);
        Company();
        sped.Bloco_0.Registro0000.COD_VER = k.version;
        sped.Bloco_0.Registro0000.UF = k.uf;
        // The profile has a part in the C180 rule: in A it is allowed for inputs and reported for
        // outputs, so the two notes below differ only in direction for that check.
        sped.Bloco_0.Registro0000.IND_PERFIL = TQkIndPerfil::A;
        TRegistroC100& input = Invoice("1");
        input.IND_OPER = 0;
        input.IND_PGTO = 2;
        TRegistroC170& item = Item("1", 1);
        item.RegistroC176.New();
        item.RegistroC177.New().COD_INF_ITEM = "SELO";
        item.RegistroC180.New();  // an input in profile A: allowed
        Invoice("2");
        Item("1", 1).RegistroC180.New();  // an output: reported
        sped.GenerateFile();
        EXPECT_EQ(test::SpedRecount(File()), Strings{});
        EXPECT_EQ(FieldCount(Lines("C176").at(0)), k.c176Fields);
        EXPECT_EQ(Lines("C177").size(), k.c177Lines);
        if (k.c177Lines) {
            // From version 13 the register carries the information code. Before that it has two
            // other fields, which this test leaves unset, so SELO does not show.
            EXPECT_EQ(Lines("C177")[0], k.version >= TQkVersao::v013 ? "|C177|SELO|" : "|C177||0,00|");
        }
        EXPECT_EQ(Field(Lines("C100").at(0), 13), k.payment);
        // Only this text is counted, so other reports do not disturb the test. Two would mean the
        // input was reported too, none that the output slipped through.
        EXPECT_EQ(std::count(errors.begin(), errors.end(),
                             "O RegistroC180, não deve ser gerado em movimentações de saída ou PerfilC, conforme ATO "
                             "COTEPE 09/08"),
                  1);
    }
}

TEST_F(BlocoC, ChecksReportAndNumbersAreNeverCut) {
    TRegistroC100& d = Invoice("77");
    // A key of blanks counts as missing. The message still prints it as it stands, which is why
    // three spaces follow "ChaveNF:" in the expected text.
    d.CHV_NFE = "  ";
    d.RegistroC140.New().QTD_PARC = 123;
    d.RegistroC105.New().UF = "XX";
    d.RegistroC130.New();  // an output: allowed
    d.RegistroC120.New();  // an output: not in profiles A and B
    Invoice("79", "65");  // a regular NFC-e bears no substitution or IPI
    TRegistroC100& unkeyed = Invoice("78");
    // With situation 5 a missing key is no fault: the only key report expected below is that of
    // note 77.
    unkeyed.COD_SIT = 5;
    unkeyed.CHV_NFE.clear();
    sped.GenerateFile();
    EXPECT_EQ(test::SpedRecount(File()), Strings{});
    // The order is that of the checks while the file is built, not that of the calls above: C140
    // was added first and is reported last. C130 gives no report, being allowed for an output.
    EXPECT_EQ(errors, (Strings{
                          "(C-C100) Nota: 77\r\n         Série: 1\r\n         Emitida no dia: 05/03/2024\r\n"
                          "         Modelo: 55\r\n         ChaveNF:   \r\n",
                          "(C-C105) UF DESTINO: A UF \"XX\" informada é inválida!",
                          "O RegistroC120, não deve ser gerado em movimentações de saída, no PerfilA e no PerfilB, "
                          "conforme ATO COTEPE 09/08",
                          "Registro C140, campo QTD_PARC: o valor 123 tem mais que 2 dígitos",
                      }));
    // The overlong count is written whole beside its report; cut to two digits it would state
    // another number of instalments.
    EXPECT_EQ(Lines("C140"), (Strings{"|C140|0|00|||123|0,00|"}));
    const Strings documents = Lines("C100");
    // The substitution base, the substitution tax and the IPI: zeros are written for the model 55
    // note, while the NFC-e leaves the fields empty.
    for (int f : {23, 24, 25}) {
        EXPECT_EQ(Field(documents.at(0), f), "0,00") << f;
        EXPECT_EQ(Field(documents.at(1), f), "") << f;
    }
}

TEST_F(BlocoC, HooksTakePartAndAreCountedAsTheyStand) {
    for (int i = 1; i <= 3; ++i) Invoice(std::to_string(i)).RegistroC110.New();
    // `abort` is assigned on each call, true for note 2 and false again for note 3, so just one
    // document is skipped.
    sped.ChecksBloco_C.setOnCheckRegistroC100([](const TRegistroC100& d, bool& abort) { abort = d.NUM_DOC == "2"; });
    TEventsBloco_C& events = sped.EventsBloco_C;
    // The Before hook supplies a whole line of its own although no C111 was added. It runs for
    // each C110 written, twice here, because the skipped note takes its C110 along.
    events.setOnBeforeWriteRegistroC111([](std::string& line) { line = "|C111|PROCESSO|9"; });
    // The hook sees the line before its closing delimiter is added, so the appended field ends up
    // as |EXTRA|.
    events.setOnWriteRegistroC170([](std::string& line) { line += "|EXTRA"; });
    // Clearing the text withdraws the line from the file and from the counts alike.
    events.setOnWriteRegistroC120([](std::string& line) { line.clear(); });
    c.GetRegistroC001().RegistroC100.GetItem(0).RegistroC120.New();
    // Added through the list and not through Item, so the fields are bare; this is the
    // |C170|1|||0, quoted in the expected report.
    c.GetRegistroC001().RegistroC100.GetItem(0).RegistroC170.New().NUM_ITEM = "1";
    sped.GenerateFile();

    // the counts hold; only the field the hook added departs from the layout
    EXPECT_EQ(test::SpedRecount(File()), Strings{"linha 10 (|C170|1|||0,): C170 tem 39 campos, o leiaute pede 38"});
    const Strings lines = test::SpedLines(File());
    auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    EXPECT_TRUE(has("|9900|C100|2|")) << "the second document skipped";
    EXPECT_TRUE(has("|9900|C111|2|")) << "one Before line per C110";
    EXPECT_FALSE(has("|9900|C120|1|")) << "an emptied line is no line";
    EXPECT_EQ(Lines("C170").at(0).substr(Lines("C170").at(0).size() - 7), "|EXTRA|");
    EXPECT_EQ(Lines("C100").at(1).substr(0, 12), "|C100|1|0|C1");

    // set once and left set, the hook leaves out every document after it
    Company();
    for (int i = 1; i <= 3; ++i) Invoice(std::to_string(i));
    // Unlike the first hook, this one does not set `abort` back to false. The flag carries over
    // from note 2 to note 3, so only note 1 is written.
    sped.ChecksBloco_C.setOnCheckRegistroC100([](const TRegistroC100& d, bool& abort) {
        if (d.NUM_DOC == "2") abort = true;
    });
    sped.GenerateFile();
    EXPECT_EQ(Lines("C100").size(), 1u);
}

TEST_F(BlocoC, ConsumerSalesWarnOncePerListOutsideTheirProfile) {
    sped.Bloco_0.Registro0000.IND_PERFIL = TQkIndPerfil::A;
    c.GetRegistroC001().IND_MOV = 0;
    TRegistroC300& summary = c.GetRegistroC001().RegistroC300.New();
    summary.RegistroC310.New().NUM_DOC_CANC = "5";
    summary.RegistroC310.New().NUM_DOC_CANC = "6";
    TRegistroC320& analytic = summary.RegistroC320.New();
    // Three C321 and two C310 in their lists, so that a warning given per record would show up as
    // a repeated text in the expected errors.
    for (int i = 0; i < 3; ++i) analytic.RegistroC321.New().QTD = 1.5;
    TRegistroC405& z = c.GetRegistroC001().RegistroC400.New().RegistroC405.New();
    z.NUM_COO_FIN = 1234;
    TRegistroC460& coupon = z.RegistroC460.New();
    coupon.NUM_DOC = "77";
    coupon.COD_SIT = 9;
    int before = 0;
    // The coupon gets no C470 of its own. The counter shows that the hook runs once for the empty
    // list, and the line it sets is written under the C460.
    sped.EventsBloco_C.setOnBeforeWriteRegistroC470([&](std::string& line) {
        ++before;
        line = "|C470|ANTES|0|0|0|UN|0,00|000|5102|0,00|0,00";
    });
    sped.GenerateFile();
    EXPECT_EQ(test::SpedRecount(File()), Strings{});
    const std::string warning = " não deve ser gerado em movimentações de saída, no PerfilA, conforme ATO COTEPE 09/08";
    EXPECT_EQ(errors, (Strings{"O RegistroC300," + warning, "O RegistroC310," + warning, "O RegistroC320," + warning,
                               "O RegistroC321," + warning}));
    const Strings codes = Codes();
    // The slice starts after the five codes that come before block C. Each parent is followed by
    // its children before the next sibling, so the hook's C470 closes the C460.
    EXPECT_EQ(Strings(codes.begin() + 5, codes.begin() + 17),
              (Strings{"C001", "C300", "C310", "C310", "C320", "C321", "C321", "C321", "C400", "C405", "C460", "C470"}));
    EXPECT_EQ(Lines("C321").at(0), "|C321||1,500||0,00|0,00|0,00|0,00|0,00|0,00|");
    // The counter of the last coupon is filled to nine digits in this period.
    EXPECT_EQ(Field(Lines("C405").at(0), 5), "000001234");
    EXPECT_EQ(Lines("C460").at(0), "|C460|||000000077|||||||") << "a situation outside the table is empty";
    EXPECT_EQ(before, 1) << "also without C470 items";

    // before October 2013 six digits
    Period(2013, 9);
    Company();
    c.GetRegistroC001().IND_MOV = 0;
    c.GetRegistroC001().RegistroC400.New().RegistroC405.New().NUM_COO_FIN = 1234;
    sped.GenerateFile();
    EXPECT_EQ(Field(Lines("C405").at(0), 5), "001234");

    // a longer number is written whole and reported, never cut
    Company();
    // The warnings of the first file are still in the list; without this the exact comparison
    // below would fail.
    errors.clear();
    c.GetRegistroC001().IND_MOV = 0;
    // Seven digits against the limit of six, which still applies because the period stays at
    // September 2013.
    c.GetRegistroC001().RegistroC400.New().RegistroC405.New().NUM_COO_FIN = 1234567;
    sped.GenerateFile();
    EXPECT_EQ(Field(Lines("C405").at(0), 5), "1234567");
    EXPECT_EQ(errors, Strings{"Registro C405, campo NUM_COO_FIN: o valor 1234567 tem mais que 6 dígitos"});
}

TEST_F(BlocoC, UtilityBillsAndCouponsByVersion) {
    struct Case {
        TQkVersao version;
        std::size_t fields;
    };
    // The C500 grows with the version alone, as the period stays the same: 27, 33 and then 40
    // fields.
    for (const Case& k : {Case{TQkVersao::v013, 27}, Case{TQkVersao::v014, 33}, Case{TQkVersao::v016, 40}}) {
        Company();
        errors.clear();
        sped.Bloco_0.Registro0000.COD_VER = k.version;
        c.GetRegistroC001().IND_MOV = 0;
        TRegistroC500& bill = c.GetRegistroC001().RegistroC500.New();
        bill.COD_MOD = "66";
        bill.COD_CONS = "03";
        bill.NUM_DOC = "123";
        bill.IND_OPER = 1;
        bill.IND_DEST = TQkIndicadorDestinatarioAcessante::Exterior;
        bill.FIN_DOCe = TQkFinalidadeEmissaoDocumentoEletronico::Normal;
        TRegistroC800& coupon = c.GetRegistroC001().RegistroC800.New();
        coupon.COD_SIT = 2;
        coupon.COD_MOD = "59";
        coupon.NR_SAT = "900001234";
        coupon.NUM_CFE = "45";
        // A value that must not reach the file: the voided coupon is expected with its amount
        // fields empty.
        coupon.VL_PIS = Money::Parse("1");
        // Only the C810 are added here, yet a C815 is expected after each of them. In the same way
        // each of the three C870 below is expected to bring a C880.
        for (int i = 0; i < 2; ++i) coupon.RegistroC810.New().QTD = 1;
        coupon.RegistroC850.New();
        TRegistroC860& summary = c.GetRegistroC001().RegistroC860.New();
        for (int i = 0; i < 3; ++i) summary.RegistroC870.New().QTD = 2;
        sped.GenerateFile();
        EXPECT_EQ(test::SpedRecount(File()), Strings{});
        const std::string c500 = Lines("C500").at(0);
        EXPECT_EQ(FieldCount(c500), k.fields);
        EXPECT_EQ(Field(c500, 10), "000000123");
        // Before version 14 the line ends at field 27, so fields 29 and 31 do not exist to be
        // asked for.
        if (k.version >= TQkVersao::v014) {
            EXPECT_EQ(Field(c500, 29), "1") << "FIN_DOCe of a model 66";
            EXPECT_EQ(Field(c500, 31), "9") << "IND_DEST of an output";
        }
        EXPECT_EQ(errors.size(), 2u) << "model 66: both messages";
        EXPECT_EQ(Lines("C800").at(0), "|C800|59|02|000045||||||900001234||||||||") << "a voided coupon is bare";
        const Strings lines = test::SpedLines(File());
        EXPECT_NE(std::find(lines.begin(), lines.end(), "|9900|C815|2|"), lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), "|9900|C880|3|"), lines.end());
        EXPECT_EQ(Lines("C880").size(), 3u);
        const Strings codes = Codes();
        // Seven codes are skipped: the five before block C, then C001 and C500. The children of
        // the voided coupon are still written; only the C800 line itself is bare.
        EXPECT_EQ(Strings(codes.begin() + 7, codes.begin() + 13),
                  (Strings{"C800", "C810", "C815", "C810", "C815", "C850"}));
    }
}

// Works on a bare TBloco_C, without the fixture and without writing a file. C170 and C190 hang on
// the last C100, so adding them first throws instead of creating a document.
TEST(BlocoCModel, AddingBelowADocumentNeedsOne) {
    TBloco_C c;
    EXPECT_EQ(c.GetRegistroC001().IND_MOV, 1);
    EXPECT_THROW(c.AddRegistroC170(), std::out_of_range);
    EXPECT_THROW(c.AddRegistroC190(), std::out_of_range);
    c.AddRegistroC100();
    c.AddRegistroC170();
    EXPECT_EQ(c.GetRegistroC001().RegistroC100.GetItem(0).RegistroC170.Count(), 1);
    // An index past the end throws as well, so callers get no null to test for.
    EXPECT_THROW(c.GetRegistroC001().RegistroC100.GetItem(1), std::out_of_range);
}

}  // namespace
}  // namespace qk::sped::efd
