/*
 * Runs the XML import form end to end on files written to a temporary folder, and checks the rows,
 * the dialogs and the code sequence it leaves. One shipped note is loaded as text and altered for
 * each test by replacing strings. The registration forms are replaced by callbacks that record the
 * rows offered and stand in for the user, while the message boxes take their answers from a list
 * filled before the click. A second fixture adds another station on the same database, to hold a
 * balance while the import rebuilds it.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "invoicing/FormAssistImportarXML.h"
#include "platform/text/Strings.h"
#include "registry/FormEstoqueItem.h"
#include "registry/StockBalance.h"
#include "registry/FormPESSOA.h"
#include "registry/MasterDataFixture.h"
#include "support/FirebirdServer.h"

using qk::invoicing::TFormAssistImportarXML;
using qk::ui::MsgButton;
namespace fs = std::filesystem;

namespace {

// The folder is built from the base fixture's directory, which exists by then because bases are
// constructed first. The note is kept unaltered in memory, so each test changes a copy of it.
struct ImportWizardTest : qk::test::MasterDataFixture {
    void SetUp() override {
        MasterDataFixture::SetUp();
        fs::create_directories(folder);
        std::ifstream in(qk::test::SourceDir() / "tests/fixtures/nfe/nfeProc-difal-cartao.xml", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        note = s.str();
        // The next key drawn is 6, clear of the person with ID 5 that a test below inserts by
        // hand.
        Exec("SET GENERATOR GEN_PESSOA TO 5");
        // the note's issuer and recipient live here
        Exec("INSERT INTO CIDADE (ID, ID_PAIS, ATIVO, NOME, UF) VALUES (3509502, 1058, 'S', 'CAMPINAS', 'SP')");
        Exec("INSERT INTO CIDADE (ID, ID_PAIS, ATIVO, NOME, UF) VALUES (3106200, 1058, 'S', 'BELO HORIZONTE', 'MG')");
    }
    // The shipped note (three items: FX-2210, TR-0041, PA-0007) with its
    // product codes replaced, written into the folder.
    void Write(const std::string& name, const std::vector<std::pair<std::string, std::string>>& codes) {
        // its second GTIN has a wrong check digit, which the product registration refuses
        std::string xml = qk::Replace(note, "7890000000018", "SEM GTIN");
        // The closing "<" makes the whole code match, so a code that merely begins the same is
        // left alone. Pairs apply in turn to the result so far: a code produced by one pair is
        // changed again if a later pair names it.
        for (const auto& [from, to] : codes) xml = qk::Replace(xml, "<cProd>" + from + "<", "<cProd>" + to + "<");
        std::ofstream(folder / name, std::ios::binary) << xml;
    }
    // The registration forms as the run hands them over: the persons saved as
    // the user would, the products looked at and closed with OK.
    void SaveWhatIsShown(TFormAssistImportarXML& w) {
        // Both callbacks capture the fixture and overwrite their string on each call, so a test
        // sees the rows of the last call. Every row is written as "key:value " with a trailing
        // space, which the expected strings must include.
        w.RunPersonForm = [this](qk::registry::TFormPESSOA& f) {
            std::string rows;
            for (f.QRY.First(); !f.QRY.Eof(); f.QRY.Next())
                rows += f.QRY.FieldByName("ID").AsString() + ":" + f.QRY.FieldByName("DOCUMENTO").AsString() + " ";
            persons = f.LabelTITULO_TOPO->text().toStdString() + " " + rows;
            // the user mends what the note got wrong: this one's state registration
            for (f.QRY.First(); !f.QRY.Eof(); f.QRY.Next()) {
                // The IE is emptied on every row before the save, since the form is saved for real
                // here and the test then looks for the person in PESSOA.
                f.QRY.Edit();
                f.QRY.FieldByName("IE").SetAsString("");
                f.QRY.Post();
            }
            f.BTNGRAVARVARIOSClick();
            return true;
        };
        // Unlike the persons, the products are not written to ESTOQUE_ITEM by this callback; a
        // test that needs them there supplies its own.
        w.RunItemForm = [this](qk::registry::TFormEstoqueItem& f) {
            std::string rows;
            for (f.QRY.First(); !f.QRY.Eof(); f.QRY.Next())
                rows += f.QRY.FieldByName("ID").AsString() + ":" + f.QRY.FieldByName("CODIGO_PRODUTO").AsString() + " ";
            products = f.LabelTITULO_TOPO->text().toStdString() + " " + rows;
            // the user saves them there (the product form's own rules are its tests')
            return true;
        };
    }
    // A step of 0 reads the generator without advancing it, so checking it does not disturb the
    // sequence.
    std::string Generator() { return Scalar("SELECT GEN_ID(GEN_ESTOQUE_ITEM, 0) FROM RDB$DATABASE"); }

    fs::path folder = dir / "xml";
    std::string note, persons, products;
};

TEST_F(ImportWizardTest, AFolderGivesItsSupplierAndProductsOnceAndListsWhatItCouldNotRead) {
    // Both files carry the same codes, and the third item takes the second one's, so six item rows
    // come down to two products. The second name is in capitals to show that the extension is
    // matched in either case.
    Write("compra1.xml", {{"FX-2210", "7891234567890"}, {"PA-0007", "TR-0041"}});
    Write("COMPRA2.XML", {{"FX-2210", "7891234567890"}, {"PA-0007", "TR-0041"}});
    // infNFe is never closed, so the file cannot be parsed. It still counts among the 3 files
    // found, while the .txt does not.
    std::ofstream(folder / "quebrado.xml") << "<NFe><infNFe Id=\"NFe1\"><ide></NFe>";
    std::ofstream(folder / "leia-me.txt") << "não é XML";

    TFormAssistImportarXML w;
    SaveWhatIsShown(w);
    // The path ends with a slash here and without one in the other tests; both must work.
    w.edtPathXML->setText(QString::fromStdString(folder.string() + "/"));
    w.CheckBoxPESSOAEMITENTES->setChecked(true);
    w.CheckBoxITEM->setChecked(true);
    dialogs.answers = {MsgButton::Yes};
    w.BTNIMPORTARClick();

    EXPECT_EQ(w.LabelINFO->text().toStdString(), "Arquivos: 3");
    // New rows carry negative temporary keys from one countdown shared by both forms: the person
    // takes -1, so the products begin at -2.
    EXPECT_EQ(persons, "Novos Cadastros: 1 -1:61329584000138 ");
    EXPECT_EQ(products, "Novos Cadastros: 2 -2:7891234567890 -3:TR-0041 ");
    EXPECT_EQ(Scalar("SELECT LIST(NOME) FROM PESSOA WHERE DOCUMENTO = '61329584000138'"),
              "COMERCIAL DE FERRAGENS CAMPINEIRA LTDA");
    EXPECT_EQ(w.Unreadable, std::vector<std::string>{"quebrado.xml"});
    auto texts = dialogs.Texts();
    // Messages about the IBPT table are dropped, so that the count and the positions below cover
    // the import's own dialogs.
    std::erase_if(texts, [](const std::string& t) { return t.find("tabela IBPT") != std::string::npos; });
    ASSERT_EQ(texts.size(), 3u) << "the question, the unread file and the end; no question about the code sequence";
    EXPECT_EQ(texts[0], "Arquivos encontrados: 3\r\nConfirma Importação ?");
    EXPECT_NE(texts[1].find("quebrado.xml"), std::string::npos);
    EXPECT_EQ(texts[2], "Operação Concluída!");
    EXPECT_EQ(Generator(), "0") << "an EAN used as code leaves the sequence alone";
    EXPECT_EQ(w.BTNIMPORTAR->text().toStdString(), "Concluído!");
    EXPECT_FALSE(w.BTNIMPORTAR->isEnabled());
}

TEST_F(ImportWizardTest, CustomersOfTheCompanysNotesAndTheCodeSequenceAskedBeforeItRises) {
    // The highest number among 150, 0150 and 90 is 150, which the question must name and the
    // generator must hold after the Yes.
    Write("venda.xml", {{"FX-2210", "150"}, {"TR-0041", "0150"}, {"PA-0007", "90"}});
    Exec("INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME) "
         "VALUES (5, '2024-01-01 10:00', 'S', 'J', 'N', '61329584000138', 'FERRAGENS')");
    TFormAssistImportarXML w;
    SaveWhatIsShown(w);
    w.edtPathXML->setText(QString::fromStdString(folder.string()));
    w.CheckBoxPESSOADESTINATARIO->setChecked(true);
    w.CheckBoxITEM->setChecked(true);
    // import, the issuer warning, then (after the product rows) Yes to the sequence
    dialogs.answers = {MsgButton::Yes, MsgButton::Ok, MsgButton::Yes};
    w.BTNIMPORTARClick();
    EXPECT_EQ(persons, "Novos Cadastros: 1 -1:52998224725 ");
    EXPECT_EQ(products, "Novos Cadastros: 3 -2:150 -3:0150 -4:90 ") << "codes are texts: 150 and 0150 differ";
    auto texts = dialogs.Texts();
    std::erase_if(texts, [](const std::string& t) { return t.find("tabela IBPT") != std::string::npos; });
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_NE(texts[1].find("Emitente DIFERENTE do Usuário do Sistema"), std::string::npos) << texts[1];
    EXPECT_NE(texts[2].find("maior código lido nos arquivos é 150"), std::string::npos) << texts[2];
    EXPECT_EQ(Generator(), "150");
}

TEST_F(ImportWizardTest, QuantitiesBecomeOpeningStockOnceTheProductsAreSaved) {
    // the third item has no quantity: no movement, and its temporary key stays
    std::string xml = qk::Replace(note, "<qCom>3.0000</qCom>", "<qCom>0.0000</qCom>");
    for (auto [from, to] : {std::pair{"FX-2210", "A1"}, {"TR-0041", "A2"}, {"PA-0007", "A3"}})
        xml = qk::Replace(xml, std::string("<cProd>") + from + "<", std::string("<cProd>") + to + "<");
    std::ofstream(folder / "estoque.xml", std::ios::binary) << qk::Replace(xml, "7890000000018", "SEM GTIN");
    TFormAssistImportarXML w;
    // The rows already show the keys 1 and 2 when the form opens, so the products must be added
    // under those same keys for the opening stock to belong to them. The third shows -3 because
    // the countdown passed the first two as well.
    w.RunItemForm = [this](qk::registry::TFormEstoqueItem& f) {
        for (f.QRY.First(); !f.QRY.Eof(); f.QRY.Next())
            products += f.QRY.FieldByName("ID").AsString() + ":" + f.QRY.FieldByName("CODIGO_PRODUTO").AsString() + " ";
        // the user saves the two that carry stock
        AddItem(1, "A1", "PRIMEIRO");
        AddItem(2, "A2", "SEGUNDO");
        return true;
    };
    w.edtPathXML->setText(QString::fromStdString(folder.string()));
    w.CheckBoxITEM->setChecked(true);
    w.CheckBoxITEM_QTDE->setChecked(true);
    dialogs.answers = {MsgButton::Ok, MsgButton::Yes};  // "em desenvolvimento...", then the import
    w.BTNIMPORTARClick();
    EXPECT_EQ(products, "1:A1 2:A2 -3:A3 ");
    EXPECT_EQ(Scalar("SELECT LIST(ES || ID_ITEM || ':' || CAST(QUANTIDADE AS INTEGER), ' ') FROM ESTOQUE_MOVIMENTO"),
              "E1:1 E2:2");
    // Counts products and not rows, so a product with balances in several months still counts
    // once.
    EXPECT_EQ(Scalar("SELECT COUNT(DISTINCT ID_ITEM) FROM ESTOQUE_SALDO WHERE ID_ITEM IN (1, 2)"), "2")
        << "the balances are rebuilt";
    EXPECT_EQ(dialogs.Texts().front(), "opção da quantidade do item -> em desenvolvimento...");
}

namespace {

// The import's station and a second one of its own program folder on one
// database, through a Firebird server.
struct ImportAtTwoStations : ImportWizardTest {
    // The server has to outlive both stations' connections; the second is closed in TearDown,
    // before the members are destroyed.
    qk::test::FirebirdServer server{"masterkey"};
    qk::test::TempDir otherDir;
    std::unique_ptr<qk::app::TDM> other;

    void SetUp() override {
        // The database file must be in place before the base SetUp, which connects the first
        // station to it.
        server.PlaceEmptyDatabase(dir.path());
        ImportWizardTest::SetUp();
        // An empty host name would mean the first station did not go through the server, and the
        // two stations would not be tested as intended.
        ASSERT_NE(dm->CONEXAO.HostName, "");
        server.WriteStationFolder(otherDir.path(), dir / "BANCODEDADOS.FDB");
        other = std::make_unique<qk::app::TDM>((otherDir / "qk52").string(), std::vector<std::string>{});
        qk::app::DM = dm.get();  // the import runs at the first station
        ASSERT_TRUE(other->CONEXAO.Connected());
    }
    void TearDown() override {
        // The second station disconnects first, while the server and the database folder still
        // exist.
        other.reset();
        ImportWizardTest::TearDown();
    }
};

}  // namespace

// The other station rebuilding the first product's balance all the while (its
// month's row added, not committed): the import's opening stock is saved, the
// second product's balance rebuilt, the first one named in one warning, and
// the import told done; the first one's next rebuild takes its stock in.
TEST_F(ImportAtTwoStations, OpeningStockRebuildsEveryProductAndNamesTheHeldOneOnce) {
    Write("estoque.xml", {{"FX-2210", "A1"}, {"TR-0041", "A2"}, {"PA-0007", "A3"}});
    const qk::DateTime today = qk::DateTime::Today();
    const std::string month = " AND ANO = " + std::to_string(today.Year()) + " AND MES = " + std::to_string(today.Month());
    TFormAssistImportarXML w;
    w.RunItemForm = [&](qk::registry::TFormEstoqueItem&) {
        AddItem(1, "A1", "PRIMEIRO");
        AddItem(2, "A2", "SEGUNDO");
        AddItem(3, "A3", "TERCEIRO");
        // Inserted from inside the callback, so the row is already held when the import goes on to
        // save the stock and rebuild the balances. It stays in the other station's open
        // transaction.
        qk::db::Query q(other->CONEXAO, other->Trans, "Q");
        q.SQL.Add("INSERT INTO ESTOQUE_SALDO (ID, DATA_CADASTRO, ATIVO, ID_ITEM, ANO, MES, SALDO, VALOR_CUSTO_MEDIO) "
                  "VALUES (GEN_ID(GEN_ESTOQUE_SALDO, 1), '2026-12-18 10:00', 'S', 1, " +
                  std::to_string(today.Year()) + ", " + std::to_string(today.Month()) + ", 0, 0)");
        q.ExecSQL();
        return true;
    };
    w.edtPathXML->setText(QString::fromStdString(folder.string()));
    w.CheckBoxITEM->setChecked(true);
    w.CheckBoxITEM_QTDE->setChecked(true);
    dialogs.answers = {MsgButton::Ok, MsgButton::Yes};  // "em desenvolvimento...", then the import
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Failure([&] { w.BTNIMPORTARClick(); }), "");
    const auto waited = std::chrono::steady_clock::now() - start;
    // Undoes the held row before the balances are read, and frees the first product for the
    // rebuild at the end.
    other->RollbackRetaining();
    // Allows one full wait for the held balance plus five seconds for everything else.
    EXPECT_LT(waited, std::chrono::seconds(qk::registry::kBalanceWaitSeconds + 5));
    EXPECT_EQ(dialogs.Texts(),
              (std::vector<std::string>{"opção da quantidade do item -> em desenvolvimento...",
                                        "Arquivos encontrados: 1\r\nConfirma Importação ?",
                                        qk::registry::BalancePending("A1").what(), "Operação Concluída!"}));
    EXPECT_EQ(Scalar("SELECT LIST(ES || ID_ITEM || ':' || CAST(QUANTIDADE AS INTEGER), ' ') FROM ESTOQUE_MOVIMENTO"),
              "E1:1 E2:2 E3:3");
    // LIST joins the month's rows with commas: no row gives an empty text, and a duplicate would
    // show as "2,2" instead of "2".
    const auto balance = [&](int item) {
        return Scalar("SELECT LIST(CAST(SALDO AS INTEGER)) FROM ESTOQUE_SALDO WHERE ID_ITEM = " + std::to_string(item) +
                      month);
    };
    EXPECT_EQ(balance(1), "");
    EXPECT_EQ(balance(2), "2");
    EXPECT_EQ(balance(3), "3");
    // The movement E1:1 was saved although its balance was not, so this rebuild alone brings the
    // balance to 1.
    qk::registry::TFormEstoqueSaldo().RecalculateItemBalance(today.Year(), today.Month(), 1);
    EXPECT_EQ(balance(1), "1");
}

TEST_F(ImportWizardTest, RefusesBeforeReadingAnything) {
    // Ticking the quantity alone counts as no option chosen, and the two person options exclude
    // each other. A folder without files and one that does not exist get the same refusal.
    const struct {
        bool customers, suppliers, items, quantity;
        std::string folder;
        const char* refusal;
    } cases[] = {
        {false, false, false, false, "", "Selecione pelo menos Uma das Opções!"},
        {false, false, false, true, "", "Selecione pelo menos Uma das Opções!"},
        {true, true, false, false, "", "Selecione APENAS UM opção para o Cadastro Geral !"},
        {false, false, true, false, folder.string(), "Nenhum arquivo XML encontrado!"},
        {false, false, true, false, (dir / "nao-existe").string(), "Nenhum arquivo XML encontrado!"},
    };
    for (const auto& c : cases) {
        TFormAssistImportarXML w;
        w.CheckBoxPESSOADESTINATARIO->setChecked(c.customers);
        w.CheckBoxPESSOAEMITENTES->setChecked(c.suppliers);
        w.CheckBoxITEM->setChecked(c.items);
        w.CheckBoxITEM_QTDE->setChecked(c.quantity);
        w.edtPathXML->setText(QString::fromStdString(c.folder));
        EXPECT_EQ(Failure([&] { w.BTNIMPORTARClick(); }), c.refusal) << c.folder;
        // The button stays usable after a refusal, so the user can correct the choice and try
        // again; it is disabled once an import is done.
        EXPECT_TRUE(w.BTNIMPORTAR->isEnabled());
    }
}

}  // namespace
