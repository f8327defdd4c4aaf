// The contributions file of May 2024 from the shared month of notes, with the
// figures worked out from the rows the fixture writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/ShellFixture.h"
#include "registry/MasterDataFixture.h"
#include "platform/text/Encoding.h"
#include "sped/screens/BlocoAServicos.h"
#include "sped/screens/EpcExport.h"
#include "sped/screens/SpedFixture.h"
#include "support/SpedRecount.h"

namespace qk::sped::screens {
namespace {

using Strings = std::vector<std::string>;

// Runs the export end to end on a database month and checks the text written, line by line. SetUp
// fills the rows of May 2024 and opens the screen's table of service invoices; a test then changes
// rows through shell.Exec, settings through the member, or the table through ServiceRow. Export
// writes the file and has it recounted, and Lines and Line read the registers back from the path
// File builds, not from the exporter. shell is declared first and so destroyed last, because epc
// and blockA are both built on its data module.
struct EpcMonth : ::testing::Test {
    test::Shell shell;
    std::unique_ptr<EpcExport> epc;
    std::unique_ptr<BlocoAServicos> blockA;
    EpcSettings settings;

    void SetUp() override {
        shell.AddCompanyUser();
        // The fill comes after the company user and before either screen object is built. Its year
        // and month must agree with OpenBlockAFile below and with the 2024 that Export and File
        // have built in.
        test::FillSpedMonth(shell.dm->CONEXAO, shell.dm->Trans, 2024, 5);
        // a company of the regular regime files this return
        Regime(3);
        // An account name has to be given here: with a blank one, or the text a first run offers,
        // ExportEPC refuses and no test would get a file. A test that replaces settings with a new
        // EpcSettings must set it again.
        settings.EditNOME_CTA = "RECEITA DE VENDAS";
        epc = std::make_unique<EpcExport>(*shell.dm);
        blockA = std::make_unique<BlocoAServicos>(*shell.dm);
        // Opens the table that ServiceRow adds to and Export passes on. It starts without a
        // service row, so a test that doesn't call ServiceRow has the notes alone to count.
        blockA->OpenBlockAFile(2024, 5);
    }
    // Both objects work on shell's data module, so they end here, while it still exists.
    void TearDown() override {
        blockA.reset();
        epc.reset();
    }
    // Sets the tax regime on all rows of USUARIO, then closes and reopens the query so that the
    // data module reads the new value; the UPDATE alone would leave the row it already holds. The
    // tests use 3 for the regular regime, and 1 and 2 for the two kinds of Simples Nacional, which
    // the export refuses.
    void Regime(int regime) {
        shell.Exec("UPDATE USUARIO SET REGIME_TRIBUTARIO = " + std::to_string(regime));
        shell.dm->QRYUSUARIO.Close();
        shell.dm->QRYUSUARIO.Open();
    }
    // A typed service invoice of 1.000,00 to a company of Porto Alegre.
    void ServiceRow(const std::string& number = "123", const std::string& date = "15/05/2024") {
        // NewRow puts the table in a state where fields can be set, and Post below closes the row.
        // The cursor then stays on it, which the tests that call Edit right after ServiceRow
        // depend on.
        blockA->NewRow();
        // Values go in as text, as typed on the screen: decimal comma, day first. The file gives
        // them its own form, so "1,65" comes out as 1,6500, "16,5" as 16,50 and "15/05/2024" as
        // 15052024.
        auto set = [&](const char* f, const std::string& v) { blockA->CDSTEMP_BLOCOA.FieldByName(f).SetAsString(v); };
        set("COD_PART", "11444777000161");
        set("NOME_PART", "OFICINA DO ZÉ LTDA");
        set("COD_MUN_PART", "4314902");
        set("NUM_DOC", number);
        set("DT_DOC", date);
        set("VL_DOC", "1000");
        set("CST_PIS", "01");
        set("VL_BC_PIS", "1000");
        set("ALIQ_PIS", "1,65");
        set("VL_PIS", "16,5");
        set("CST_COFINS", "01");
        set("VL_BC_COFINS", "1000");
        set("ALIQ_COFINS", "7,6");
        set("VL_COFINS", "76");
        set("VL_ISS", "20");
        set("COD_ITEM", "999999");
        set("DESCR_ITEM", "REVISÃO COMPLETA");
        blockA->CDSTEMP_BLOCOA.Post();
    }
    // Exports with the current settings and service rows, then has three recounts look for
    // contradictions within the file, so each test calling this checks more than the lines it
    // names. An export that throws leaves before the recounts; one that breaks a recount is
    // reported, but the path is still returned. A test that expects a recount to find something
    // must call ExportEPC itself.
    std::string Export(int month = 5) {
        const std::string path = epc->ExportEPC(2024, month, settings, &blockA->CDSTEMP_BLOCOA).path;
        EXPECT_EQ(test::SpedRecount(path), Strings{});
        EXPECT_EQ(test::SpedBlockIndicators(path), Strings{});
        EXPECT_EQ(test::EpcAssessmentRecount(path), Strings{});
        return path;
    }
    // The path is composed independently of the exporter, from the company's CNPJ and the period.
    // The zero before the month is fixed text, so it holds for months 1 to 9: 5 gives 202405,
    // while 10 would give 2024010.
    std::filesystem::path File(int month = 5) const {
        return shell.dir / "SPED1" / ("EFD_CONTRIB_11222333000181_20240" + std::to_string(month) + ".txt");
    }
    // The lines of these register codes, in file order (the file is in
    // CP1252).
    Strings Lines(std::initializer_list<const char*> codes, int month = 5) const {
        // A line is taken when its five characters after the first bar are the code and a bar,
        // "C100|" for "|C100|1|0|...". Codes must therefore have four characters. The result
        // follows the file, not the order of the codes asked for, so one comparison also proves
        // how parent and child registers are interleaved.
        Strings out;
        for (const std::string& line : test::SpedLines(File(month)))
            for (const char* code : codes)
                if (line.compare(1, 5, std::string(code) + "|") == 0) out.push_back(Cp1252ToUtf8(line));
        return out;
    }
    // Gives the first line of the register, or an empty string when there is none; comparing with
    // "" is thus how a test asserts that a register is absent.
    std::string Line(const char* code, int month = 5) const {
        const Strings l = Lines({code}, month);
        return l.empty() ? "" : l.front();
    }
    // Used for exports that must be refused: what it returns is compared with the full text of the
    // message.
    static std::string Failure(const std::function<void()>& fn) { return test::MasterDataFixture::Failure(fn); }
};

// The reference case: one service invoice on top of the untouched fixture, with whole lines
// compared. The figures can be followed by hand: PIS on 40,00 + 20,00 + 1.000,00 at 1,65 % is
// 17,49, the 4,00 at 1,25 % adds 0,05, and M200 shows 17,54. The supplier's notes are dated March
// but entered in May, and it is the second date that brings them into this month.
TEST_F(EpcMonth, TheMonthsNotesAndServicesMakeTheFile) {
    ServiceRow();
    // Ties the path the exporter reports to the one File builds; the later checks read the file
    // through File.
    EXPECT_EQ(Export(), File().string());

    EXPECT_EQ(Line("0000"),
              "|0000|004|0|0||01052024|31052024|LOJA EXEMPLO|11222333000181|RS|4314902||00|0|");
    // The accountant's line. Several tests depend on an active accountant in the fixture, as an
    // export without one is refused.
    EXPECT_EQ(Line("0100"), "|0100|CONTADOR|52998224725|RS-012345/O-1||90020000|AV BORGES|20||CENTRO|5132221111||"
                            "contador@escritorio.com.br|4314902|");
    // the customer and the supplier of the notes, then the service taker;
    // the consumer of the NFC-e has no document and no participant
    EXPECT_EQ(Lines({"0150"}), (Strings{
                                   "|0150|33000167000101|CLIENTE PAULISTA LTDA|1058|33000167000101|||3550308||||||",
                                   "|0150|60701190000104|FORNECEDOR GAUCHO SA|1058|60701190000104|||4314902||||||",
                                   "|0150|11444777000161|OFICINA DO ZÉ LTDA|1058|11444777000161|||4314902||||||",
                               }));
    // Units and products come first from the notes, then from the service: UNID and 999999 close
    // their lists because block A is what brings them in. The service has no NCM, so that field
    // stays empty where the products show 73181500.
    EXPECT_EQ(Lines({"0190", "0200"}), (Strings{
                                           "|0190|UN|Unidade UN|",
                                           "|0190|KG|Unidade KG|",
                                           "|0190|UNID|Unidade UNID|",
                                           "|0200|P001|PRODUTO|||UN|00|73181500||||0,00|",
                                           "|0200|P002|PRODUTO|||KG|00|73181500||||0,00|",
                                           "|0200|P003|PRODUTO DO FORNECEDOR|||UN|00|73181500||||0,00|",
                                           "|0200|999999|REVISÃO COMPLETA|||UNID|00|||||0,00|",
                                       }));

    // The taker's CNPJ in A100 is the code of its 0150 line, and 999999 in A170 that of its 0200
    // line. VL_DOC typed as 1000 reappears as both the document's total and the item's.
    EXPECT_EQ(Lines({"A001", "A010", "A100", "A170"}),
              (Strings{
                  "|A001|0|",
                  "|A010|11222333000181|",
                  "|A100|1|0|11444777000161|00|||123||15052024||1000,00|0|0,00|1000,00|16,50|1000,00|76,00|0,00|"
                  "0,00|20,00|",
                  "|A170|1|999999|REVISÃO COMPLETA|1000,00|0,00|||01|1000,00|1,6500|16,50|01|1000,00|7,6000|76,00|01||",
              }));

    // regular, cancelled and denied NF-e, the NFC-e without items, the
    // received entry and exit; neither the note only saved nor the inactive one
    EXPECT_EQ(Lines({"C100"}),
              (Strings{
                  "|C100|1|0|33000167000101|55|00|1|101|43240511222333000181550010000001011000000010|05052024|"
                  "05052024|72,50|0|0,00|0,00|64,00|9|0,00|0,00|0,50|55,00|6,60|0,00|0,00|0,00|1,04|4,80|0,00|0,00|",
                  "|C100|1|0||55|02|1|102|43240511222333000181550010000001021000000017|||||||||||||||||||||",
                  "|C100|1|0||55|04|1|103|43240511222333000181550010000001031000000014|||||||||||||||||||||",
                  "|C100|1|0||65|00|1|501|43240511222333000181650010000005011000000014|09052024|09052024|8,00|0|"
                  "0,00|0,00|8,00|9|0,00|0,00|0,00|8,00|1,44|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
                  "|C100|0|1|60701190000104|55|00|1|1234|43240360701190000104550010000012341000012346|08032024|"
                  "10052024|80,00|0|0,00|0,00|80,00|0|0,00|0,00|0,00|80,00|3,20|0,00|0,00|2,50|0,00|0,00|0,00|0,00|",
                  "|C100|1|1|60701190000104|55|00|1|5678|43240360701190000104550010000056781000056780|08032024|"
                  "20052024|5,00|0|0,00|0,00|5,00|0|0,00|0,00|0,00|5,00|0,60|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
              }));
    // the items' own IPI CST (none on the second); the received entry's
    // interstate CFOP stays interstate (6102 -> 2102), the exit keeps 6202
    EXPECT_EQ(Lines({"C170"}),
              (Strings{
                  "|C170|1|P001|PRODUTO|10,00000|UN|40,00|0,00|0|000|6102||40,00|12,00|4,80|0,00|0,00|0,00|0|50|||||"
                  "01|40,00|1,6500|||0,66|01|40,00|7,6000|||3,04|01|",
                  "|C170|2|P002|PRODUTO|2,50000|KG|20,00|0,00|0|020|6102||15,00|12,00|1,80|0,00|0,00|0,00|0||||||01|"
                  "20,00|1,6500|||0,33|01|20,00|7,6000|||1,52|01|",
                  "|C170|3|P001|PRODUTO|1,00000|UN|4,00|0,00|0|040|6102||0,00|0,00|0,00|0,00|0,00|0,00|0||||||01|"
                  "4,00|1,2500|||0,05|01|4,00|6,0000|||0,24|01|",
                  "|C170|1|P003|PRODUTO DO FORNECEDOR|100,00000|UN|50,00|0,00|0|000|2102||50,00|4,00|2,00|0,00|0,00|"
                  "0,00|0|50|||||50|0,00|0,0000|||0,00|50|0,00|0,0000|||0,00|01|",
                  "|C170|2|P001|PRODUTO DO FORNECEDOR|20,00000|UN|30,00|0,00|0|000|2102||30,00|4,00|1,20|0,00|0,00|"
                  "0,00|0||||||50|0,00|0,0000|||0,00|50|0,00|0,0000|||0,00|01|",
                  "|C170|1|P001|PRODUTO DO FORNECEDOR|1,00000|UN|5,00|0,00|0|000|6202||5,00|12,00|0,60|0,00|0,00|"
                  "0,00|0||||||01|0,00|0,0000|||0,00|01|0,00|0,0000|||0,00|01|",
              }));
    EXPECT_EQ(Lines({"C180"}), Strings{});  // no sale within the state

    // non-cumulative, one line per rate: PIS 1,65 % of the items' 60,00 and
    // the service's 1.000,00, and 1,25 % of the last item's 4,00 (Cofins
    // 7,60 % and 6 %); the whole of it to pay, in field 08
    EXPECT_EQ(Lines({"M200", "M205", "M210", "M600", "M605", "M610"}),
              (Strings{
                  "|M200|17,54|0,00|0,00|17,54|0,00|0,00|17,54|0,00|0,00|0,00|0,00|17,54|",
                  "|M205|08|810902|17,54|",
                  "|M210|01|1060,00|1060,00|1,6500|0,000||17,49|0,00|0,00|0,00|0,00|17,49|",
                  "|M210|02|4,00|4,00|1,2500|0,000||0,05|0,00|0,00|0,00|0,00|0,05|",
                  "|M600|80,80|0,00|0,00|80,80|0,00|0,00|80,80|0,00|0,00|0,00|0,00|80,80|",
                  "|M605|08|217201|80,80|",
                  "|M610|01|1060,00|1060,00|7,6000|0,000||80,56|0,00|0,00|0,00|0,00|80,56|",
                  "|M610|02|4,00|4,00|6,0000|0,000||0,24|0,00|0,00|0,00|0,00|0,24|",
              }));
    // The streamed front() is evaluated only if the expectation fails, that is, when the list has
    // a line; with an empty list it isn't reached.
    EXPECT_TRUE(epc->Messages.Lines().empty()) << epc->Messages.Lines().front();
}

TEST_F(EpcMonth, SalesWithinTheStateAreConsolidatedByItemAndCst) {
    // Adds notes directly to the database beside the fixture's own, whose item sales carry CFOP
    // 6102 and so give no C180.
    test::SpedRows rows(shell.dm->CONEXAO, shell.dm->Trans);
    // Builds the columns of one item as SQL text, which is why the code arrives with its quotes
    // and is compared with "'01'". Any other code gets base and rate zero. The PIS and Cofins
    // values are passed in rather than calculated, so a test can give a rounded value of its own.
    const auto sale = [](const char* cst, const char* value, const char* pis, const char* cofins) {
        const bool taxed = std::string(cst) == "'01'";
        return std::map<std::string, std::string>{
            {"CFOP", "'5102'"}, {"QUANTIDADE_COM", "1"}, {"VALOR_COM_UNITARIO", value},
            {"VALOR_COM_TOTAL", value}, {"PIS_TRIBUTACAO", cst}, {"COFINS_TRIBUTACAO", cst},
            {"PIS_VALOR_BASE", taxed ? value : "0"}, {"PIS_ALIQUOTA", taxed ? "1.65" : "0"}, {"PIS_VALOR", pis},
            {"COFINS_VALOR_BASE", taxed ? value : "0"}, {"COFINS_ALIQUOTA", taxed ? "7.6" : "0"},
            {"COFINS_VALOR", cofins}};
    };
    rows.Note(7, 55, 106, "N", true, "'2024-05-11'", "33000167000101", {{"VALOR_TOTAL_NOTA", "10"}});
    // 10,00 at 1,65 % is 0,165, stored as 0,17; the 30,00 below is stored as 0,5 where 0,495 would
    // be exact. C181 must show their sum, 0,67, while the rate applied to the joint 40,00 would
    // give 0,66. The consolidation adds the items' values and doesn't calculate them anew.
    rows.NoteItem(9, 7, 1, 1, sale("'01'", "10", "0.17", "0.76"));
    rows.Note(8, 55, 107, "N", true, "'2024-05-12'", "33000167000101", {{"VALOR_TOTAL_NOTA", "40"}});
    rows.NoteItem(10, 8, 1, 1, sale("'01'", "30", "0.5", "2.28"));
    // Same product, CFOP and month but CST 06: it joins the product's C180 total (10 + 30 + 5 =
    // 45,00) and gets a C181 and a C185 line of its own, with base and tax at zero.
    rows.NoteItem(11, 8, 2, 1, sale("'06'", "5", "0", "0"));
    auto interstate = sale("'01'", "4", "0.07", "0.3");
    // Same note, but an interstate CFOP. Its 4,00 must not enter C180, which proves that the CFOP
    // of the item decides, not the note it stands on.
    interstate["CFOP"] = "'6102'";
    rows.NoteItem(12, 8, 3, 3, interstate);
    Export();
    EXPECT_EQ(Lines({"C180", "C181", "C185"}),
              (Strings{
                  "|C180|55|01052024|31052024|P001|73181500||45,00|",
                  "|C181|01|5102|40,00|0,00|40,00|1,6500|||0,67|01|",
                  "|C181|06|5102|5,00|0,00|0,00|0,0000|||0,00|01|",
                  "|C185|01|5102|40,00|0,00|40,00|7,6000|||3,04|01|",
                  "|C185|06|5102|5,00|0,00|0,00|0,0000|||0,00|01|",
              }));
}

TEST_F(EpcMonth, TheScreensChoicesDecideBlocksAAndCAndTheAssessment) {
    // One service row serves all the cases; a case that should not count it switches the block off
    // in the settings instead of deleting the row.
    ServiceRow();
    struct Case {
        const char* what;
        std::function<void(EpcSettings&)> change;
        Strings lines;
    };
    // The lines expected are complete for the six registers read below, so one that is missing
    // from a case, such as M205 when nothing is payable, is asserted to be absent. The first field
    // of M205 is the number of the M200 field it details: 08 in the non-cumulative regime and 12
    // in the cumulative one, where the same 17,54 moves to fields 09, 12 and 13.
    const Case cases[] = {
        {"cumulative regime: the codes of that regime, fields 09, 12 and 13",
         [](EpcSettings& s) { s.ComboBoxCOD_INC_TRIB = 1; },
         {"|M200|0,00|0,00|0,00|0,00|0,00|0,00|0,00|17,54|0,00|0,00|17,54|17,54|", "|M205|12|810902|17,54|",
          "|M210|51|1060,00|1060,00|1,6500|0,000||17,49|0,00|0,00|0,00|0,00|17,49|",
          "|M210|52|4,00|4,00|1,2500|0,000||0,05|0,00|0,00|0,00|0,00|0,05|"}},
        {"a cumulative code chosen in a non-cumulative regime",
         [](EpcSettings& s) { s.ComboBoxCOD_CONT = 6; },
         {"|M200|17,54|0,00|0,00|17,54|0,00|0,00|17,54|0,00|0,00|0,00|0,00|17,54|", "|M205|08|810902|17,54|",
          "|M210|01|1060,00|1060,00|1,6500|0,000||17,49|0,00|0,00|0,00|0,00|17,49|",
          "|M210|02|4,00|4,00|1,2500|0,000||0,05|0,00|0,00|0,00|0,00|0,05|"}},
        {"no detail: nothing is assessed, nothing to pay",
         [](EpcSettings& s) { s.REGISTRO_M210 = false; },
         {"|M200|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"}},
        {"no consolidation: no payment and no detail either",
         [](EpcSettings& s) { s.REGISTRO_M200 = false; },
         {"|M200|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"}},
        {"block M not filled", [](EpcSettings& s) { s.BLOCO_M = false; }, {"|M001|1|"}},
        {"block A without its establishment, and rates typed as letters: every rate is another than the basic",
         [](EpcSettings& s) {
             // Without A010 the block is declared empty, yet the service still counts in the
             // assessment: the base stays at 1060,00. Switching off BLOCO_A in the next case is
             // what takes it down to 60,00.
             s.REGISTRO_A010 = false;
             // A text that is no number is accepted here without an error. It equals no item's
             // rate, so the 1,6500 line also gets code 02 instead of 01, with the amounts
             // unchanged.
             s.EditALIQPIS = "um e meio";
         },
         {"|A001|1|", "|M200|17,54|0,00|0,00|17,54|0,00|0,00|17,54|0,00|0,00|0,00|0,00|17,54|",
          "|M205|08|810902|17,54|", "|M210|02|1060,00|1060,00|1,6500|0,000||17,49|0,00|0,00|0,00|0,00|17,49|",
          "|M210|02|4,00|4,00|1,2500|0,000||0,05|0,00|0,00|0,00|0,00|0,05|"}},
        {"block A not filled: its rows count nowhere",
         [](EpcSettings& s) { s.BLOCO_A = false; },
         {"|A001|1|", "|M200|1,04|0,00|0,00|1,04|0,00|0,00|1,04|0,00|0,00|0,00|0,00|1,04|",
          "|M205|08|810902|1,04|", "|M210|01|60,00|60,00|1,6500|0,000||0,99|0,00|0,00|0,00|0,00|0,99|",
          "|M210|02|4,00|4,00|1,2500|0,000||0,05|0,00|0,00|0,00|0,00|0,05|"}},
        {"block C without its establishment", [](EpcSettings& s) { s.REGISTRO_C010 = false; },
         {"|C001|1|", "|M200|17,54|0,00|0,00|17,54|0,00|0,00|17,54|0,00|0,00|0,00|0,00|17,54|",
          "|M205|08|810902|17,54|", "|M210|01|1060,00|1060,00|1,6500|0,000||17,49|0,00|0,00|0,00|0,00|17,49|",
          "|M210|02|4,00|4,00|1,2500|0,000||0,05|0,00|0,00|0,00|0,00|0,05|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from default settings, so a switch turned off by one can't carry over
        // to the next. This also drops the account name from SetUp, which is why it is set again.
        settings = EpcSettings{};
        settings.EditNOME_CTA = "RECEITA DE VENDAS";
        c.change(settings);
        Export();
        // Openings and assessment are read together. The filter below drops an opening that ends
        // in "|0|": substr(5) of "|A001|0|" is "|0|". One that ends in "|1|", a block without
        // data, stays and must be in the case's list.
        Strings lines = Lines({"A001", "C001", "M001", "M200", "M205", "M210"});
        // the opening lines of blocks with data are not what the cases tell
        std::erase_if(lines, [](const std::string& l) { return l.substr(5) == "|0|"; });
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(EpcMonth, AMonthWithoutDocumentsHasOnlyTheEntity) {
    // June has no rows in the fixture. The file is still made, and the recounts in Export must
    // accept one with empty blocks.
    Export(6);
    // Of the twelve codes asked for, three depend on documents (0150, 0190 and 0200); the other
    // nine appear once each. The two loops below say which are missing and that the blocks are
    // declared empty.
    EXPECT_EQ(Lines({"0000", "0001", "0100", "0110", "0140", "0150", "0190", "0200", "0500", "A001", "C001", "M001"},
                    6)
                  .size(),
              9u);
    for (const char* code : {"0150", "0190", "0200"}) EXPECT_EQ(Line(code, 6), "") << code;
    for (const char* code : {"A001", "C001", "M001"}) EXPECT_EQ(Line(code, 6), std::string("|") + code + "|1|");
}

// Shared by the two regimes that are refused. The comparison is exact, so the CRLF pairs between
// the paragraphs belong to what is tested.
const std::string kSimplesNacional =
    "Empresa optante pelo Simples Nacional não entrega a EFD Contribuições (PIS/COFINS).\r\n\r\nO arquivo não foi "
    "gerado. Se a empresa mudou de regime, altere o Regime Tributário no cadastro do Usuário do Sistema / Emitente.";
// The same refusal answers a blank name and the one a first run offers, since neither comes from
// the accountant's chart of accounts.
const std::string kAccountName =
    "Informe o Nome da Conta Analítica (Registro 0500) na aba Configurações, como está no plano de contas do "
    "Contador.";

// Each case breaks one thing, expects the refusal, repairs it and exports again. The old file must
// survive the refusal byte for byte, and the export after the repair must equal it too: rows kept
// from the failed run would show there as duplicates or other totals.
TEST_F(EpcMonth, ARefusedExportLeavesTheOldFileAndNothingForTheNext) {
    ServiceRow();
    Export();
    // The reference for all the cases, taken from a good export. It holds for the later ones only
    // if each mend restores exactly what its spoil changed.
    const std::string before = test::ReadFile(File());
    struct Case {
        const char* what;
        std::function<void()> spoil, mend;
        std::string message;
    };
    // The lambdas work on the fixture's own settings, table and database, not on copies, so a
    // spoiled state lasts until its mend has run.
    const Case cases[] = {
        {"a layout version outside the table", [&] { settings.EditCOD_VER = "007"; },
         [&] { settings.EditCOD_VER = "004"; },
         "Valor informado [007] deve estar entre ['001', '002', '003', '004', '005', '006']"},
        {"an entry CFOP that is no number", [&] { settings.Edit_CFOP_ENTRADA = "11O2"; },
         [&] { settings.Edit_CFOP_ENTRADA = "1102"; }, "'11O2' não é um valor inteiro válido"},
        {"no active accountant", [&] { shell.Exec("UPDATE CONTABILISTA SET ATIVO = 'N'"); },
         [&] { shell.Exec("UPDATE CONTABILISTA SET ATIVO = 'S' WHERE ID_PESSOA > 2"); },
         "Dados do Contabilista não encontrados!\r\n\r\nCadastre-o em F1 - Cadastros > Cadastro Geral: selecione a pessoa do contabilista e, no botão Categorias, escolha Contabilista."},
        // the registers filled before the failure go with it
        {"a service row whose date is no date",
         [&] {
             // The cursor is moved to the one service row first, as the exports before this case
             // have gone through the table.
             blockA->CDSTEMP_BLOCOA.First();
             blockA->CDSTEMP_BLOCOA.Edit();
             blockA->CDSTEMP_BLOCOA.FieldByName("DT_DOC").SetAsString("32/05/2024");
             blockA->CDSTEMP_BLOCOA.Post();
         },
         [&] {
             // Edits without First(): it relies on the failed export leaving the cursor on the
             // table's one row.
             blockA->CDSTEMP_BLOCOA.Edit();
             blockA->CDSTEMP_BLOCOA.FieldByName("DT_DOC").SetAsString("15/05/2024");
             blockA->CDSTEMP_BLOCOA.Post();
         },
         "'32/05/2024' não é uma data válida"},
        {"a company in the Simples Nacional", [&] { Regime(1); }, [&] { Regime(3); }, kSimplesNacional},
        {"one over the sublimit, still in the Simples Nacional", [&] { Regime(2); }, [&] { Regime(3); },
         kSimplesNacional},
        {"the account's name never typed", [&] { settings.EditNOME_CTA = " "; },
         [&] { settings.EditNOME_CTA = "RECEITA DE VENDAS"; }, kAccountName},
        {"the account's name a first run offered", [&] { settings.EditNOME_CTA = "Nome da Conta"; },
         [&] { settings.EditNOME_CTA = "RECEITA DE VENDAS"; }, kAccountName},
        {"a synthetic account in the analytic box, which the records reference",
         [&] { settings.ComboBoxIND_CTA = 0; }, [&] { settings.ComboBoxIND_CTA = 1; },
         "O Indicador do Tipo de Conta (Registro 0500) deve ser \"A - Analítica\": a Conta Analítica é a que os "
         "registros do arquivo informam. Corrija-o na aba Configurações."},
        {"no account code", [&] { settings.EditCOD_CTA = ""; }, [&] { settings.EditCOD_CTA = "01"; },
         "Informe o Código da Conta Analítica (Registro 0500) na aba Configurações, como está no plano de contas "
         "do Contador."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        // The exception leaves Export before its recounts run, so they never look at the old file
        // here.
        EXPECT_EQ(Failure([&] { Export(); }), c.message);
        EXPECT_EQ(test::ReadFile(File()), before);
        // A refusal can come after the accountant's query was opened; it must be closed on that
        // way out as well, not just after a completed export.
        EXPECT_FALSE(shell.dm->QRYCONTABILISTA.Active());
        c.mend();
        Export();
        EXPECT_EQ(test::ReadFile(File()), before);
    }
}

TEST_F(EpcMonth, TheItemsRegisteredGtinAndTheTypedAccountReachTheFile) {
    // Changes the stock item, not the notes' rows, so the code in 0200 is proved to come from the
    // product's registration. Line gives the first 0200, which is P001.
    shell.Exec("UPDATE ESTOQUE_ITEM SET CODIGO_BARRAS = '7891234567895' WHERE CODIGO_PRODUTO = 'P001'");
    Export();
    EXPECT_EQ(Line("0200"), "|0200|P001|PRODUTO|7891234567895||UN|00|73181500||||0,00|");
    // The account's code 01 is the one that also closes the C170 and C181 lines; the name is the
    // one set in SetUp.
    EXPECT_EQ(Line("0500"), "|0500|01052024|04|A|1|01|RECEITA DE VENDAS|||");
}

TEST_F(EpcMonth, AnOwnNoteThatMovedStockIsWrittenOnce) {
    // the company's own NF-e 101 taken into stock from its XML
    const std::string own = "43240511222333000181550010000001011000000010";
    // Movement 4 now carries the key of note 101, so the same document is reachable from both the
    // notes and the stock.
    shell.Exec("UPDATE ESTOQUE_MOVIMENTO SET NFE_CHAVE = '" + own + "' WHERE ID = 4");
    Export();
    const Strings documents = Lines({"C100"});
    // Six documents in the unchanged month, five here: the movement no longer makes a C100 of its
    // own. The assertion stops the test before documents[0] is read from a shorter list.
    ASSERT_EQ(documents.size(), 5u);
    EXPECT_EQ(std::count_if(documents.begin(), documents.end(),
                            [&](const std::string& line) { return line.find(own) != std::string::npos; }),
              1);
    // The line that remains is the one from the issued note, with its customer as participant.
    // rfind with position 0 tests for a prefix.
    EXPECT_EQ(documents[0].rfind("|C100|1|0|33000167000101|55|00|1|101|", 0), 0u) << documents[0];
}

TEST_F(EpcMonth, AServiceTakerIsAParticipantOnlyWithADocument) {
    ServiceRow("1");
    // The row just posted is still the current one, so it is reopened to replace the company with
    // a person.
    blockA->CDSTEMP_BLOCOA.Edit();
    blockA->CDSTEMP_BLOCOA.FieldByName("COD_PART").SetAsString("52998224725");
    blockA->CDSTEMP_BLOCOA.FieldByName("NOME_PART").SetAsString("JOSE DA SILVA");
    blockA->CDSTEMP_BLOCOA.Post();
    ServiceRow("2");
    blockA->CDSTEMP_BLOCOA.Edit();
    // Clears the field instead of setting a text: this taker has no document at all. The name
    // stays filled, and must not be enough to make a participant.
    blockA->CDSTEMP_BLOCOA.FieldByName("COD_PART").Clear();
    blockA->CDSTEMP_BLOCOA.FieldByName("COD_ITEM").SetAsString("P003");  // a product already listed
    blockA->CDSTEMP_BLOCOA.Post();
    Export();
    const Strings participants = Lines({"0150"});
    // The customer and the supplier of the notes, plus the one taker with a document.
    ASSERT_EQ(participants.size(), 3u);
    // The eleven digits of a CPF are filled with zeros to fourteen for the participant's code,
    // while the CPF field keeps them as they are and the CNPJ field before it stays empty.
    EXPECT_EQ(participants[2], "|0150|00052998224725|JOSE DA SILVA|1058||52998224725||4314902||||||");
    const Strings documents = Lines({"A100"});
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0].rfind("|A100|1|0|00052998224725|00|||1|", 0), 0u) << documents[0];
    // The invoice without a taker's document is still written, with the participant field empty,
    // so that it points to no 0150 line.
    EXPECT_EQ(documents[1].rfind("|A100|1|0||00|||2|", 0), 0u) << documents[1];
    EXPECT_EQ(Lines({"0200"}).size(), 4u);  // P001, P002, P003 and the service 999999
}

TEST_F(EpcMonth, AnEntryCreditsWhatItsNoteGaveAndTheCreditDeductsFromTheContribution) {
    // the purchase's PIS and Cofins as its supplier's note gave them
    shell.Exec("UPDATE ESTOQUE_MOVIMENTO SET PIS_VALOR_BASE = VALOR_COM_TOTAL, PIS_ALIQUOTA = 1.65, "
               "COFINS_VALOR_BASE = VALOR_COM_TOTAL, COFINS_ALIQUOTA = 7.6 WHERE ES = 'E'");
    struct Case {
        const char* what;
        bool service;
        Strings lines;
    };
    // The credit is the same in both cases, 80,00 at 1,65 % = 1,32 and at 7,6 % = 6,08; the amount
    // owed differs. With the service 17,54 - 1,32 leaves 16,22 to pay. Without it PIS owes 1,04,
    // so 1,04 is used and 0,28 remains, and Cofins uses 4,80 and keeps 1,28. The indicator before
    // the amount used changes from 0 to 1, and M205 and M605 disappear with nothing to pay.
    const Case cases[] = {
        {"a month that owes more than the credit: all of it deducted", true,
         {"|M100|101|0|80,00|1,6500|||1,32|0,00|0,00|0,00|1,32|0|1,32|0,00|", "|M105|01|50|80,00|||80,00||||",
          "|M200|17,54|1,32|0,00|16,22|0,00|0,00|16,22|0,00|0,00|0,00|0,00|16,22|", "|M205|08|810902|16,22|",
          "|M500|101|0|80,00|7,6000|||6,08|0,00|0,00|0,00|6,08|0|6,08|0,00|", "|M505|01|50|80,00|||80,00||||",
          "|M600|80,80|6,08|0,00|74,72|0,00|0,00|74,72|0,00|0,00|0,00|0,00|74,72|", "|M605|08|217201|74,72|"}},
        {"a month that owes less: the rest of the credit is its balance, nothing to pay", false,
         {"|M100|101|0|80,00|1,6500|||1,32|0,00|0,00|0,00|1,32|1|1,04|0,28|", "|M105|01|50|80,00|||80,00||||",
          "|M200|1,04|1,04|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
          "|M500|101|0|80,00|7,6000|||6,08|0,00|0,00|0,00|6,08|1|4,80|1,28|", "|M505|01|50|80,00|||80,00||||",
          "|M600|4,80|4,80|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The service row added in the first case is still in the table during the second; this
        // switch is what keeps it out of the count.
        settings.BLOCO_A = c.service;
        if (c.service) ServiceRow();
        Export();
        EXPECT_EQ(Lines({"M100", "M105", "M200", "M205", "M500", "M505", "M600", "M605"}), c.lines);
    }
}

TEST_F(EpcMonth, EveryEntryCreditIsInTheFileOrListedBeforeItAndConfirmed) {
    // the received entry: P003 50,00 of code 50 at the basic rates, P001 30,00 of code 53 (shared by kinds of
    // revenue) and its third row, made active, P003 100,00 of code 60 (presumed) at the rates it carries
    shell.Exec("UPDATE ESTOQUE_MOVIMENTO SET PIS_VALOR_BASE = VALOR_COM_TOTAL, PIS_ALIQUOTA = 1.65, "
               "COFINS_VALOR_BASE = VALOR_COM_TOTAL, COFINS_ALIQUOTA = 7.6 WHERE ES = 'E'");
    shell.Exec("UPDATE ESTOQUE_MOVIMENTO SET PIS_TRIBUTACAO = '53', COFINS_TRIBUTACAO = '53' WHERE ID = 2");
    shell.Exec("UPDATE ESTOQUE_MOVIMENTO SET ATIVO = 'S', VALOR_COM_UNITARIO = 100, VALOR_COM_TOTAL = 100, "
               "ICMS_VALOR_BASE = 100, ICMS_VALOR = 4, PIS_TRIBUTACAO = '60', COFINS_TRIBUTACAO = '60', "
               "PIS_VALOR_BASE = 100, PIS_ALIQUOTA = 0.99, COFINS_VALOR_BASE = 100, COFINS_ALIQUOTA = 4.56 "
               "WHERE ID = 3");
    ServiceRow();
    // The expected message is built from a heading and one line for each item left out, joined by
    // CRLF. The same text serves the refusal and, with the question added, the confirmation.
    const std::string head =
        "Estes créditos de PIS/Pasep e Cofins não estarão no arquivo e devem ser informados no validador (CST 53 a "
        "56 e 63 a 66, comuns a mais de um tipo de receita, e créditos presumidos sem alíquota no item):";
    // Item 2 is listed because of its code 53, although it has base and rates. One line covers
    // both taxes.
    const std::string shared = "Nota 1234 série 1, item 2 (P001): PIS CST 53 base 30,00, Cofins CST 53 base 30,00";

    // nobody to confirm: refused; No: nothing written either
    EXPECT_EQ(Failure([&] { epc->ExportEPC(2024, 5, settings, &blockA->CDSTEMP_BLOCOA); }), head + "\r\n" + shared);
    EXPECT_FALSE(std::filesystem::exists(File()));
    std::vector<std::string> asked;
    epc->ConfirmCreditsLeftOut = [&](const std::string& text) {
        asked.push_back(text);
        return false;
    };
    // An answer of No is not an error: no exception, just an empty path.
    EXPECT_EQ(epc->ExportEPC(2024, 5, settings, &blockA->CDSTEMP_BLOCOA).path, "");
    EXPECT_FALSE(std::filesystem::exists(File()));
    // Compares the whole list, which also proves that the question was asked once and not once per
    // tax or item.
    EXPECT_EQ(asked, Strings{head + "\r\n" + shared + "\r\n\r\nDeseja Continuar mesmo Assim ?"});

    // Yes: the credits of codes 50 and 60 deduct from the contribution, and an outside recount finds only the
    // entry listed
    epc->ConfirmCreditsLeftOut = [](const std::string&) { return true; };
    // The recounts are spelled out here because Export expects all three to be empty, and the
    // assessment must now differ by exactly the credit the user agreed to leave out.
    const std::string path = epc->ExportEPC(2024, 5, settings, &blockA->CDSTEMP_BLOCOA).path;
    EXPECT_EQ(test::SpedRecount(path), Strings{});
    EXPECT_EQ(test::SpedBlockIndicators(path), Strings{});
    EXPECT_EQ(test::EpcAssessmentRecount(path),
              (Strings{"PIS: entradas de CST 53 somam base 30,00, os créditos (M105) 0,00",
                       "Cofins: entradas de CST 53 somam base 30,00, os créditos (M505) 0,00"}));
    // Two credits for each tax, one per kind and rate: 50,00 at 1,65 % is 0,83 and 100,00 at 0,99
    // % is 0,99, so M200 deducts 1,82 and 15,72 is left. For Cofins 3,80 + 4,56 = 8,36 leaves
    // 72,44. The 30,00 of code 53 is in none of these lines.
    EXPECT_EQ(Lines({"M100", "M105", "M200", "M500", "M505", "M600"}),
              (Strings{"|M100|101|0|50,00|1,6500|||0,83|0,00|0,00|0,00|0,83|0|0,83|0,00|",
                       "|M105|01|50|50,00|||50,00||||",
                       "|M100|107|0|100,00|0,9900|||0,99|0,00|0,00|0,00|0,99|0|0,99|0,00|",
                       "|M105|01|60|100,00|||100,00||||",
                       "|M200|17,54|1,82|0,00|15,72|0,00|0,00|15,72|0,00|0,00|0,00|0,00|15,72|",
                       "|M500|101|0|50,00|7,6000|||3,80|0,00|0,00|0,00|3,80|0|3,80|0,00|",
                       "|M505|01|50|50,00|||50,00||||",
                       "|M500|107|0|100,00|4,5600|||4,56|0,00|0,00|0,00|4,56|0|4,56|0,00|",
                       "|M505|01|60|100,00|||100,00||||",
                       "|M600|80,80|8,36|0,00|72,44|0,00|0,00|72,44|0,00|0,00|0,00|0,00|72,44|"}));

    // a presumed credit whose item carries no rate is listed too; a cumulative regime takes no credit at all
    shell.Exec("UPDATE ESTOQUE_MOVIMENTO SET PIS_ALIQUOTA = 0, COFINS_ALIQUOTA = 0 WHERE ID = 3");
    asked.clear();
    epc->ConfirmCreditsLeftOut = [&](const std::string& text) {
        asked.push_back(text);
        return false;
    };
    epc->ExportEPC(2024, 5, settings, &blockA->CDSTEMP_BLOCOA);
    EXPECT_EQ(asked, Strings{head + "\r\n" + shared +
                             "\r\nNota 1234 série 1, item 3 (P003): PIS CST 60 base 100,00, Cofins CST 60 base "
                             "100,00\r\n\r\nDeseja Continuar mesmo Assim ?"});
    // From here nothing may be asked. The callback still answers No, so an unexpected question
    // would show in asked and would also leave the previous file in place, with the M100 lines the
    // last check forbids.
    settings.ComboBoxCOD_INC_TRIB = 1;
    asked.clear();
    epc->ExportEPC(2024, 5, settings, &blockA->CDSTEMP_BLOCOA);
    EXPECT_EQ(asked, Strings{});
    EXPECT_EQ(test::EpcAssessmentRecount(File()), Strings{});
    EXPECT_EQ(Lines({"M100", "M500"}), Strings{});
}

TEST(EpcLayoutVersion, ThePeriodsVersionAndWhatIsSaidOfAnother) {
    // Both sides of each change of version are tested, December and the following January, plus a
    // late year to show that 006 goes on.
    const std::pair<std::pair<int, int>, const char*> table[] = {
        {{2018, 12}, "004"}, {{2019, 1}, "005"}, {{2019, 12}, "005"}, {{2020, 1}, "006"}, {{2026, 12}, "006"}};
    for (const auto& [period, version] : table)
        EXPECT_EQ(EpcLayoutVersionOf(period.first, period.second), version) << period.first << "/" << period.second;
    // An empty text means that the version fits the period. The notice is separate from the
    // export's own messages: the fixture writes May 2024 in version 004 and the first test expects
    // no message from it.
    EXPECT_EQ(EpcLayoutVersionNotice(2024, 5, "006"), "");
    EXPECT_EQ(EpcLayoutVersionNotice(2024, 5, "004"),
              "O período 05/2024 é escriturado na versão 006 do leiaute, e foi escolhida a versão 004.");
}

TEST_F(EpcMonth, TheContributionLinesFollowTheVersionWritten) {
    // The item and the amounts are the same in both versions. In 006 three more fields stand
    // between base and rate, 0,00, 0,00 and again 60,00, so the rate and all after it move three
    // places. A wrong version would shift the fields without changing a figure.
    for (const auto& [version, line] :
         {std::pair{"004", "|M210|01|60,00|60,00|1,6500|0,000||0,99|0,00|0,00|0,00|0,00|0,99|"},
          std::pair{"006", "|M210|01|60,00|60,00|0,00|0,00|60,00|1,6500|0,000||0,99|0,00|0,00|0,00|0,00|0,99|"}}) {
        SCOPED_TRACE(version);
        settings.EditCOD_VER = version;
        settings.BLOCO_A = false;
        // The recounts run in both versions, so they have to find the contribution in its new
        // place too.
        Export();
        EXPECT_EQ(Line("M210"), line);
    }
}

TEST_F(EpcMonth, AnEntryNeverTakesAnExitCode) {
    // the supplier's row with an exit code
    shell.Exec("UPDATE ESTOQUE_MOVIMENTO SET PIS_TRIBUTACAO = '01', COFINS_TRIBUTACAO = '06' WHERE ID = 2");
    struct Case {
        const char* what;
        int screenPis, screenCofins;
        std::string pis, cofins;
    };
    // The order of choice for an entry: its own code if it is an entry code, then the screen's,
    // and 98 when that is an exit code as well. The numbers are positions in the combo boxes: 10
    // gives 50, and 0 is an exit code.
    const Case cases[] = {
        {"the screen's entry codes", 10, 10, "50", "50"},
        {"the screen's codes are exit codes too: other entry operations", 0, 0, "98", "98"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.ComboBoxCST_PIS_ENTRADA = c.screenPis;
        settings.ComboBoxCST_COFINS_ENTRADA = c.screenCofins;
        Export();
        const Strings items = Lines({"C170"});
        ASSERT_EQ(items.size(), 6u);
        // fields 25 and 31: the PIS and Cofins codes of the entry's second row
        const std::string& line = items[4];
        std::vector<std::string> f;
        // Starts after the leading bar, so f[0] is the register code and field n of the layout is
        // f[n - 1]: 25 is f[24] and 31 is f[30]. Empty fields are kept as empty strings, without
        // which the positions would slip.
        for (size_t from = 1, bar; (bar = line.find('|', from)) != std::string::npos; from = bar + 1)
            f.push_back(line.substr(from, bar - from));
        EXPECT_EQ(f[24], c.pis) << line;
        EXPECT_EQ(f[30], c.cofins) << line;
        // the first row keeps the supplier's own entry code
        EXPECT_NE(items[3].find("|50|0,00|0,0000|||0,00|50|"), std::string::npos) << items[3];
    }
}

TEST_F(EpcMonth, AKeyADocumentOrARegistrationWithWrongDigitsIsListedWithItsNote) {
    // note 101's key with another check digit, its recipient a person with another CPF's last digit, the
    // supplier's CNPJ and the company's registration with another last digit
    shell.Exec("UPDATE NOTA SET NFE_CHAVE = '43240511222333000181550010000001011000000019' WHERE ID = 1");
    // TIPO 'F' makes the recipient a person, so the message speaks of a CPF, and the participant's
    // code is that number filled to fourteen digits.
    shell.Exec("UPDATE NOTA_DESTINATARIO SET TIPO = 'F', DOCUMENTO = '52998224726', NOME = 'CLIENTE PESSOA' "
               "WHERE ID = 1");
    shell.Exec("UPDATE PESSOA SET DOCUMENTO = '60701190000100' WHERE ID = 11");
    shell.Exec("UPDATE PESSOA SET IE = '2243658793' WHERE ID = 1");
    // The company's registration was changed behind the open query; it is reopened so that the
    // export sees the new value.
    shell.dm->QRYUSUARIO.Close();
    shell.dm->QRYUSUARIO.Open();
    // Wrong digits are warnings, not refusals: the file is written and must still pass the
    // recounts.
    Export();
    // The messages follow the order of the registers, from 0140 to C100, and each names its block
    // and register. The supplier has two documents in the month but is listed once, with its
    // participant line.
    EXPECT_EQ(epc->Messages.Lines(),
              (Strings{"(0-0140) ESTABELECIMENTO LOJA EXEMPLO: a inscrição estadual \"2243658793\" digitada é inválida!",
                       "(0-0150) 00052998224726-CLIENTE PESSOA, o CPF \"52998224726\" digitado é inválido!",
                       "(0-0150) 60701190000100-FORNECEDOR GAUCHO SA, o CNPJ \"60701190000100\" digitado é inválido!",
                       "(C-C100) Nota 101 série 1: a chave de acesso \"43240511222333000181550010000001011000000019\" "
                       "é inválida!"}));
}

// The benchmark's month, small: its cloned rows make a file without a warning.
TEST(EpcBulkMonth, ClonedNotesMakeAFileWithoutWarnings) {
    test::Shell shell;
    shell.AddCompanyUser();
    // Uses its own set of rows in place of the fixture's month, hence a plain TEST with its own
    // shell and the same preparation repeated by hand.
    test::FillSpedBulkMonth(shell.dm->CONEXAO, shell.dm->Trans, 40, 5, 10, 20);
    shell.Exec("UPDATE USUARIO SET REGIME_TRIBUTARIO = 3");
    shell.dm->QRYUSUARIO.Close();
    shell.dm->QRYUSUARIO.Open();
    EpcExport epc(*shell.dm);
    EpcSettings settings;
    settings.EditNOME_CTA = "RECEITA DE VENDAS";
    // Exports March, not May as the fixture does, and passes no table of services, which the
    // export must accept as a month without them.
    const std::string path = epc.ExportEPC(2024, 3, settings, nullptr).path;
    // An empty list means that the cloned keys, documents and registrations have valid check
    // digits; a wrong one would be listed here, as the test before shows.
    EXPECT_EQ(epc.Messages.Lines(), Strings{});
    EXPECT_EQ(test::SpedRecount(path), Strings{});
    EXPECT_EQ(test::SpedBlockIndicators(path), Strings{});
    EXPECT_EQ(test::EpcAssessmentRecount(path), Strings{});
}

}  // namespace
}  // namespace qk::sped::screens
