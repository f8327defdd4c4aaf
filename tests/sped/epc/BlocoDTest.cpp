/*
 * Checks the transport and communication records of block D against the text the generator writes.
 * The fixture prepares a company and an establishment, tests hang documents under it, and Generate
 * writes the file that Lines and Field then read. Content errors arrive through OnError in the
 * order in which the writer meets them, so the expected messages are compared as an ordered list.
 */
#include "EpcFixture.h"

namespace qk::sped::epc {
namespace {

struct EpcBlockD : Epc {
    void SetUp() override {
        Epc::SetUp();
        Period(2024, 3);
        Company();
        sped.Bloco_D.SetHasData(true);
        sped.Bloco_D.AddRegistroD010().CNPJ = "11222333000181";
    }
    // Returns a reference into the tree, so a test can change a field or add details before it
    // generates. The document goes under the establishment added last.
    TRegistroD100& Transport(const std::string& model, TQkCodSit situation = TQkCodSit::s00) {
        TRegistroD100& d = sped.Bloco_D.AddRegistroD100();
        d.IND_OPER = "0";
        d.COD_MOD = model;
        d.COD_SIT = situation;
        d.NUM_DOC = "10";
        d.DT_DOC = DateTime::FromDate(2024, 3, 2);
        d.IND_FRT = TQkIndFrt::f2;
        return d;
    }
};

TEST_F(EpcBlockD, ModelChecksReportAndStillWrite) {
    // The model 8 passes with a single digit, while 55 and an empty model are reported. A report
    // doesn't drop the record, so all four lines are written.
    for (const char* model : {"57", "55", "", "8"}) Transport(model);
    Generate();
    EXPECT_EQ(Lines("D100").size(), 4u);
    EXPECT_EQ(errors, (Strings{"(D-100) O Modelo do Documento \"55\" é inválido!",
                               "(D-100) O Modelo do Documento \"\" é inválido!"}));
}

// The freight code f2 is written as 0 up to June 2012 and as 2 from July, f3 has no code before
// July and is left empty, and f9 is 9 in both months.
TEST_F(EpcBlockD, VoidTransportAmountsAndFreightCodesByPeriod) {
    const struct {
        int year, month;
        TQkIndFrt freight;
        const char* code;
    } cases[] = {
        {2012, 6, TQkIndFrt::f2, "0"}, {2012, 7, TQkIndFrt::f2, "2"}, {2012, 6, TQkIndFrt::f9, "9"},
        {2012, 7, TQkIndFrt::f9, "9"}, {2012, 6, TQkIndFrt::f3, ""},  {2012, 7, TQkIndFrt::f3, "3"},
    };
    for (const auto& c : cases) {
        Period(c.year, c.month);
        Company();
        sped.Bloco_D.SetHasData(true);
        sped.Bloco_D.AddRegistroD010().CNPJ = "11222333000181";
        Transport("57").IND_FRT = c.freight;
        Transport("57", TQkCodSit::s02);
        Generate();
        const Strings lines = Lines("D100");
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(Field(lines[0], 17), c.code) << c.year << "-" << c.month;
        EXPECT_EQ(Field(lines[0], 15), "0,00");
        EXPECT_EQ(Field(lines[1], 15), "");  // a void document's zero amount
    }
}

TEST_F(EpcBlockD, TwinsShareTheirLayoutUnderTheirOwnNames) {
    TRegistroD100& d = Transport("57");
    TRegistroD101& pis = d.RegistroD101.NewItem();
    // The value 6 is written as 9 in the D101 line, whereas the D105 left at its default is
    // written as 0.
    pis.IND_NAT_FRT = 6;
    pis.CST = TQkCstPis::stpisOperCredExcRecTribMercInt;
    pis.NAT_BC_CRED = static_cast<TQkNatBcCred>(14);
    pis.ALIQ = Money::FromRaw(16500);
    TRegistroD105& cofins = d.RegistroD105.NewItem();
    cofins.CST = TQkCstCofins::stcofinsOperCredExcRecTribMercInt;
    cofins.ALIQ = Money::FromRaw(76000);
    TRegistroD600& c = sped.Bloco_D.AddRegistroD600();
    c.COD_MOD = "22";
    c.SUB = 1;
    // An explicit 0.0 differs from a base never set: the first is written as 0,00 and the second
    // as an empty field.
    c.RegistroD601.NewItem().VL_BC = 0.0;
    c.RegistroD601.NewItem();
    c.RegistroD605.NewItem().CST = TQkCstCofins::stcofinsOutrasOperacoes;
    Generate();
    EXPECT_EQ(Lines("D101"), Strings{"|D101|9|0,00|50|14|0,00|1,6500|0,00||"});
    EXPECT_EQ(Lines("D105"), Strings{"|D105|0|0,00|50||0,00|7,6000|0,00||"});
    EXPECT_EQ(Field(Lines("D600")[0], 5), "001");
    const Strings classes = Lines("D601");
    EXPECT_EQ(Field(classes[0], 6), "0,00");  // a zero base
    EXPECT_EQ(Field(classes[1], 6), "");      // no base
    EXPECT_EQ(Lines("D605"), Strings{"|D605|0000|||99|||||"});
    // D001, D010, D100, D101, D105, D600, two D601, D605 and D990 itself make ten.
    EXPECT_EQ(Lines("D990"), Strings{"|D990|10|"});
}

// Document numbers are filled to nine digits, so 123 becomes 000000123. The ten digits of
// 1234567890 are written whole and reported, since cutting them would name another document.
TEST_F(EpcBlockD, SummaryNumbersAreFilledAndNeverCut) {
    TRegistroD200& s = sped.Bloco_D.AddRegistroD200();
    s.COD_MOD = "07";
    s.COD_SIT = TQkCodSit::s02;  // no code in a summary
    s.NUM_DOC_INI = 123;
    s.NUM_DOC_FIN = 1234567890;
    s.CFOP = 5353;
    TRegistroD500& c = sped.Bloco_D.AddRegistroD500();
    c.COD_MOD = "21";
    c.COD_SIT = TQkCodSit::s08;
    // This record has no model, which is where the second expected error comes from. Its situation
    // 05 is written as an empty field, while 08 above keeps its code.
    sped.Bloco_D.AddRegistroD500().COD_SIT = TQkCodSit::s05;
    Generate();
    const std::string summary = Lines("D200")[0];
    EXPECT_EQ(Field(summary, 3), "");
    EXPECT_EQ(Field(summary, 6), "000000123");
    EXPECT_EQ(Field(summary, 7), "1234567890");
    const Strings services = Lines("D500");
    EXPECT_EQ(Field(services[0], 6), "08");
    EXPECT_EQ(Field(services[1], 6), "");
    EXPECT_EQ(errors, (Strings{"Registro D200, campo NUM_DOC_FIN: o valor 1234567890 tem mais que 9 dígitos",
                               "(D-500) O Modelo do Documento \"\" é inválido!"}));
}

TEST_F(EpcBlockD, MarkedWithNoEstablishmentWritesOnlyItsFrame) {
    // Removes the establishment added by SetUp but leaves the data mark, so the opening line still
    // says 0.
    sped.Bloco_D.RegistroD001.RegistroD010.Clear();
    Generate();
    EXPECT_EQ(Lines("D"), (Strings{"|D001|0|", "|D990|2|"}));
}

}  // namespace
}  // namespace qk::sped::epc
