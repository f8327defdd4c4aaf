#include <fstream>

#include "EpcFixture.h"

namespace qk::sped::epc {
namespace {

using test::SpedLines;

TEST_F(Epc, OnlyBlockZeroGivesEmptyPairsAndNoBlockI) {
    Period(2024, 3);
    Company();
    TRegistro0100& accountant = sped.Bloco_0.AddRegistro0100();
    accountant.NOME = "CONTADOR";
    accountant.CPF = "52998224725";
    accountant.CRC = "RS-1";
    accountant.COD_MUN = 4314902;
    TRegistro0150& p = sped.Bloco_0.AddRegistro0150();
    p.COD_PART = "1";
    p.NOME = "CLIENTE";
    p.COD_PAIS = "01058";
    p.COD_MUN = 3550308;
    Generate();
    const Strings codes = Codes();
    const Strings expected = {"0000", "0001", "0100", "0110", "0140", "0150", "0990", "A001", "A990", "C001",
                              "C990", "D001", "D990", "F001", "F990", "M001", "M990", "P001", "P990", "1001",
                              "1990", "9001"};
    ASSERT_GE(codes.size(), expected.size());
    EXPECT_EQ(Strings(codes.begin(), codes.begin() + 22), expected);
    EXPECT_EQ(Lines("A001"), Strings{"|A001|1|"});
    EXPECT_EQ(Lines("A990"), Strings{"|A990|2|"});
    EXPECT_TRUE(Lines("I").empty());
    // 25 entries, the 9900 one counting them
    const Strings entries = Lines("9900");
    ASSERT_EQ(entries.size(), 25u);
    EXPECT_EQ(Lines("9900|9900"), Strings{"|9900|9900|25|"});
    EXPECT_EQ(Lines("9990"), Strings{"|9990|28|"});
    EXPECT_EQ(Field(Lines("0150")[0], 8), "3550308");
    EXPECT_EQ(errors, Strings{});
}

TEST_F(Epc, BlockZeroLinesFollowTheirForms) {
    Period(2024, 3);
    Company(TQkCodVer::v006);
    TRegistro0000& r = sped.Bloco_0.Registro0000;
    r.NUM_REC_ANTERIOR = "123";  // a first filing has no earlier receipt
    r.SUFRAMA = "123";
    r.IND_NAT_PJ = TQkIndNatPJ::indNatPJNenhum;
    r.IND_ATIV = TQkIndAtiv::indAtivoFincanceira;
    TRegistro0110& regime = sped.Bloco_0.GetRegistro0110();
    regime.COD_INC_TRIB = TQkCodIncTrib::codEscrOpIncCumulativo;
    // an accountant with no postcode and a mobile number
    TRegistro0100& a = sped.Bloco_0.AddRegistro0100();
    a.NOME = "CONTADOR";
    a.CPF = "52998224725";
    a.CRC = "RS-1";
    a.COD_MUN = 4314902;
    a.FONE = "51987654321";
    TRegistro0150& abroad = sped.Bloco_0.AddRegistro0150();
    abroad.COD_PART = "2";
    abroad.NOME = "FOREIGN";
    abroad.COD_PAIS = "05860";
    abroad.COD_MUN = 3550308;
    TRegistro0200& item = sped.Bloco_0.AddRegistro0200();
    item.COD_ITEM = "A";
    item.ALIQ_ICMS = 18.0;
    sped.Bloco_0.AddRegistro0200().COD_ITEM = "B";  // no rate
    Generate();
    const std::string line0000 = Lines("0000")[0];
    EXPECT_EQ(Field(line0000, 5), "");
    EXPECT_EQ(Field(line0000, 12), "000000123");
    EXPECT_EQ(Field(line0000, 13), "");
    EXPECT_EQ(Lines("0110"), Strings{"|0110|2||1||"});
    EXPECT_TRUE(Lines("0111").empty());
    const std::string line0100 = Lines("0100")[0];
    EXPECT_EQ(Field(line0100, 6), "");             // CEP
    EXPECT_EQ(Field(line0100, 11), "51987654321");  // FONE whole
    EXPECT_EQ(errors, Strings{"Registro 0100, campo FONE: o valor 51987654321 tem mais que 10 dígitos"});
    EXPECT_EQ(Field(Lines("0150")[0], 8), "");
    EXPECT_EQ(Field(Lines("0200")[0], 12), "18,00");
    EXPECT_EQ(Field(Lines("0200")[1], 12), "");
}

TEST_F(Epc, RegimeFormsFollowTheLayoutVersion) {
    const struct {
        TQkCodVer version;
        TQkIndAproCred method;
        const char* line;
        bool with0111;
    } cases[] = {
        {TQkCodVer::v001, TQkIndAproCred::indMetodoDeRateioProporcional, "|0110|1|2|1|", true},
        {TQkCodVer::v002a, TQkIndAproCred::indMetodoApropriacaoDireta, "|0110|1|1|1|", false},
        {TQkCodVer::v005, TQkIndAproCred::indMetodoDeRateioProporcional, "|0110|1|2|1||", true},
    };
    for (const auto& c : cases) {
        Period(2024, 3);
        Company(c.version);
        sped.Bloco_0.GetRegistro0110().IND_APRO_CRED = c.method;
        Generate();
        EXPECT_EQ(Lines("0110"), Strings{c.line});
        EXPECT_EQ(Lines("0111").size(), c.with0111 ? 1u : 0u);
    }
}

TEST_F(Epc, BlockIIsWrittenOnlyWithDataFrom2014) {
    for (const int year : {2013, 2014}) {
        Period(year, year == 2013 ? 12 : 1);
        Company();
        sped.Bloco_I.SetHasData(true);
        Generate();
        EXPECT_EQ(Lines("I001").size(), year == 2013 ? 0u : 1u) << year;
    }
}

TEST_F(Epc, AdderUnderAnEstablishmentRefusesWithoutOne) {
    try {
        sped.Bloco_0.AddRegistro0200();
        FAIL();
    } catch (const EQkSPEDException& e) {
        EXPECT_STREQ(e.what(), "O registro 0200 deve ser filho do registro 0140, e não existe nenhum 0140 pai!");
    }
}

TEST_F(Epc, OpeningChecksReachTheHandlerAndTheFileIsWritten) {
    sped.SetDT_INI(DateTime::FromDate(2026, 12, 5));
    sped.SetDT_FIN(DateTime::FromDate(2026, 12, 30));
    Company();
    Generate();
    EXPECT_EQ(errors, (Strings{
                          "CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês informado!",
                          "CHECAGEM INICIAL: A data final \"30/12/2026\" não pode ser superior a data atual "
                          "\"15/12/2026\"!",
                          "CHECAGEM INICIAL: A data final deve corresponder ao último dia do mês informado!",
                      }));
}

TEST_F(Epc, UnusableInputRaisesBeforeTheOldFileIsTouched) {
    { std::ofstream(File()) << "old"; }
    EXPECT_THROW(sped.GenerateFile(), EQkSPEDException);  // no period
    Period(2024, 3);
    sped.setPath("  ");
    try {
        sped.GenerateFile();
        FAIL();
    } catch (const EQkSPEDException& e) {
        EXPECT_STREQ(e.what(), "Caminho ou nome do arquivo não informado!");
    }
    EXPECT_EQ(SpedLines(File()), Strings{"old"});
    EXPECT_THROW(sped.WriteBloco_0(), EQkSPEDException);
}

TEST_F(Epc, ArquivoWithAFolderSetsThePath) {
    sped.setArquivo("/tmp/x/file.txt");
    EXPECT_EQ(sped.Arquivo(), "file.txt");
    EXPECT_EQ(sped.Path(), "/tmp/x/");
}

TEST_F(Epc, BlockPWithDataAndNo0145StopsTheFileAndKeepsTheOldOne) {
    { std::ofstream(File()) << "old"; }
    Period(2024, 3);
    Company();
    sped.Bloco_P.SetHasData(true);
    try {
        sped.GenerateFile();
        FAIL();
    } catch (const EQkSPEDException& e) {
        EXPECT_NE(std::string(e.what()).find("P001"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("0145"), std::string::npos);
    }
    EXPECT_EQ(SpedLines(File()), Strings{"old"});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    // the registers were dropped: the next file starts empty
    EXPECT_EQ(sped.Bloco_P.Opening().IND_MOV, 1);
    EXPECT_EQ(sped.Bloco_0.Registro0001.Registro0140.Count(), 0);
}

TEST_F(Epc, BlockPWithA0145IsWritten) {
    Period(2024, 3);
    Company();
    sped.Bloco_0.Registro0001.Registro0140.GetItem(0).Registro0145.COD_INC_TRIB = "1";
    sped.Bloco_P.SetHasData(true);
    Generate();
    EXPECT_EQ(Lines("P001"), Strings{"|P001|0|"});
    EXPECT_EQ(Lines("0145").size(), 1u);
}

TEST_F(Epc, SecondGenerationStartsFromEmptyRegisters) {
    Period(2024, 3);
    Company();
    sped.Bloco_0.Registro0001.Registro0900 = std::make_unique<TRegistro0900>();
    sped.Bloco_A.SetHasData(true);
    Generate();
    EXPECT_EQ(Lines("0900").size(), 1u);
    EXPECT_EQ(Lines("A001"), Strings{"|A001|0|"});
    Period(2024, 3);
    Generate();
    EXPECT_TRUE(Lines("0900").empty());
    EXPECT_EQ(Lines("A001"), Strings{"|A001|1|"});
}

TEST_F(Epc, WithoutLineBufferEachBlockIsWrittenAtItsEnd) {
    sped.setLinhasBuffer(0);
    Period(2024, 3);
    Company();
    for (int i = 0; i < 30; ++i) sped.Bloco_0.AddRegistro0190().UNID = "U" + std::to_string(i);
    Generate();
    EXPECT_EQ(Lines("0190").size(), 30u);
}

}  // namespace
}  // namespace qk::sped::epc
