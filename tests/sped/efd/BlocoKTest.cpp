// Block K: stock and production, whose checks stop the file at the first
// inconsistency and leave the file that was there.

#include <gtest/gtest.h>

#include <functional>

#include "EfdFixture.h"

namespace qk::sped::efd {
namespace {

// Checks the consistency rules of block K and the way its quantities are written. Month opens the
// block with a K100 that covers March 2024 exactly, and each bad case then spoils one thing in it,
// so the message that stops the file can be tied to that one change. The other test fills
// registers that satisfy the rules and compares decimals and field counts across two layouts.
// Block data does not outlive a GenerateFile call, even one that throws, so it is built again for
// every run.
struct BlocoK : Efd {
    TBloco_K& k = sped.Bloco_K;

    void SetUp() override {
        Efd::SetUp();
        Period(2024, 3);
        Company();
    }
    static DateTime March(int day) { return DateTime::FromDate(2024, 3, day); }
    TRegistroK100& Month() {
        k.GetRegistroK001().IND_MOV = 0;
        TRegistroK100& m = k.GetRegistroK001().RegistroK100.New();
        m.DT_INI = March(1);
        m.DT_FIN = March(31);
        return m;
    }
};

TEST_F(BlocoK, EachInconsistencyStopsTheFileWithItsMessage) {
    // Most dates lie right at a limit. February 29 and April 1 are the days just outside the K100
    // period, and K280 refuses March 1 itself because the corrected stock must be from before
    // DT_INI.
    struct Case {
        const char* message;
        bool fiscal;  // the order-of-service checks raise the component's exception
        // Receives the valid K100 from Month and has to break a single rule, since generation
        // stops at the first one that fails.
        std::function<void(TRegistroK100&)> fill;
    };
    const Case cases[] = {
        {"Registro K100: A data inicial está fora do periodo do EFD!", false,
         [](TRegistroK100& m) { m.DT_INI = DateTime::FromDate(2024, 2, 29); }},
        {"Registro K100: A data final está fora do periodo do EFD!", false,
         [](TRegistroK100& m) { m.DT_FIN = DateTime::FromDate(2024, 4, 1); }},
        {"Registro K200: A data do estoque deve ser igual à data final do período de apuração – campo DT_FIN do "
         "Registro K100",
         false, [](TRegistroK100& m) { m.RegistroK200.New().DT_EST = March(30); }},
        {"Registro K200: O campo COD_PART será obrigatório conforme informação do campo IND_EST", false,
         [](TRegistroK100& m) {
             TRegistroK200& s = m.RegistroK200.New();
             // The right date lets the check of K200 get past DT_EST and reach COD_PART, where a
             // single space counts as empty.
             s.DT_EST = March(31);
             s.IND_EST = 2;
             s.COD_PART = " ";
         }},
        {"Registro K210: O campo DT_INI_OS será obrigatório quando informado o campo COD_DOC_OS ou DT_FIN_OS", true,
         [](TRegistroK100& m) { m.RegistroK210.New().COD_DOC_OS = "OS1"; }},
        {"Registro K210: O campo COD_DOC_OS será obrigatório quando informado o campo DT_INI_OS.", true,
         [](TRegistroK100& m) { m.RegistroK210.New().DT_INI_OS = March(2); }},
        {"Registro K210: O campo DT_FIN_OS deve estar compreendido no período de apuração do Registro K100", true,
         [](TRegistroK100& m) {
             TRegistroK210& o = m.RegistroK210.New();
             // Document and start are both given, so the two checks above pass and the end date,
             // left unset, is what falls outside the period.
             o.COD_DOC_OS = "OS1";
             o.DT_INI_OS = March(2);
         }},
        {"Registro K220: A data deve estar compreendida no período informado nos campos DT_INI e DT_FIN do "
         "Registro K100",
         false, [](TRegistroK100& m) { m.RegistroK220.New().DT_MOV = DateTime::FromDate(2024, 4, 1); }},
        {"Registro K230: O campo COD_DOC_OP será obrigatório conforme informação do campo DT_INI_OP ou DT_FIN_OP",
         false, [](TRegistroK100& m) { m.RegistroK230.New().DT_INI_OP = March(2); }},
        {"Registro K235: A data de saída deve ser igual ou posterior ao início da produção, informado em DT_INI_OP "
         "do Registro K230",
         false,
         [](TRegistroK100& m) {
             TRegistroK230& o = m.RegistroK230.New();
             // The document is needed to get past the COD_DOC_OP rule. The exit on March 4 then
             // comes one day before the start on March 5.
             o.COD_DOC_OP = "OP1";
             o.DT_INI_OP = March(5);
             o.RegistroK235.New().DT_SAIDA = March(4);
         }},
        {"Registro K260: A data de saída deve ser menor ou igual a DT_FIN do Registro K100", false,
         [](TRegistroK100& m) { m.RegistroK260.New().DT_SAIDA = DateTime::FromDate(2024, 4, 2); }},
        {"Registro K280: A data do estoque que está sendo corrigido deve ser anterior à data informada no campo "
         "DT_INI do Registro K100",
         false, [](TRegistroK100& m) { m.RegistroK280.New().DT_EST = March(1); }},
        {"Registro K291: Não é admitida quantidade negativa, valor deve ser maior que zero, informado em QTD do "
         "Registro K291",
         false, [](TRegistroK100& m) { m.RegistroK290.New().RegistroK291.New().QTD = 0; }},
        {"Registro K302: Não é admitida quantidade negativa, valor deve ser maior que zero, informado em QTD do "
         "Registro K302",
         false,
         [](TRegistroK100& m) {
             TRegistroK300& p = m.RegistroK300.New();
             p.DT_PROD = March(3);
             p.RegistroK302.New().QTD = -1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Written anew for each case, so unchanged content afterwards shows that this failed run
        // did not touch the file.
        test::WriteFile(File(), "arquivo anterior\r\n");
        // The K100 of the case before is already gone here. If it stayed, its own inconsistency
        // would be met first and the wrong message would come out.
        Company();
        c.fill(Month());
        try {
            sped.GenerateFile();
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "written";
        } catch (const EQkSPEDFiscalException& e) {
            // The flag is checked as well as the text, so a correct message carried by the wrong
            // exception type still fails.
            EXPECT_TRUE(c.fiscal);
            EXPECT_STREQ(e.what(), c.message);
        } catch (const EQkSPEDException& e) {
            EXPECT_FALSE(c.fiscal);
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(test::ReadFile(File()), "arquivo anterior\r\n");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file";
    }
}

TEST_F(BlocoK, QuantitiesAndFieldsByVersionAndPeriod) {
    struct Case {
        int year;
        TQkVersao version;
        std::string order;  // K230's QTD_ENC
        std::size_t k220;
    };
    // From the 2017 case to the 2018 one, the quantity of K230 goes from three to six decimal
    // places and K220 gains a sixth field. K200 keeps three places in both.
    for (const Case& c : {Case{2017, TQkVersao::v012, "1,500", 5}, Case{2018, TQkVersao::v013, "1,500000", 6}}) {
        SCOPED_TRACE(c.year);
        Period(c.year, 12);
        Company();
        // Company sets v016, so the version of the case can only be put in afterwards.
        sped.Bloco_0.Registro0000.COD_VER = c.version;
        k.GetRegistroK001().IND_MOV = 0;
        TRegistroK100& m = k.GetRegistroK001().RegistroK100.New();
        // The K100 takes its limits from the generator, which meets the rule that it must lie
        // inside the file's period.
        m.DT_INI = sped.DT_INI();
        m.DT_FIN = sped.DT_FIN();
        TRegistroK200& stock = m.RegistroK200.New();
        stock.DT_EST = m.DT_FIN;
        stock.QTD = 1.5;
        m.RegistroK220.New().DT_MOV = m.DT_INI;
        TRegistroK230& order = m.RegistroK230.New();
        order.QTD_ENC = 1.5;
        TRegistroK270& correction = m.RegistroK270.New();
        // Only the negative correction is set, so field 6 stays empty instead of showing a zero,
        // and field 7 carries the 2.
        correction.QTD_COR_NEG = 2;
        // an order without document, start or end passes its checks
        m.RegistroK210.New();
        // K291 refuses zero, and 0.001 shows that any small amount above it is enough.
        m.RegistroK290.New().RegistroK291.New().QTD = 0.001;
        sped.GenerateFile();
        EXPECT_EQ(test::SpedRecount(File()), Strings{});
        EXPECT_EQ(Field(Lines("K200").at(0), 4), "1,500") << "three places whatever the layout";
        EXPECT_EQ(Field(Lines("K230").at(0), 6), c.order);
        EXPECT_EQ(FieldCount(Lines("K220").at(0)), c.k220);
        EXPECT_EQ(Field(Lines("K270").at(0), 6), "");
        EXPECT_EQ(Field(Lines("K270").at(0), 7), c.version == TQkVersao::v012 ? "2,000" : "2,000000");
    }
    Period(2024, 3);
    Company();
    sped.GenerateFile();
    // Nothing was filled after the last generation, so the block shrinks to its opening line,
    // marked 1 for no data, and a closing line that counts the two.
    EXPECT_EQ(Lines("K"), (Strings{"|K001|1|", "|K990|2|"}));
}

}  // namespace
}  // namespace qk::sped::efd
