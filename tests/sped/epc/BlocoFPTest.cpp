/*
 * Checks blocks F and P: which records are written for a given period and tax regime, in what
 * order, and how codes, numbers and empty values appear. Each fixture prepares a company for March
 * 2024 and marks its block, tests add establishments and records below them, and Generate writes
 * the file that is read back. Several tests also compare the collected error messages, because a
 * wrong value is written and reported rather than dropped.
 */
#include "EpcFixture.h"

namespace qk::sped::epc {
namespace {

// Unlike the fixtures of blocks C and D, this one adds no establishment, so a test must call
// Establishment before it can add details.
struct EpcBlockF : Epc {
    void SetUp() override {
        Epc::SetUp();
        Period(2024, 3);
        Company();
        sped.Bloco_F.SetHasData(true);
    }
    TRegistroF010& Establishment(const std::string& cnpj = "11222333000181") {
        TRegistroF010& e = sped.Bloco_F.AddRegistroF010();
        e.CNPJ = cnpj;
        return e;
    }
};

// A short number is filled to fourteen digits, a longer one is written whole, and an empty one
// stays empty instead of becoming fourteen zeros. The number of fifteen digits gives two messages,
// one from the CNPJ check and one from the width check.
TEST_F(EpcBlockF, EstablishmentCnpjIsNeverCutAndNeverEmptyNoise) {
    Establishment("123");
    Establishment("112223330001810");
    Establishment("");
    Generate();
    EXPECT_EQ(Lines("F010"), (Strings{"|F010|00000000000123|", "|F010|112223330001810|", "|F010||"}));
    EXPECT_EQ(errors, (Strings{"(F-010) ESTABELECIMENTO: O CNPJ \"123\" digitado é inválido!",
                               "(F-010) ESTABELECIMENTO: O CNPJ \"112223330001810\" digitado é inválido!",
                               "Registro F010, campo CNPJ: o valor 112223330001810 tem mais que 14 dígitos",
                               "(F-010) ESTABELECIMENTO: O CNPJ \"\" digitado é inválido!"}));
}

// The process number of F559 is filled to twenty digits, so 123 gets seventeen zeros in front, but
// an empty number stays empty. F111 writes its process as given: P1 is not filled.
TEST_F(EpcBlockF, ProcessesOfAccruedRevenueHaveTheirWidthsAndNoZeroNoise) {
    TRegistroF010& e = Establishment();
    TRegistroF550& revenue = e.RegistroF550.NewItem();
    revenue.VL_REC = Money::FromRaw(1000 * 10000);
    revenue.ALIQ_PIS = Money::FromRaw(6500);
    const struct {
        const char* number;
        TQkIndProc origin;
        const char* line;
    } cases[] = {
        {"12345678901234567890", TQkIndProc::pr1, "|F559|12345678901234567890|1|"},
        {"123", TQkIndProc::pr9, "|F559|00000000000000000123|9|"},
        {"", TQkIndProc::prNenhum, "|F559|||"},
    };
    for (const auto& c : cases) {
        TRegistroF559& p = revenue.RegistroF559.NewItem();
        p.NUM_PROC = c.number;
        p.IND_PROC = c.origin;
    }
    TRegistroF100& operation = e.RegistroF100.NewItem();
    operation.RegistroF111.NewItem() = {"P1", TQkIndProc::prNenhum};
    operation.ALIQ_PIS = Money::FromRaw(16500);
    Generate();
    const Strings processes = Lines("F559");
    // An ASSERT, as the loop below indexes three lines.
    ASSERT_EQ(processes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(processes[i], cases[i].line);
    EXPECT_EQ(Lines("F111"), Strings{"|F111|P1||"});
    const std::string f550 = Lines("F550")[0];
    EXPECT_EQ(Field(f550, 2), "1000,00");
    EXPECT_EQ(Field(f550, 6), "0,6500");
    EXPECT_EQ(Field(f550, 14), "");  // no CFOP
    EXPECT_EQ(Field(Lines("F100")[0], 9), "1,6500");
    EXPECT_EQ(errors, Strings{});
}

// Two rules are crossed here. F500, F510, F525 and F550 appear from January 2012 on, and F559 goes
// with its parent F550. F205 is left out in the cumulative regime alone, while F560, F210 and F211
// are written in all three cases.
TEST_F(EpcBlockF, PresumedProfitFrom2012AndCostsOutsideTheCumulativeRegime) {
    const struct {
        int year, month;
        TQkCodIncTrib regime;
        std::size_t presumed, costs;
    } cases[] = {
        {2011, 12, TQkCodIncTrib::codEscrOpIncNaoCumulativo, 0, 1},
        {2012, 1, TQkCodIncTrib::codEscrOpIncCumulativo, 1, 0},
        {2012, 1, TQkCodIncTrib::codEscrOpIncAmbos, 1, 1},
    };
    for (const auto& c : cases) {
        Period(c.year, c.month);
        Company();
        sped.Bloco_F.SetHasData(true);
        sped.Bloco_0.GetRegistro0110().COD_INC_TRIB = c.regime;
        TRegistroF010& e = Establishment();
        e.RegistroF500.NewItem();
        e.RegistroF510.NewItem();
        e.RegistroF525.NewItem();
        e.RegistroF550.NewItem().RegistroF559.NewItem().NUM_PROC = "1";
        e.RegistroF560.NewItem();
        TRegistroF200& sale = e.RegistroF200.NewItem();
        // F205 is an optional record, not a list: a sale has at most one, and it must be created
        // before it can be written.
        sale.RegistroF205.emplace();
        sale.RegistroF210.NewItem();
        sale.RegistroF211.NewItem().NUM_PROC = "2";
        Generate();
        for (const char* code : {"F500", "F510", "F525", "F550", "F559"})
            EXPECT_EQ(Lines(code).size(), c.presumed) << code << " " << c.year;
        EXPECT_EQ(Lines("F560").size(), 1u);
        EXPECT_EQ(Lines("F205").size(), c.costs);
        EXPECT_EQ(Lines("F210").size(), 1u);
        EXPECT_EQ(Lines("F211").size(), 1u);
        if (c.presumed > 0) {
            EXPECT_EQ(Field(Lines("F510")[0], 14), "0000");  // CFOP 0 written as four digits here
            EXPECT_EQ(Field(Lines("F500")[0], 14), "");
        }
    }
}

// The numbers set here are positions in tables, not the codes written: 5 and 4 give 99, and 25
// gives 399. A position without a code, such as 9 in IND_NAT_REC, leaves its field empty and
// raises nothing.
TEST_F(EpcBlockF, LocalCodesAndMarkedWithNothing) {
    TRegistroF010& e = Establishment();
    TRegistroF600& withheld = e.RegistroF600.NewItem();
    withheld.IND_NAT_RET = 5;
    withheld.IND_NAT_REC = 9;
    e.RegistroF700.NewItem().IND_ORI_DED = 4;
    e.RegistroF800.NewItem().COD_CRED = 25;
    e.RegistroF525.NewItem().IND_REC = 6;  // no such value
    Generate();
    EXPECT_EQ(Field(Lines("F600")[0], 2), "99");
    EXPECT_EQ(Field(Lines("F600")[0], 7), "");
    EXPECT_EQ(Field(Lines("F700")[0], 2), "99");
    EXPECT_EQ(Field(Lines("F800")[0], 6), "399");
    EXPECT_EQ(Field(Lines("F525")[0], 3), "");
    // F001, F010, F525, F600, F700, F800 and F990 make seven.
    EXPECT_EQ(Lines("F990"), Strings{"|F990|7|"});

    // Refills the same generator with a marked block but no establishment. The frame of two lines
    // also shows that the records of the first half are gone.
    Period(2024, 3);
    Company();
    sped.Bloco_F.SetHasData(true);
    Generate();
    EXPECT_EQ(Lines("F"), (Strings{"|F001|0|", "|F990|2|"}));
}

// Also fills register 0145 of the company's establishment. GetItem(0) needs the register 0140 that
// Company adds, so that call has to come first.
struct EpcBlockP : Epc {
    void SetUp() override {
        Epc::SetUp();
        Period(2024, 3);
        Company();
        sped.Bloco_0.Registro0001.Registro0140.GetItem(0).Registro0145.COD_INC_TRIB = "1";
        sped.Bloco_P.SetHasData(true);
    }
};

// P200 belongs to the block and not to an establishment, so it is written after the whole P010
// group although it was added before it. Each P100 keeps its own P110 and P199 behind it.
TEST_F(EpcBlockP, ConsolidationFollowsEveryEstablishment) {
    TRegistroP200& consolidation = sped.Bloco_P.AddRegistroP200();  // added first
    consolidation.PER_REF = "032024";
    consolidation.RegistroP210.NewItem();
    consolidation.RegistroP210.NewItem().DT_REF = DateTime::FromDate(2024, 3, 10);
    sped.Bloco_P.AddRegistroP010().CNPJ = "11222333000181";
    for (int i = 0; i < 2; ++i) {
        TRegistroP100& a = sped.Bloco_P.AddRegistroP100();
        a.ALIQ_CONT = Money::FromRaw(15000);
        a.RegistroP110.NewItem();
        a.RegistroP199.NewItem() = {"PROC", "9"};
    }
    Generate();
    Strings codes;
    for (const std::string& line : Lines("P")) codes.push_back(line.substr(1, 4));
    EXPECT_EQ(codes, (Strings{"P001", "P010", "P100", "P110", "P199", "P100", "P110", "P199", "P200", "P210", "P210",
                              "P990"}));
    // Eleven lines precede the closing one, which counts itself.
    EXPECT_EQ(Lines("P990"), Strings{"|P990|12|"});
    const std::string activity = Lines("P100")[0];
    EXPECT_EQ(Field(activity, 2), "");  // no dates
    EXPECT_EQ(Field(activity, 9), "1,5000");
    EXPECT_EQ(Lines("P199")[0], "|P199|PROC|9|");
}

}  // namespace
}  // namespace qk::sped::epc
