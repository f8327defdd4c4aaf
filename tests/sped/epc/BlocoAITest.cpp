#include "EpcFixture.h"

namespace qk::sped::epc {
namespace {

struct EpcBlockA : Epc {
    void SetUp() override {
        Epc::SetUp();
        Period(2024, 3);
        Company();
        sped.Bloco_A.SetHasData(true);
    }
    // Adds a document with one item to the current establishment, so an A010 must have been added
    // before. The document is returned to let the caller attach more to it.
    TRegistroA100& Service(TQkCodSit situation = TQkCodSit::s00) {
        TRegistroA100& d = sped.Bloco_A.AddRegistroA100();
        d.COD_PART = "P1";
        d.COD_SIT = situation;
        d.NUM_DOC = "77";
        d.CHV_NFSE = "NFSE77";
        d.DT_DOC = DateTime::FromDate(2024, 3, 4);
        d.DT_EXE_SERV = d.DT_DOC;
        // Raw amounts have four decimals, so 2500 * 100 stands for 25,00 and the 125 * 100 below
        // for 1,25.
        d.VL_DOC = Money::FromRaw(2500 * 100);
        d.VL_ISS = Money::FromRaw(125 * 100);
        d.IND_PGTO = TQkIndPgto::pg1;
        TRegistroA170& i = sped.Bloco_A.AddRegistroA170();
        i.NUM_ITEM = 1;
        i.COD_ITEM = "S1";
        i.VL_ITEM = d.VL_DOC;
        i.NAT_BC_CRED = static_cast<TQkNatBcCred>(3);
        i.IND_ORIG_CRED = TQkIndOrigCred::opcNenhum;
        i.ALIQ_PIS = Money::FromRaw(16500);
        return d;
    }
};

TEST_F(EpcBlockA, EstablishmentsDocumentsAndCancelledOnes) {
    sped.Bloco_A.AddRegistroA010().CNPJ = "11222333000181";
    Service();
    // The process is attached after the item already exists, yet it is written before it: A100,
    // A111, A170.
    Service(TQkCodSit::s02).RegistroA111.NewItem().NUM_PROC = "PROC1";
    sped.Bloco_A.AddRegistroA010().CNPJ = "123";
    for (int i = 0; i < 3; ++i) Service();
    Generate();
    Strings codes;
    for (const std::string& line : Lines("A")) codes.push_back(line.substr(1, 4));
    // Fifteen lines, as A990 says: the opening, 1 + 2 + 3 for the first establishment, 1 + 6 for
    // the second, and the closing.
    EXPECT_EQ(codes, (Strings{"A001", "A010", "A100", "A170", "A100", "A111", "A170", "A010", "A100", "A170", "A100",
                              "A170", "A100", "A170", "A990"}));
    EXPECT_EQ(Lines("A990"), Strings{"|A990|15|"});
    const Strings documents = Lines("A100");
    EXPECT_EQ(documents[0], "|A100|0|0|P1|00|||77|NFSE77|04032024|04032024|25,00|1|0,00|0,00|0,00|0,00|0,00|0,00|0,00|1,25|");
    // cancelled: no key, dates or payment, and its zero amounts empty
    EXPECT_EQ(documents[1], "|A100|0|0|P1|02|||77||||25,00|||||||||1,25|");
    const std::string item = Lines("A170")[0];
    EXPECT_EQ(Field(item, 7), "03");
    EXPECT_EQ(Field(item, 8), "");  // no credit origin
    EXPECT_EQ(Field(item, 11), "1,6500");
    // a short CNPJ is filled to its size and reported, the line written all the same
    EXPECT_EQ(Lines("A010")[1], "|A010|00000000000123|");
    EXPECT_EQ(errors, Strings{"(A-010) ESTABELECIMENTO: O CNPJ \"123\" digitado é inválido!"});
}

TEST_F(EpcBlockA, ImpliedDecimalsUnderTheBareMask) {
    // This mask drops the decimal separator but keeps the decimals: 25,00 becomes 2500 and the
    // rate 1,6500 becomes 16500.
    sped.setCurMascara("#");
    sped.Bloco_A.AddRegistroA010().CNPJ = "11222333000181";
    Service();
    sped.GenerateFile();
    const std::string item = Lines("A170")[0];
    EXPECT_EQ(Field(item, 5), "2500");
    EXPECT_EQ(Field(item, 11), "16500");
}

TEST_F(EpcBlockA, PassesWriteOnlyTheNewDocuments) {
    // Writing in passes needs the generation started by hand before the first block is written.
    sped.IniciaGeracao();
    sped.Bloco_A.AddRegistroA010().CNPJ = "11222333000181";
    Service();
    Service();
    // With false the block stays open for another pass.
    sped.WriteBloco_A(false);
    // The written documents are gone but the establishment is still at index 0, which is why the
    // next two can be added without a new A010.
    EXPECT_EQ(sped.Bloco_A.RegistroA001.RegistroA010.GetItem(0).RegistroA100.Count(), 0);
    Service();
    Service();
    sped.WriteBloco_A(false);
    Generate();
    EXPECT_EQ(Lines("A001").size(), 1u);
    EXPECT_EQ(Lines("A010").size(), 1u);
    EXPECT_EQ(Lines("A100").size(), 4u);
    // The count adds up both passes, 2 + 2.
    EXPECT_EQ(Lines("9900|A100"), Strings{"|9900|A100|4|"});
}

TEST_F(EpcBlockA, AddersNeedTheLevelAbove) {
    EXPECT_THROW(sped.Bloco_A.AddRegistroA100(), std::out_of_range);
    sped.Bloco_A.AddRegistroA010();
    EXPECT_THROW(sped.Bloco_A.AddRegistroA170(), std::out_of_range);
    // The refused item did not leave a document behind in the establishment.
    EXPECT_EQ(sped.Bloco_A.RegistroA001.RegistroA010.GetItem(0).RegistroA100.Count(), 0);
}

struct EpcBlockI : Epc {
    void SetUp() override {
        Epc::SetUp();
        Period(2024, 3);
        Company();
        sped.Bloco_I.SetHasData(true);
    }
    // Adds an operation to the latest establishment and returns it for further children.
    TRegistroI100& Operation(double revenue) {
        TRegistroI100& o = sped.Bloco_I.AddRegistroI100();
        o.VL_REC = revenue;
        o.ALIQ_PIS = 0.65;
        o.CST_PIS_COFINS = TQkCstPisCofinsI::i01;
        return o;
    }
};

TEST_F(EpcBlockI, MarkedWithNoEstablishmentWritesOnlyItsFrame) {
    Generate();
    EXPECT_EQ(Lines("I"), (Strings{"|I001|0|", "|I990|2|"}));
}

TEST_F(EpcBlockI, InstalmentsOpenOnceAndWriteWhatWasAdded) {
    TRegistroI010& e = sped.Bloco_I.AddRegistroI010();
    e.CNPJ = "11222333000181";
    e.IND_ATIV = 1;
    TRegistroI100& first = Operation(100);
    TRegistroProcesso& process = first.RegistroI199.NewItem();
    process.NUM_PROC = "P9";
    process.IND_PROC = TQkIndProc::prNenhum;
    TRegistroI200& c = sped.Bloco_I.AddRegistroI200();
    // Filled with zeros on the left when written: "7" to 07 and "12" to 00012.
    c.NUM_CAMPO = "7";
    c.COD_DET = "12";
    c.RegistroI300.NewItem().COD_COMP = "X";
    Operation(200);
    // Entries added before the start are kept and go out with the first pass.
    sped.IniciaGeracao();
    sped.Bloco_I.WriteRegistroI001();
    // The reference from the start of the test is still good, as the pass removes the operations
    // and not the establishment.
    EXPECT_EQ(e.RegistroI100.Count(), 0);
    Operation(300);  // to the same establishment
    // The second pass writes the new operation alone: I001 and the first I010 are not repeated in
    // the list below.
    sped.Bloco_I.WriteRegistroI001();
    EXPECT_EQ(sped.Bloco_I.RegistroI010Count(), 1);
    sped.Bloco_I.AddRegistroI010().CNPJ = "11444777000161";
    Operation(400);
    Generate();
    EXPECT_EQ(sped.Bloco_I.RegistroI010Count(), 0);  // cleared with the generation
    Strings codes;
    for (const std::string& line : Lines("I")) codes.push_back(line.substr(1, 4));
    EXPECT_EQ(codes, (Strings{"I001", "I010", "I100", "I199", "I200", "I300", "I100", "I100", "I010", "I100",
                              "I990"}));
    EXPECT_EQ(Lines("I010")[0], "|I010|11222333000181|01||");
    EXPECT_EQ(Lines("I100")[0], "|I100|100,00|01|0,00|0,00|0,00|0,65|0,00|0,00|0,00|0,00||");
    EXPECT_EQ(Lines("I199"), Strings{"|I199|P9||"});  // no origin: empty, not "0"
    EXPECT_EQ(Lines("I200"), Strings{"|I200|07|00012|0,00|||"});
    // The third operation is the one added between the passes, so the order of adding holds across
    // them.
    EXPECT_EQ(Field(Lines("I100")[2], 2), "300,00");
}

TEST_F(EpcBlockI, NotInFilesBefore2014) {
    // Replaces the period of SetUp, which has marked the block as filled. Even so, neither data
    // nor the opening and closing lines appear.
    Period(2013, 12);
    sped.Bloco_I.AddRegistroI010().CNPJ = "11222333000181";
    Operation(100);
    Generate();
    EXPECT_TRUE(Lines("I").empty());
}

}  // namespace
}  // namespace qk::sped::epc
