/*
 * Checks block 1 of the PIS and COFINS file: credit controls with their documents, late
 * contributions, and a code outside its table. The fixture prepares the period and company and
 * marks the block as holding data, each test fills registers through Root, and the written lines
 * are read back by code and field. PIS registers and their COFINS counterparts are filled side by
 * side, so that differences in format show.
 */
#include "EpcFixture.h"

namespace qk::sped::epc {
namespace {

struct EpcBlock1 : Epc {
    // The base SetUp has to be called by hand, since overriding replaces it, and it comes first
    // because the rest works on the fixture.
    void SetUp() override {
        Epc::SetUp();
        Period(2024, 3);
        Company();
        sped.Bloco_1.SetHasData(true);
    }
    TRegistro1001& Root() { return sped.Bloco_1.Registro1001; }
};

TEST_F(EpcBlock1, SharedCreditsGetTheirShareByTax) {
    TRegistro1100& pis = Root().Registro1100.NewItem();
    // Month and year as one number, so the leading zero is lost here and has to be restored as
    // "032024".
    pis.PER_APU_CRED = 32024;
    TRegistro1500& cofins = Root().Registro1500.NewItem();
    cofins.PER_APU_CRED = 32024;
    // every document holds a share; only the shared-credit situations write it
    for (int cst : {56, 57, 62, 63}) {
        // Both controls share a base class, so one loop gives PIS and COFINS the same documents.
        // Of the four situations, 56 and 63 write the share.
        for (TControleCredito* control : {&pis, &cofins}) {
            TCreditoDocumento& d = control->Documentos.NewItem();
            d.CST = cst;
            // Raw amounts carry four decimals: 16500 is 1,6500.
            d.ALIQ = Money::FromRaw(16500);
            d.Rateio.emplace().VL_CRED_TRIB_MI = 1.0;
        }
    }
    Generate();
    Strings codes;
    for (const std::string& line : Lines("1")) codes.push_back(line.substr(1, 4));
    EXPECT_EQ(codes, (Strings{"1001", "1100", "1101", "1102", "1101", "1101", "1101", "1102", "1500", "1501", "1502",
                              "1501", "1501", "1501", "1502", "1990"}));
    // Fields are counted from 1 with the register code as the first, so 2 is the period.
    EXPECT_EQ(Field(Lines("1100")[0], 2), "032024");
    EXPECT_EQ(Field(Lines("1501")[0], 14), "56");
    EXPECT_EQ(Field(Lines("1501")[0], 16), "1,6500");
    EXPECT_EQ(Lines("1502")[0], "|1502|1,00|||");
    EXPECT_EQ(sped.Bloco_1.RegistroCount("1102"), 0);  // cleared with the generation
}

TEST_F(EpcBlock1, LateContributionsAndTheirTwins) {
    TRegistro1200& pis = Root().Registro1200.NewItem();
    TRegistro1210& detail = pis.Detalhes.NewItem();
    // This is 1234,5678. The PIS line rounds it to 1234,57 and the COFINS line keeps a third
    // decimal, 1234,568.
    detail.VL_BC = Money::FromRaw(12345678);
    detail.ALIQ = Money::FromRaw(16500);
    pis.Creditos.NewItem() = {12023, 1, 101, Money::FromRaw(50000)};
    TRegistro1600& cofins = Root().Registro1600.NewItem();
    TRegistro1610& twin = cofins.Detalhes.NewItem();
    twin.VL_BC = detail.VL_BC;
    twin.ALIQ = Money::FromRaw(76000);
    twin.CST = TQkCstCofins::stcofinsOutrasOperacoes;
    // Left untouched to show the defaults: codes as zeros at full width and the amount as 0,00.
    cofins.Creditos.NewItem();
    Root().Registro1900.NewItem();
    TRegistro1800& incorporation = Root().Registro1800.NewItem();
    incorporation.Registro1809.NewItem() = {"P1", TQkIndProc::prNenhum};
    Generate();
    EXPECT_EQ(Lines("1220"), Strings{"|1220|012023|01|101|5,00|"});
    EXPECT_EQ(Lines("1620"), Strings{"|1620|000000|00|000|0,00|"});
    EXPECT_EQ(Field(Lines("1210")[0], 7), "1234,57");
    EXPECT_EQ(Field(Lines("1610")[0], 7), "1234,568");
    EXPECT_EQ(Field(Lines("1610")[0], 8), "7,6000");
    EXPECT_EQ(Field(Lines("1610")[0], 3), "99");
    EXPECT_EQ(Field(Lines("1900")[0], 11), "");
    EXPECT_EQ(Lines("1809"), Strings{"|1809|P1||"});
}

TEST_F(EpcBlock1, OutOfTableCodesStopTheFile) {
    // Puts a valid file in place first, so that the failure below has something to spare.
    Generate();
    const Strings before = test::SpedLines(File());
    Period(2024, 3);
    Company();
    sped.Bloco_1.SetHasData(true);
    // The cast forces a value with no entry in the conversion table, which throws when the line is
    // written, not at the assignment.
    Root().Registro1050.NewItem().IND_APROP = static_cast<TQkIndicadorApropAjuste>(3);
    try {
        sped.GenerateFile();
        ADD_FAILURE() << "no exception";
    } catch (const EQkSPEDException& e) {
        EXPECT_STREQ(e.what(), "Valor informado inválido para ser convertido em TQkIndicadorApropAjuste");
    }
    EXPECT_EQ(test::SpedLines(File()), before);
    // These are the lines of the first file: the frame of a block marked with data but left empty.
    EXPECT_EQ(Lines("1"), (Strings{"|1001|0|", "|1990|2|"}));
}

}  // namespace
}  // namespace qk::sped::epc
