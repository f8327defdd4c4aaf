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
    d.CHV_NFE = "43240311222333000181550010000001231000001230";
    d.DT_DOC = DateTime::FromDate(2024, 3, 5);
    d.DT_E_S = d.DT_DOC;
    d.VL_DOC = Money::FromRaw(10000 * 100);
    d.VL_MERC = d.VL_DOC;
    d.IND_PGTO = TQkIndPgto::pg9;
    for (const char* n : {"1", "2"}) {
        TRegistroC170& i = c.AddRegistroC170();
        i.NUM_ITEM = n;
        i.COD_ITEM = "A";
        i.QTD = 1.5;
        i.VL_ITEM = Money::FromRaw(5000 * 100);
        i.CFOP = "5102";
        i.CST_PIS = TQkCstPis::stpisValorAliquotaNormal;
        i.ALIQ_PIS = 1.65;
        i.VL_PIS = Money::FromRaw(83 * 100);
    }
    return d;
}

struct EpcBlockC : Epc {
    void SetUp() override {
        Epc::SetUp();
        Period(2024, 3);
        Company();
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
    const std::string c100 = Lines("C100")[0];
    EXPECT_EQ(Field(c100, 13), "2");     // IND_PGTO "no payment" from 2012-07
    EXPECT_EQ(Field(c100, 14), "0,00");  // a zero amount of a regular document
    const std::string item = Lines("C170")[0];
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

TEST_F(EpcBlockC, VoidDocumentsKeepOnlyWhatNamesThem) {
    Document(sped.Bloco_C, TQkCodSit::s02);
    Document(sped.Bloco_C, TQkCodSit::s05);
    Generate();
    const Strings lines = Lines("C100");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "|C100|1|0||55|02|1|123|43240311222333000181550010000001231000001230|||||||||||||||||||||");
    EXPECT_EQ(lines[1], "|C100|1|0||55|05|1|123||||||||||||||||||||||");
}

TEST_F(EpcBlockC, PaymentOtherBeforeJuly2012) {
    Period(2012, 6);
    Document(sped.Bloco_C);
    Generate();
    EXPECT_EQ(Field(Lines("C100")[0], 13), "9");
}

TEST_F(EpcBlockC, PassesOpenTheBlockOnceAndFreeWhatTheyWrote) {
    sped.IniciaGeracao();
    Document(sped.Bloco_C);
    sped.WriteBloco_C(false);
    EXPECT_EQ(sped.Bloco_C.RegistroC001.RegistroC010.GetItem(0).RegistroC100.Count(), 0);
    Document(sped.Bloco_C);  // more documents of the same establishment
    sped.WriteBloco_C(false);
    sped.Bloco_C.AddRegistroC010().CNPJ = "11444777000161";
    Document(sped.Bloco_C);
    Generate();
    EXPECT_EQ(Lines("C001").size(), 1u);
    EXPECT_EQ(Lines("C010").size(), 2u);
    EXPECT_EQ(Lines("C100").size(), 3u);
    EXPECT_EQ(Lines("C170").size(), 6u);
    EXPECT_EQ(Lines("A001"), Strings{"|A001|1|"});
}

TEST_F(EpcBlockC, EstablishmentCnpjIsCheckedNotCut) {
    sped.Bloco_C.RegistroC001.RegistroC010.GetItem(0).CNPJ = "11222333000182";
    Generate();
    EXPECT_EQ(errors, Strings{"(C-010) ESTABELECIMENTO: O CNPJ \"11222333000182\" digitado é inválido!"});
}

struct EpcBlockM : Epc {
    void Fill() {
        sped.Bloco_M.SetHasData(true);
        sped.Bloco_M.GetRegistroM200().VL_TOT_CONT_REC = Money::FromRaw(1234 * 100);
        sped.Bloco_M.AddRegistroM205().NUM_CAMPO = "8";
        TRegistroM210& pis = sped.Bloco_M.AddRegistroM210();
        pis.COD_CONT = TQkCodCont::ccNaoAcumAliqBasica;
        pis.ALIQ = 1.65;
        sped.Bloco_M.AddRegistroM605().COD_REC = "5856";
        sped.Bloco_M.AddRegistroM610().COD_CONT = TQkCodCont::ccAcumAliqBasica;
    }
};

TEST_F(EpcBlockM, EmptyAssessmentHasItsTwoConsolidations) {
    Period(2024, 3);
    Company();
    sped.Bloco_M.SetHasData(true);
    Generate();
    EXPECT_EQ(Lines("M"), (Strings{"|M001|0|", "|M200|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
                                   "|M600|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
                                   "|M990|4|"}));
}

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
        Period(2024, 3);
        Company(c.version);
        sped.Bloco_0.Registro0000.IND_NAT_PJ = c.nature;
        Fill();
        Generate();
        const std::string m210 = Lines("M210")[0];
        EXPECT_EQ(static_cast<std::size_t>(std::count(m210.begin(), m210.end(), '|')) - 1, c.fields);
        EXPECT_EQ(Field(m210, c.fields == 16 ? 8 : 5), "1,6500");
        EXPECT_EQ(Lines("M990"), Strings{"|M990|" + std::to_string(c.lines) + "|"});
        EXPECT_EQ(Lines("M611").size(), c.lines == 10 ? 1u : 0u);
        EXPECT_EQ(Lines("M205"), Strings{"|M205|08|000000|0,00|"});
    }
}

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
