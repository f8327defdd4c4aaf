// The EFD ICMS/IPI file as a whole: the blocks in order, the date gates, block
// 9's counts recounted by an outside judge, and a failed generation leaving
// the old file in place.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "EfdFixture.h"

namespace qk::sped::efd {
namespace {

// Runs whole generations of the ICMS/IPI file and reads the result back as lines. A test sets the
// period and the company, fills registers on the blocks of the shared sped object, calls
// GenerateFile, then compares lines or register codes with literal text. SpedRecount recounts the
// written file and must return an empty list. Content problems collect in errors while the file is
// still written, whereas an unusable setup or value throws. A generation empties the registers but
// keeps the dates, so a test that generates twice fills the company again. The last two tests
// check code conversions and register searches with no file at all.
TEST_F(Efd, BlocksWithoutDataFollowTheDateGatesAndBlock9CountsThem) {
    struct Case {
        int year, month;
        Strings blocks;  // the opening registers the file holds
    };
    // Each row lies on one side of a date gate: B is there in March 2019 but not in December 2018,
    // K in December 2018 but not in June 2015, G in June 2015 but not in December 2010. The rows
    // show that the gates exist, not the exact month of each.
    const Case cases[] = {
        {2019, 3, {"0001", "B001", "C001", "D001", "E001", "G001", "H001", "K001", "1001", "9001"}},
        {2018, 12, {"0001", "C001", "D001", "E001", "G001", "H001", "K001", "1001", "9001"}},
        {2015, 6, {"0001", "C001", "D001", "E001", "G001", "H001", "1001", "9001"}},
        {2010, 12, {"0001", "C001", "D001", "E001", "H001", "1001", "9001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        Period(c.year, c.month);
        // Needed in every round, because the generation of the round before has emptied the
        // registers.
        Company();
        sped.GenerateFile();
        EXPECT_EQ(test::SpedRecount(File()), Strings{});
        Strings openings;
        // An opening register is a block letter or digit followed by 001, so "0001" and "K001" are
        // kept while "0000" and "0990" are not.
        for (const std::string& code : Codes())
            if (code.substr(1) == "001") openings.push_back(code);
        EXPECT_EQ(openings, c.blocks);
        // a block without data: its opening and closing lines only
        const Strings codes = Codes();
        EXPECT_EQ(Strings(codes.begin(), codes.begin() + 3), (Strings{"0000", "0001", "0990"}));
        // The streamed text is evaluated only when the expectation fails, so front() is not
        // reached on an empty list.
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
}

TEST_F(Efd, TheCompanyAndItsTablesAreWrittenInTheFilesCharacterSet) {
    Period(2024, 3);
    Company();
    TBloco_0& b = sped.Bloco_0;
    // IND_MOV is 1, without data, on a new register; 0 marks the block as holding data.
    b.Registro0001.IND_MOV = 0;
    b.GetRegistro0005().FANTASIA = "AÇÚCAR BOM";
    b.GetRegistro0005().CEP = "90010000";
    b.GetRegistro0100().NOME = "CONTADOR";
    b.GetRegistro0100().CPF = "11144477735";
    b.GetRegistro0100().COD_MUN = 4314902;
    TRegistro0150& p = b.AddRegistro0150();
    p.COD_PART = "C1";
    p.NOME = "JOÃO";
    p.COD_PAIS = "1058";
    p.CPF = "11144477735";
    p.COD_MUN = 4314902;
    p.END = "RUA A";
    // The municipality is left unset on purpose: for country 249 the line below carries 9999999 in
    // its place.
    TRegistro0150& abroad = b.AddRegistro0150();
    abroad.COD_PART = "C2";
    abroad.NOME = "ACME";
    abroad.COD_PAIS = "249";
    abroad.END = "MAIN ST";
    b.AddRegistro0190() = {"UN", "UNIDADE"};
    TRegistro0200& item = b.AddRegistro0200();
    item.COD_ITEM = "A1";
    item.DESCR_ITEM = "AÇÚCAR";
    item.UNID_INV = "UN";
    // Several values are given short or unformatted so that the line shows the formatting: "5"
    // becomes "05", 18.0 becomes "18,00" and the factor 12 becomes "12,000000".
    item.COD_GEN = "5";
    item.ALIQ_ICMS = 18.0;
    item.Registro0220.New() = {"CX", 12, "7891234567895"};
    b.AddRegistro0400() = {"1", "VENDA"};
    sped.GenerateFile();

    EXPECT_EQ(test::SpedRecount(File()), Strings{});
    const Strings lines = test::SpedLines(File());
    // Indexes up to 8 are read below, so a short file has to end the test here instead of reading
    // past the list.
    ASSERT_GE(lines.size(), 10u);
    // Each accented letter is a single byte in the file, such as C9 for É. The literal is split
    // after \xDA because the C of "CAR" would otherwise be read as one more hexadecimal digit.
    EXPECT_EQ(lines[0], "|0000|016|0|01032024|31032024|COM\xC9RCIO DE A\xC7\xDA" "CAR LTDA|11222333000181||RS|2243658792|"
                        "4314902|||B|1|");
    const Strings codes = Codes();
    // The children stand right after their parent, so 0220 comes between 0200 and 0400, and both
    // participants come before the units.
    EXPECT_EQ(Strings(codes.begin(), codes.begin() + 12),
              (Strings{"0000", "0001", "0005", "0100", "0150", "0150", "0190", "0200", "0220", "0400", "0990", "B001"}));
    EXPECT_EQ(lines[5], "|0150|C2|ACME|249||||9999999||MAIN ST||||");
    EXPECT_EQ(lines[7], "|0200|A1|A\xC7\xDA" "CAR|||UN|00|||05||18,00||");
    EXPECT_EQ(lines[8], "|0220|CX|12,000000|7891234567895|");
    // a fresh file: the registers emptied for the next one
    EXPECT_EQ(sped.Bloco_0.Registro0001.Registro0200.Count(), 0);
    // The flag set to 0 above is back at its starting value, so the next file does not inherit a
    // block marked as filled.
    EXPECT_EQ(sped.Bloco_0.Registro0001.IND_MOV, 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Efd, ContentChecksReachTheHandlerAndTheLinesAreWrittenAllTheSame) {
    Period(2024, 3);
    Company();
    TBloco_0& b = sped.Bloco_0;
    // Only the last digit differs from the valid 11222333000181, so it is the check digit that
    // fails. The municipality below is likewise one off from 4314902.
    b.Registro0000.CNPJ = "11222333000180";
    b.Registro0000.COD_MUN = 4314903;
    b.Registro0001.IND_MOV = 0;
    b.GetRegistro0005().FANTASIA = "LOJA";
    // A postal code that does not belong to RS; the 90010000 of the test above raises no message
    // for the same state.
    b.GetRegistro0005().CEP = "01001000";
    b.GetRegistro0100().NOME = "CONTADOR";
    b.GetRegistro0100().COD_MUN = 4314902;
    TRegistro0200& item = b.AddRegistro0200();
    item.COD_ITEM = "A1";
    item.DESCR_ITEM = "CAFE";
    item.COD_GEN = "100";
    sped.GenerateFile();
    // The whole list is compared, so an extra message or another order fails too. The messages
    // come in the order of the registers, and the accountant's valid municipality adds none.
    EXPECT_EQ(errors, (Strings{
                          "(0-0000) ENTIDADE: O CNPJ \"11222333000180\" digitado é inválido!",
                          "(0-0000) ENTIDADE: O código do município \"4314903\" digitado é inválido!",
                          "(0-0005) COMPLEMENTO DA ENTIDADE \"LOJA\": O CEP \"01001000\" digitada é inválido para a "
                          "unidade de federação \"RS\"!",
                          "(0-0200) O código do gênero \"100\" digitado é inválido! Produto  CAFE",
                      }));
    EXPECT_EQ(test::SpedRecount(File()), Strings{});
    const Strings lines = test::SpedLines(File());
    // The first 41 characters end just after "DE": 30 up to the bar behind the end date, 8 for the
    // first word with É as one byte, then a space and two letters.
    EXPECT_EQ(lines[0].substr(0, 41), "|0000|016|0|01032024|31032024|COM\xC9RCIO DE");
    // The refused code "100" stands in the line as it was given, neither cut nor emptied.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "|0200|A1|CAFE||||00|||100||||"), lines.end());
}

// Lines a program's hook adds or changes are counted as they stand in the
// file, so that block 9 and each closing register agree with it.
TEST_F(Efd, HookLinesAreCountedWhereTheyStand) {
    Period(2024, 3);
    Company();
    TBloco_0& b = sped.Bloco_0;
    b.Registro0001.IND_MOV = 0;
    b.GetRegistro0100().NOME = "CONTADOR";
    b.GetRegistro0100().COD_MUN = 4314902;
    b.AddRegistro0200().COD_ITEM = "A1";
    b.AddRegistro0200().COD_ITEM = "A2";
    TEventsBloco_0& events = sped.EventsBloco_0;
    // The hook's text lacks the closing delimiter, which the writer adds. The line goes in ahead
    // of the real 0000, so the file holds two lines with that code.
    events.setOnBeforeWriteRegistro0000([](std::string& line) { line = "|0000|PRIMEIRA"; });
    // Called once ahead of the whole group of items, not once per item: with two items added, the
    // count of 0200 expected below is 2 and not 3.
    events.setOnBeforeWriteRegistro0200([](std::string& line) { line = "|0200|ANTES"; });
    int fuelBefore = 0;
    // No 0206 was added, yet this hook is called for each item, which gives a program the chance
    // to insert fuel lines of its own. Here it only counts the calls and leaves the line
    // untouched.
    events.setOnBeforeWriteRegistro0206([&](std::string&) { ++fuelBefore; });
    // A line emptied by its hook is not written and not counted.
    events.setOnWriteRegistro0200([](std::string& line) {
        if (line.find("|A2|") != std::string::npos) line.clear();  // the second item left out
    });
    events.setOnAfterWriteRegistro0990([](std::string& line) { line = "|0991|DEPOIS"; });
    sped.GenerateFile();

    EXPECT_EQ(fuelBefore, 2) << "once per item";
    EXPECT_EQ(test::SpedRecount(File()), Strings{});
    const Strings lines = test::SpedLines(File());
    EXPECT_EQ(lines[0], "|0000|PRIMEIRA|");
    // Two items were added, but A2 was dropped and the hook's own line came in, which makes 2
    // again.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "|9900|0200|2|"), lines.end()) << "the hook line and A1";
    EXPECT_NE(std::find(lines.begin(), lines.end(), "|9900|0000|2|"), lines.end());
    // A code that only a hook produced gets its own count line in block 9.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "|9900|0991|1|"), lines.end());
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("|A2|") != std::string::npos; }), 0);
}

// The inventory's lines change with the layout version and the period.
TEST_F(Efd, InventoryLinesFollowLayoutAndPeriod) {
    struct Case {
        int year, month;
        TQkVersao version;
        TQkIndPerfil profile;
        Strings lines;  // block H's lines
    };
    // The same inventory is written in every row, so the differences come from the period, version
    // and profile alone. Rows of 2012 end H010 without the 0,00 field that the 2015 row has. H990
    // counts itself: H001, H005, H010, H011, H020, H030 and H990 make 7.
    const Case cases[] = {
        {2012, 7, TQkVersao::v006, TQkIndPerfil::A,
         {"|H001|0|", "|H005|31072012|5,00|02|", "|H010|A1|UN|2,500|1,250000|3,13|0||||", "|H011|X|",
          "|H020|060|1,00|0,18|", "|H030|0,100000|1,000000|0,180000|0,000000|", "|H990|7|"}},
        {2015, 1, TQkVersao::v009, TQkIndPerfil::A,
         {"|H001|0|", "|H005|31012015|5,00|02|", "|H010|A1|UN|2,500|1,250000|3,13|0||||0,00|", "|H011|X|",
          "|H020|060|1,00|0,18|", "|H030|0,100000|1,000000|0,180000|0,000000|", "|H990|7|"}},
        // before layout 005: no taxes, and the reason only for profile D
        {2012, 7, TQkVersao::v004, TQkIndPerfil::D,
         {"|H001|0|", "|H005|31072012|5,00|05|", "|H010|A1|UN|2,500|1,250000|3,13|0||||", "|H011|X|", "|H990|5|"}},
        {2012, 6, TQkVersao::v005, TQkIndPerfil::A,
         {"|H001|0|", "|H005|30062012|5,00|", "|H010|A1|UN|2,500|1,250000|3,13|0||||", "|H990|4|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        Period(c.year, c.month);
        Company();
        sped.Bloco_0.Registro0000.COD_VER = c.version;
        sped.Bloco_0.Registro0000.IND_PERFIL = c.profile;
        TBloco_H& h = sped.Bloco_H;
        h.GetRegistroH001().IND_MOV = 0;
        TRegistroH005& inventory = h.AddRegistroH005();
        // Taking the period's last day makes the H005 date follow each row, such as 31072012 or
        // 30062012.
        inventory.DT_INV = sped.DT_FIN();
        inventory.VL_INV = Money::Parse("5");
        // Written as 02 in the first two rows, as 05 for layout 004 with profile D, and not at all
        // in the last row.
        inventory.MOT_INV = TQkMotivoInventario::m02;
        TRegistroH010& item = h.AddRegistroH010();
        item.COD_ITEM = "A1";
        item.UNID = "UN";
        item.QTD = 2.5;
        item.VL_UNIT = 1.25;
        // Three decimals on purpose: the line holds two, and 3,125 rounds up to 3,13.
        item.VL_ITEM = Money::Parse("3,125");
        item.RegistroH011.New().TEXTO = "X";
        // Added in every round, also where the layout has no such line, so that leaving it out is
        // the writer's doing.
        item.RegistroH020.New() = {"060", Money::Parse("1"), Money::Parse("0,18")};
        item.RegistroH030.New() = {Money::Parse("0,1"), Money::Parse("1"), Money::Parse("0,18"), Money()};
        sped.GenerateFile();
        EXPECT_EQ(test::SpedRecount(File()), Strings{});
        Strings block;
        // rfind with position 0 looks only at the start of the line, so a "|H" further inside
        // cannot match.
        for (const std::string& line : test::SpedLines(File()))
            if (line.rfind("|H", 0) == 0) block.push_back(line);
        EXPECT_EQ(block, c.lines);
    }
    // An item needs an inventory to hang on. A block with no H005 refuses the call with a message
    // instead of creating a parent.
    TBloco_H empty;
    try {
        empty.AddRegistroH010();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "O registro H010 deve ser filho do registro H005, e não existe nenhum H005 pai!");
    }
}

// Block B is the Distrito Federal's: elsewhere its opening and closing only.
TEST_F(Efd, ServiceTaxLinesOnlyForTheDistritoFederal) {
    // Two documents with three shares each and one deduction, filled the same way for both states
    // so that only the state differs.
    auto fill = [](TBloco_B& b) {
        b.GetRegistroB001().IND_MOV = 0;
        for (int d = 0; d < 2; ++d) {
            TRegistroB030& doc = b.GetRegistroB001().RegistroB030.New();
            doc.COD_MOD = "03";
            for (int i = 0; i < 3; ++i) doc.RegistroB035.New().COD_SERV = "0101";
        }
        b.GetRegistroB001().RegistroB460.New().IND_DED = 3;
    };
    auto blockB = [this] {
        Strings lines;
        for (const std::string& line : test::SpedLines(File()))
            if (line.rfind("|B", 0) == 0) lines.push_back(line);
        return lines;
    };
    Period(2024, 3);
    Company();
    fill(sped.Bloco_B);
    sped.GenerateFile();
    EXPECT_EQ(test::SpedRecount(File()), Strings{});
    EXPECT_EQ(blockB(), (Strings{"|B001|0|", "|B990|2|"})) << "RS: nothing below B001";

    // The company is filled again after the first generation, but Period is not repeated since the
    // dates outlast it.
    Company();
    // State, registration and municipality change together, so that the record describes one
    // company of the Distrito Federal.
    sped.Bloco_0.Registro0000.UF = "DF";
    sped.Bloco_0.Registro0000.IE = "0734256700150";
    sped.Bloco_0.Registro0000.COD_MUN = 5300108;
    fill(sped.Bloco_B);
    sped.GenerateFile();
    EXPECT_EQ(test::SpedRecount(File()), Strings{});
    const std::string doc = "|B030|03|||||0,00||||||";
    const std::string share = "|B035|0,00|0,00|0,00|0,00|0,00|0101|";
    // B990 counts the opening, two groups of four lines, B460 and itself: 1 + 8 + 1 + 1 = 11. The
    // IND_DED of 3 set above comes out as 9.
    EXPECT_EQ(blockB(), (Strings{"|B001|0|", doc, share, share, share, doc, share, share, share,
                                 "|B460|9|0,00||0|||0|", "|B990|11|"}));
}

TEST_F(Efd, OtherInformationFollowsTheLayoutVersionAndTheState) {
    auto block1 = [this] {
        Strings lines;
        for (const std::string& line : test::SpedLines(File()))
            if (line.rfind("|1", 0) == 0) lines.push_back(line);
        return lines;
    };
    // the export's questionnaire, all "N", by layout version
    const std::pair<TQkVersao, std::string> questionnaires[] = {
        {TQkVersao::v012, "|1010|N|N|N|N|N|N|N|N|N|"},
        {TQkVersao::v013, "|1010|N|N|N|N|N|N|N|N|N|N|N|N|"},
        {TQkVersao::v016, "|1010|N|N|N|N|N|N|N|N|N|N|N|N|N|"},
    };
    for (const auto& [version, line] : questionnaires) {
        Period(2024, 3);
        Company();
        sped.Bloco_0.Registro0000.COD_VER = version;
        TBloco_1& b = sped.Bloco_1;
        b.GetRegistro1001().IND_MOV = 0;
        TRegistro1010& q = b.AddRegistro1010();
        // All thirteen answers are set for each version, so a shorter line means that the layout
        // left some out, not that they were empty.
        for (std::string* answer : {&q.IND_EXP, &q.IND_CCRF, &q.IND_COMB, &q.IND_USINA, &q.IND_VA, &q.IND_EE,
                                    &q.IND_CART, &q.IND_FORM, &q.IND_AER, &q.IND_GIAF1, &q.IND_GIAF3, &q.IND_GIAF4,
                                    &q.IND_REST_RESSARC_COMPL_ICMS})
            *answer = "N";
        b.GetRegistro1001().Registro1960.New().IND_AP = "1";  // Pernambuco's only
        sped.GenerateFile();
        EXPECT_EQ(test::SpedRecount(File()), Strings{});
        // The count of 3 covers 1001, 1010 and 1990, which shows that the 1960 added for this
        // company of RS was not written.
        EXPECT_EQ(block1(), (Strings{"|1001|0|", line, "|1990|3|"}));
    }

    // children right after their parents; document numbers checked, an empty
    // authorisation left empty
    Period(2024, 3);
    Company();
    TBloco_1& b = sped.Bloco_1;
    b.GetRegistro1001().IND_MOV = 0;
    // New returns the register it has just created, so a parent and its child can be made in one
    // chain.
    for (int i = 0; i < 2; ++i) b.GetRegistro1001().Registro1100.New().Registro1105.New().COD_ITEM = "A" + std::to_string(i);
    TRegistro1700& device = b.GetRegistro1001().Registro1700.New();
    device.COD_DISP = 4;
    device.COD_MOD = "2";
    // Not a number, which is reported, but still filled with zeros on the left to twelve
    // characters like the valid "200".
    device.NUM_DOC_INI = "1A";
    device.NUM_DOC_FIN = "200";
    sped.GenerateFile();
    EXPECT_EQ(test::SpedRecount(File()), Strings{});
    EXPECT_EQ(block1(), (Strings{"|1001|0|", "|1100|0|||0||||||01||", "|1105||||||A0|", "|1100|0|||0||||||01||",
                                 "|1105||||||A1|", "|1700|04|02|0000|000|00000000001A|000000000200||", "|1990|7|"}));
    EXPECT_EQ(errors, (Strings{"(1-1700) Documento Fiscal: Numeração incorreta \"1A\" para Documento Inicial",
                               "(1-1700) Documento Fiscal: Numeração incorreta \"\" para Número Autorização"}));
}

TEST_F(Efd, AFailedGenerationLeavesTheOldFileAndNothingElse) {
    // Stands for the file of an earlier run; its exact bytes are compared after the failure.
    test::WriteFile(File(), "arquivo anterior\r\n");
    // With no end date the generation refuses to start, unlike a date on the wrong day, which is
    // only reported.
    sped.SetDT_INI(DateTime::FromDate(2024, 3, 1));
    try {
        sped.GenerateFile();
        FAIL() << "generated without an end date";
    } catch (const EQkSPEDFiscalException& e) {
        EXPECT_STREQ(e.what(), "Informe a data final das informações contidas no arquivo!");
    }
    Period(2024, 3);
    Company();
    sped.Bloco_0.Registro0001.IND_MOV = 0;
    // The field accepts text when it is assigned; the conversion to a number fails only during the
    // generation, so this failure comes later than the missing date.
    sped.Bloco_0.AddRegistro0200().ALIQ_ICMS = std::string("dezoito");
    EXPECT_THROW(sped.GenerateFile(), EQkTXTClassErro);
    EXPECT_EQ(test::ReadFile(File()), "arquivo anterior\r\n");
    // A default directory_iterator is the end marker, so distance counts the entries of the
    // folder: the old file and nothing beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";
    EXPECT_EQ(sped.Bloco_0.Registro0001.Registro0200.Count(), 0) << "the registers emptied all the same";

    // and a later one replaces it whole
    Company();
    sped.GenerateFile();
    EXPECT_EQ(test::SpedRecount(File()), Strings{});
}

TEST_F(Efd, StartChecksAndSettingsRefusals) {
    // The second and the thirtieth are valid dates inside the month but not its edges, so each
    // raises one message and neither stops the file.
    sped.SetDT_INI(DateTime::FromDate(2024, 3, 2));
    sped.SetDT_FIN(DateTime::FromDate(2024, 3, 30));
    Company();
    sped.GenerateFile();
    EXPECT_EQ(errors, (Strings{"CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês informado!",
                               "CHECAGEM INICIAL: A data final deve corresponder ao último dia do mês informado!"}));
    EXPECT_EQ(test::SpedRecount(File()), Strings{}) << "written all the same";

    EXPECT_THROW(sped.setPath(""), EQkSPEDFiscalException);
    EXPECT_THROW(sped.setDelimitador(""), EQkSPEDFiscalException);
    try {
        sped.setCurMascara("");
        FAIL();
    } catch (const EQkSPEDFiscalException& e) {
        EXPECT_STREQ(e.what(), "Campo não pode ser vazio! Para deixar sem mascara digite #");
    }
    // One full path sets both parts: the file name, and the folder with a closing slash.
    sped.setArquivo((dir / "sub" / "outro.txt").string());
    EXPECT_EQ(sped.Arquivo(), "outro.txt");
    EXPECT_EQ(sped.Path(), (dir / "sub").string() + "/");
    // A new object is needed, because a block may be written only after the generation has been
    // started, and sped has already been through one.
    TQkSPEDFiscal fresh;
    try {
        fresh.WriteBlock0();
        FAIL();
    } catch (const EQkSPEDFiscalException& e) {
        EXPECT_STREQ(e.what(), "Métodos \"IniciaGeracao\" não foi executado");
    }
}

TEST(EfdCodes, ConversionsOfTheCodedFields) {
    EXPECT_EQ(QkEFDBlocos::ParseCodVer("014"), TQkVersao::v014);
    EXPECT_EQ(QkEFDBlocos::CodVerToText(TQkVersao::v016), "016");
    // The text must match a known code exactly: "16" lacks the leading zero and "017" lies past
    // the known versions. ADD_FAILURE lets the loop go on to the second text, where FAIL would
    // leave the test.
    for (const char* text : {"16", "017"}) {
        try {
            QkEFDBlocos::ParseCodVer(text);
            ADD_FAILURE() << text;
        } catch (const EQkSPEDFiscalException& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Versão desconhecida. Versao \"") + text +
                                                 "\" não é um valor válido.");
        }
    }
    EXPECT_EQ(QkEFDBlocos::ParseTipoItem("07"), TQkTipoItem::t07);
    EXPECT_EQ(QkEFDBlocos::ParseTipoItem("99"), TQkTipoItem::t99);
    // An unknown item type falls back to t00 without an exception, unlike an unknown version.
    EXPECT_EQ(QkEFDBlocos::ParseTipoItem("x"), TQkTipoItem::t00);
    EXPECT_EQ(QkEFDBlocos::TipoItemToText(TQkTipoItem::t99), "99");
    EXPECT_EQ(QkEFDBlocos::ParseIndFrt(""), TQkIndFrt::fNenhum);
    EXPECT_EQ(QkEFDBlocos::ParseIndFrt("9"), TQkIndFrt::f9);
    EXPECT_EQ(QkEFDBlocos::ParseIndFrt("2"), TQkIndFrt::f2);
    EXPECT_EQ(QkEFDBlocos::IndPerfilToText(TQkIndPerfil::D), "D");
    EXPECT_EQ(QkEFDBlocos::CodSitToText(2), "02");
    EXPECT_EQ(QkEFDBlocos::GrupoTensaoToText(0), "");
    EXPECT_EQ(QkEFDBlocos::CodMotResToText(9), "9");
    // A number outside the coded ones gives an empty field, not the digit and not an exception.
    EXPECT_EQ(QkEFDBlocos::CodMotResToText(7), "");
    EXPECT_EQ(QkEFDBlocos::IndDestToInt(TQkIndicadorDestinatarioAcessante::Exterior), 9);
    EXPECT_EQ(QkEFDBlocos::TipoMovToText(TQkTipoMov::OT), "OT");
}

TEST(EfdRegisters, SearchesOfBlock0) {
    TRegistro0001 r;
    EXPECT_EQ(r.IND_MOV, 1);
    TRegistro0150& p = r.Registro0150.New();
    p.COD_PART = "11222333000181";
    // A search text of 14 characters is compared with the CNPJ field alone, so an equal COD_PART
    // does not count as a match.
    EXPECT_FALSE(r.Registro0150.ContainsParticipant("11222333000181")) << "14 characters: a CNPJ only";
    p.CNPJ = "11222333000181";
    EXPECT_TRUE(r.Registro0150.ContainsParticipant("11222333000181"));
    r.Registro0190.New().UNID = "un";
    // Units are compared with case, so "un" and "UN" are two different units.
    EXPECT_FALSE(r.Registro0190.ContainsUnit("UN"));
    EXPECT_TRUE(r.Registro0190.ContainsUnit("un"));
}

}  // namespace
}  // namespace qk::sped::efd
