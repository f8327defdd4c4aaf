/*
 * Runs the purchase entry against a test database: a supplier's note becomes cached stock rows and
 * batches, the rows are tied to stock items, and Confirm stores them. A note reaches the entry in
 * three ways: built in memory by Fill, written to XML and read back, or loaded from a changed
 * fixture file by the XML import. Cached rows carry negative keys until Confirm gives them stored
 * ones, and batches follow their row through that change. The dataset cursor is shared state,
 * since Associate and ApplyConversionFactor work on the current row and the batch grid follows it.
 * Windows and balance recalculation are replaced by callbacks set on the objects before the run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QPushButton>

#include "OperationsFixture.h"
#include "dfe/nfe/NFeSamples.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "dfe/nfe/NFe.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "registry/StockBalance.h"
#include "operations/FormCONTAS.h"
#include "operations/FormEstoqueMovimentar.h"
#include "platform/ui/DBGrid.h"
#include "operations/PurchaseEntry.h"
#include "operations/StockMovements.h"
#include "operations/PurchaseXmlImport.h"
#include "registry/FormSelecionaPessoa.h"

using qk::DateTime;
using qk::Money;
using qk::operations::PurchaseEntry;
using qk::ui::MsgButton;

namespace {

// Fill sets neither series nor number in Ide, yet the first test expects 001 and 000000001. Those
// are the digits that follow model 55 in this key, so a changed key changes that expectation too.
constexpr const char* kKey = "43250311222333000181550010000000011000000019";

// Gives each test a fresh note in memory. Filling it stores nothing, so the only earlier movements
// are those a test inserts itself.
struct PurchaseEntryTest : qk::test::OperationsFixture {
    void SetUp() override {
        OperationsFixture::SetUp();
        Exec("UPDATE ESTOQUE_GRUPO SET ATIVO = 'S'");
        Fill(note);
    }

    // Three items, the second with one batch.
    static void Fill(qk::TNFe& n) {
        // The Id carries the prefix NFe before the key. The message about an already entered note
        // shows the key without it.
        n.infNFe.Id = std::string("NFe") + kKey;
        n.Ide.natOp = "VENDA";
        n.Ide.dEmi = DateTime::FromDate(2025, 3, 10);
        n.Ide.tpNF = qk::tpNF1;
        n.Emit.CNPJCPF = "11144477735";
        n.Emit.xNome = "Fornecedor";
        n.Emit.EnderEmit.UF = "RS";
        const char* codes[] = {"P1", "P2", "P3"};
        for (int i = 0; i < 3; ++i) {
            auto& det = n.Det.New();
            det.Prod.nItem = i + 1;
            det.Prod.cProd = codes[i];
            det.Prod.xProd = std::string("PRODUTO ") + codes[i];
            // SEM GTIN is the standard's text for a product without a barcode, and the entry must
            // not store it as one.
            det.Prod.cEAN = "SEM GTIN";
            det.Prod.uCom = "CX";
            // One box at 60 divides evenly by 12, so a factor of 12 gives 12 units at 5 and leaves
            // the total at 60.
            det.Prod.qCom = Money::FromInt(1);
            det.Prod.vUnCom = 60;
            det.Prod.vProd = Money::FromInt(60);
            det.Prod.NCM = "09012100";
            det.Prod.CFOP = "5102";
            det.Imposto.ICMS.CSOSN = qk::csosn102;
        }
        // Only the taxable-unit barcode is filled for item 1, while cEAN still says SEM GTIN. The
        // imported row must therefore take its CODIGO_BARRAS from cEANTrib.
        n.Det.Items(0).Prod.cEANTrib = "7891000315507";
        // The batch hangs on the middle item, so a batch tied by mistake to the first or last row
        // shows up as a wrong ID_MOVIMENTO.
        auto& batch = n.Det.Items(1).Prod.rastro.New();
        batch.nLote = "L-1";
        batch.qLote = Money::FromInt(1);
        batch.dFab = DateTime::FromDate(2025, 1, 1);
        batch.dVal = DateTime::FromDate(2026, 1, 1);
    }
    qk::TNFe note;
};

// Follows one note from import through a refused and an accepted Confirm to a second import. The
// steps build on each other: the stored ids depend on the earlier movement, and the last refusal
// depends on the commit.
TEST_F(PurchaseEntryTest, ANoteBecomesCachedRowsWithTheLearnedAssociationAndOneCommit) {
    // the supplier's earlier entry of P1: item 10 in unit 2, boxes of 12
    {
        qk::operations::StockMovements s(*dm);
        const int id = s.InsertMovement({true, "E", 10, 2, 12, 5, DateTime::FromDate(2025, 1, 1)});
        dm->CommitRetaining();
        // The association is learned by supplier and product code, here person 2 and P1. The row
        // is made inactive, which keeps it out of the later list of active movements but still
        // lets it teach item 10 and factor 12.
        Exec("UPDATE ESTOQUE_MOVIMENTO SET ATIVO = 'N', ID_PESSOA = 2, FATOR_MULTIPLICA = 12, CODIGO_PRODUTO = 'P1' "
             "WHERE ID = " + std::to_string(id));
    }
    PurchaseEntry e(*dm);
    // The 2 is the supplier's person id and must equal the ID_PESSOA set above, otherwise P1 would
    // find no earlier entry.
    e.Import(note, 2);
    auto& q = e.QRYESTOQUE_MOVIMENTO;
    std::vector<std::string> rows;
    for (q.First(); !q.Eof(); q.Next())
        rows.push_back(q.FieldByName("ID").AsString() + " " + q.FieldByName("NUM_ITEM").AsString() + " " +
                       q.FieldByName("ID_ITEM").AsString() + " " + q.FieldByName("QUANTIDADE").DisplayText() + " " +
                       q.FieldByName("VALOR_UNITARIO").DisplayText() + " " + q.FieldByName("CODIGO_BARRAS").AsString() +
                       " " + q.FieldByName("CALC_TRIBUTACAO").AsString());
    // Item 1 is converted by the learned factor: 1 x 12 = 12 units and 60 / 12 = 5 each. Items 2
    // and 3 have no earlier entry, so they keep item id 0 and the note's own quantity and price.
    EXPECT_EQ(rows, (std::vector<std::string>{"-3 1 10 12,0000 5,0000 7891000315507 0102",
                                              "-2 2 0 1,0000 60,0000  0102", "-1 3 0 1,0000 60,0000  0102"}));
    q.First();
    EXPECT_EQ(q.FieldByName("CODIGO_BARRAS_TRIB").AsString(), "");
    EXPECT_EQ(q.FieldByName("VALOR_TOTAL").DisplayText(), "60,00");
    EXPECT_EQ(q.FieldByName("ES").AsString() + q.FieldByName("NFE_SERIE").AsString() + q.FieldByName("NFE_NUMERO").AsString(),
              "E001000000001");
    // Fill gives no date of entry or exit, so that column stays null, and the movement date takes
    // the emission date, 10 March 2025.
    EXPECT_TRUE(q.FieldByName("NFE_DATA_ENTSAI").IsNull());
    EXPECT_EQ(q.FieldByName("DATA_MOVIMENTO").AsDateTime(), DateTime::FromDate(2025, 3, 10));
    ASSERT_EQ(e.QRYMOVRASTRO.RecordCount(), 1);
    EXPECT_EQ(e.QRYMOVRASTRO.FieldByName("ID_MOVIMENTO").AsInteger(), -2);

    // The cursor stood on the first row, so this moves to note item 2. Associate has no row
    // argument and changes whichever row is current.
    q.Next();
    e.Associate(11, 1);
    // Item 3 still has no stock item. Confirm must refuse the whole note and name that position,
    // even though the first two rows are ready.
    EXPECT_EQ(Failure([&] { e.Confirm(); }),
              "ATENÇÃO: O Item da Nota Fiscal não foi associado a um Item do Estoque!\r\rItem número 3");
    // The one committed movement is the supplier's earlier entry, which shows that the refused
    // Confirm left nothing behind.
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM ESTOQUE_MOVIMENTO"), "1");
    q.Last();
    e.Associate(11, 1);
    // Confirm reports year, month and item through this callback. It has to be set before the
    // call, because the balance checked below is worked out by the form it creates.
    e.RecalculateBalance = [](int y, int m, int item) {
        qk::registry::TFormEstoqueSaldo b;
        b.RecalculateItemBalance(y, m, item);
    };
    e.Confirm();
    // The earlier movement already holds id 1, so the cached keys -3, -2 and -1 become 2, 3 and 4,
    // still in the note's order.
    EXPECT_EQ(Committed("SELECT LIST(ID || ':' || ID_ITEM, ' ') FROM (SELECT * FROM ESTOQUE_MOVIMENTO WHERE ATIVO = "
                        "'S' ORDER BY ID)"),
              "2:10 3:11 4:11");
    // The batch pointed at cached key -2 and now points at stored id 3, so Confirm must rewrite
    // the link along with the key. It also carries item 11, associated only after the import.
    EXPECT_EQ(Committed("SELECT ID || ' ' || ID_ITEM || ' ' || ID_MOVIMENTO FROM ESTOQUE_MOVRASTRO"), "1 11 3");
    // One box times 12 gives 12. The inactive January movement of the same item adds nothing.
    EXPECT_EQ(Committed("SELECT CAST(SALDO AS INTEGER) FROM ESTOQUE_SALDO WHERE ID_ITEM = 10 AND ANO = 2025 AND MES = 3"),
              "12");

    // A new object has an empty cache, so the refusal can only come from the movements committed
    // under the same access key.
    PurchaseEntry again(*dm);
    EXPECT_EQ(Failure([&] { again.Import(note, 2); }),
              std::string("ATENÇÃO:\rA Nota Fiscal selecionada já possui Movimentos no Estoque !\r\rChave de Acesso: ") +
                  kKey);
}

TEST_F(PurchaseEntryTest, TheFactorConvertsTheSuppliersUnitAndTheDateMovesEveryRow) {
    PurchaseEntry e(*dm);
    e.Import(note, 2);
    auto& q = e.QRYESTOQUE_MOVIMENTO;
    q.First();
    // The factor writes into the current row, so the row is put in edit mode first and posted
    // afterwards.
    q.Edit();
    e.ApplyConversionFactor(12);
    q.Post();
    EXPECT_EQ(q.FieldByName("QUANTIDADE").DisplayText() + " " + q.FieldByName("VALOR_UNITARIO").DisplayText() + " " +
                  q.FieldByName("VALOR_TOTAL").DisplayText(),
              "12,0000 5,0000 60,00");
    q.Edit();
    // Going back to factor 1 gives 1, not 12. The factor is thus applied to the note's own
    // quantity and not to the quantity already converted, so repeated changes don't build up.
    e.ApplyConversionFactor(1);
    q.Post();
    EXPECT_EQ(q.FieldByName("QUANTIDADE").DisplayText(), "1,0000");
    // One call changes the date of all three rows, wherever the cursor stands, with no Edit or
    // Post around it.
    e.AdjustDate(DateTime::FromDate(2025, 4, 2));
    for (q.First(); !q.Eof(); q.Next())
        EXPECT_EQ(q.FieldByName("DATA_MOVIMENTO").AsDateTime(), DateTime::FromDate(2025, 4, 2));
}

TEST_F(PurchaseEntryTest, TheBatchListShowsOnlyTheCurrentItemsBatches) {
    qk::TQkNFe component;
    qk::TNFe& held = component.NotasFiscais().Add().NFe;
    Fill(held);
    // Item 3 gets two lots beside the one Fill gave item 2, which makes the three batch records
    // asserted below.
    for (const char* lot : {"L-3A", "L-3B"}) {
        auto& batch = held.Det.Items(2).Prod.rastro.New();
        batch.nLote = lot;
        batch.qLote = Money::FromInt(1);
    }
    qk::operations::TFormEstoqueMovimentar form;
    form.ImportNFeIntoStock(component.NotasFiscais(), 2);
    auto& items = form.Entry.QRYESTOQUE_MOVIMENTO;
    const auto& batches = form.Entry.QRYMOVRASTRO;
    ASSERT_EQ(batches.RecordCount(), 3);
    // the lots the grid shows for the item at a note position
    auto shown = [&](int numItem) {
        EXPECT_TRUE(items.Locate("NUM_ITEM", {qk::db::Value(numItem)}));
        std::string lots;
        for (int row = 0; row < batches.RecordCount(); ++row)
            if (!form.DBGridLOTE->isRowHidden(row))
                lots += (lots.empty() ? "" : " ") + batches.ValueAt(row, batches.FieldByName("NUMERO_LOTE")).AsString();
        return lots;
    };
    EXPECT_EQ(shown(1), "");
    EXPECT_EQ(shown(2), "L-1");
    EXPECT_EQ(shown(3), "L-3A L-3B");
    // Returning to item 2 checks that a row hidden for another item is shown again.
    EXPECT_EQ(shown(2), "L-1");
}

TEST_F(PurchaseEntryTest, TheTaxCodeHintsListTheirCodes) {
    qk::TQkNFe component;
    Fill(component.NotasFiscais().Add().NFe);
    qk::operations::TFormEstoqueMovimentar form;
    form.ImportNFeIntoStock(component.NotasFiscais(), 2);
    // Each case names a button, the text its message must start with and a piece it must contain.
    // The leading \r in that piece ties the code to the start of a line.
    const struct {
        const char* button;
        const char* starts;
        const char* holds;
    } cases[] = {
        {"BTNDICAORIGEM", "Código da Origem da Mercadoria:", "\r0 - "},
        {"BTNDICAICMSTRIBUTACAO", "Códigos da Situação Tributária:", "\r00 - Tributada integralmente"},
        {"BTNDICACSOSN", "Códigos do CSOSN", "\r102 - "},
        {"BTNDICAICMSMODBC", "Modalidade de Determinação da BC:", "\r3 - Valor da operação"},
        {"BTNDICAICMSSTMODBC", "Modalidade de Determinação da BC:", "\r0 - Margem Valor Agregado (%)"},
        {"BTNDICAPISTRIBUTACAO", "Códigos de Tributação PIS e COFINS:", "\r01 - "},
        {"BTNDICACOFINSTRIBUTACAO", "Códigos de Tributação PIS e COFINS:", "\r99 - "},
        {"BTNDICANCM", "", ""},
    };
    for (const auto& c : cases) {
        // Earlier messages are dropped so that the count of one below belongs to this click alone.
        dialogs.shown.clear();
        auto* button = form.findChild<QPushButton*>(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        button->click();
        ASSERT_EQ(dialogs.shown.size(), 1u) << c.button;
        const std::string& text = dialogs.shown[0].text;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(text.rfind(c.starts, 0), 0u) << c.button << ": " << text;
        EXPECT_NE(text.find(c.holds), std::string::npos) << c.button << ": " << text;
    }
}

// The note as a supplier's program writes it: three items, one batch,
// valid by the official schema, read back and entered.
struct WriterMadePurchaseTest : qk::test::OperationsFixture {
    void SetUp() override {
        OperationsFixture::SetUp();
        Exec("UPDATE ESTOQUE_GRUPO SET ATIVO = 'S'");
        // The time zone setting is shared beyond this fixture, so it is copied before the change
        // and put back in TearDown. Without that, later tests would run with this mode.
        saved_.Assign(qk::pcnAuxiliar::GetTimeZoneConf());
        qk::pcnAuxiliar::GetTimeZoneConf().setModoDeteccao(qk::tzPCN);
    }
    void TearDown() override {
        qk::pcnAuxiliar::GetTimeZoneConf().Assign(saved_);
        OperationsFixture::TearDown();
    }
    qk::TTimeZoneConf saved_;
};

TEST_F(WriterMadePurchaseTest, ASchemaValidNoteFromTheWriterGoesIntoTheEntry) {
    qk::TNFe made;
    qk::test::FillGoodsNFe(made);
    qk::test::AddItem(made, Money::FromInt(10));
    qk::test::AddItem(made, Money::FromInt(20));
    // Both barcode fields are set here, because a code in cEANTrib alone would be taken for the
    // row, as with Fill's first item.
    made.Det.Items(2).Prod.cEAN = "SEM GTIN";
    made.Det.Items(2).Prod.cEANTrib = "SEM GTIN";
    auto& batch = made.Det.Items(1).Prod.rastro.New();
    batch.nLote = "L-7";
    batch.qLote = Money::FromInt(1);
    batch.dFab = DateTime::FromDate(2024, 1, 10);
    batch.dVal = DateTime::FromDate(2026, 1, 10);
    // The official schema requires a signature element, so a note without one would fail the
    // validation below.
    qk::test::FillPlaceholderSignature(made);
    const qk::test::Written written = qk::test::Write(made);
    ASSERT_TRUE(written.ok) << qk::test::Joined(written.alerts);
    const qk::test::SchemaCheck check = qk::test::ValidateWithSchema(written.xml);
    ASSERT_TRUE(check.valid) << check.output;

    qk::TQkNFe component;
    // The entry is fed from the XML read back, not from made, so a value lost in writing or
    // reading would show in the rows.
    ASSERT_TRUE(component.NotasFiscais().LoadFromString(written.xml));
    PurchaseEntry e(*dm);
    e.Import(component.NotasFiscais().GetItem(0).NFe, 2);
    auto& q = e.QRYESTOQUE_MOVIMENTO;
    std::string rows;
    for (q.First(); !q.Eof(); q.Next())
        rows += q.FieldByName("ID").AsString() + ":" + q.FieldByName("NUM_ITEM").AsString() + ":" +
                q.FieldByName("CODIGO_BARRAS").AsString() + " ";
    // keys from the last item to the first, rows in the note's order; "SEM GTIN" stores no barcode
    EXPECT_EQ(rows, "-3:1:7891000315507 -2:2:7891000315507 -1:3: ");
    ASSERT_EQ(e.QRYMOVRASTRO.RecordCount(), 1);
    EXPECT_EQ(e.QRYMOVRASTRO.FieldByName("ID_MOVIMENTO").AsInteger(), -2);
    EXPECT_EQ(e.QRYMOVRASTRO.FieldByName("NUMERO_LOTE").AsString(), "L-7");
}

struct XmlImportTest : PurchaseEntryTest {
    std::filesystem::path file;
    qk::TQkNFe component;
    // This reference is bound from component, so it must stay declared after it: members are
    // initialised in the order of declaration.
    qk::TNotasFiscais& notes = component.NotasFiscais();

    void SetUp() override {
        PurchaseEntryTest::SetUp();
        file = dir / "compra.xml";
        Write("");
    }
    // The shipped note with its test-environment flag and recipient changed.
    void Write(const std::string& tpAmb, bool ourRecipient = false) {
        std::ifstream in(qk::test::SourceDir() / "tests/fixtures/nfe/nfeProc-difal-cartao.xml", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        std::string xml = s.str();
        // Each occurrence is replaced, and 16 is the length of the searched tag with its value.
        if (!tpAmb.empty())
            for (size_t p = 0; (p = xml.find("<tpAmb>1</tpAmb>", p)) != std::string::npos; ++p)
                xml.replace(p, 16, "<tpAmb>" + tpAmb + "</tpAmb>");
        // The 22 is the length of the CPF element. If the fixture no longer held that text, find
        // would return npos and replace would throw.
        if (ourRecipient) xml.replace(xml.find("<CPF>52998224725</CPF>"), 22, "<CNPJ>11222333000181</CNPJ>");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a test imports it.
        std::ofstream(file, std::ios::binary) << xml;
    }
    // The document equals the issuer's number inside the fixture's access key. That lets the
    // import find this person, and its id then appears in the stock rows and the payable.
    void Supplier(int id) {
        Exec("INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, UF_CIDADE, "
             "ID_CIDADE, ID_PAIS) VALUES (" +
             std::to_string(id) + ", '2024-01-01 10:00', 'S', 'J', 'N', '61329584000138', 'FERRAGENS', 'RS', 4314902, 1058)");
    }
};

TEST_F(XmlImportTest, TheNoteIsCheckedThenItsInstalmentsBecomePayablesAndItsItemsGoToTheEntry) {
    qk::operations::PurchaseXmlImport run(notes);
    Write("2");
    EXPECT_EQ(Failure([&] { run.Import(file.string()); }),
              "AVISO:\rA Nota Fiscal selecionada foi emitida em ambiente de HOMOLOGAÇÃO!");
    EXPECT_EQ(notes.Count(), 0) << "the collection is emptied however the run ends";
    EXPECT_EQ(Failure([&] { run.Import((dir / "nada.xml").string()); }).empty(), false);

    Write("");
    Supplier(5);
    bool entered = false;
    // Stands in for the stock window and looks at the rows already loaded into it. The flag
    // records whether the run got that far.
    run.RunStockEntry = [&](qk::operations::TFormEstoqueMovimentar& f) {
        entered = true;
        EXPECT_EQ(f.Entry.QRYESTOQUE_MOVIMENTO.RecordCount(), 3);
        EXPECT_EQ(f.Entry.QRYESTOQUE_MOVIMENTO.FieldByName("ID_PESSOA").AsInteger(), 5);
        return false;
    };
    dialogs.answers = {MsgButton::No};  // the recipient is not the company
    run.Import(file.string());
    EXPECT_FALSE(entered) << "No ends the run";
    EXPECT_NE(dialogs.shown.back().text.find("AVISO:\rNota Fiscal selecionada contém Destinatário DIFERENTE"),
              std::string::npos);
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM CONTA"), "0");

    Write("", true);  // addressed to the company: no question
    dialogs.shown.clear();
    // Stands in for the payables window. The note has one instalment, and the click on the save
    // button is what stores it.
    run.RunPayables = [](qk::operations::TFormCONTAS& f) {
        EXPECT_EQ(f.QRY.RecordCount(), 1);
        f.BTNGRAVARVARIOSClick();
        return true;
    };
    // The second and third paths name files that don't exist, yet the run must end without a
    // dialog.
    run.ImportDropped({file.string(), (dir / "segundo.xml").string(), (dir / "terceiro.xml").string()});
    EXPECT_TRUE(entered);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(Committed("SELECT PR || ' ' || PARCELA || ' ' || ID_PESSOA || ' ' || FATURA || ' ' || NFE_CHAVE FROM CONTA"),
              "P 1 5 Nota Fiscal Série 3 Número 47112 35200861329584000138550030000471121482133770");

    // a second run of the same note offers no payables again
    run.RunPayables = [](qk::operations::TFormCONTAS&) -> bool {
        ADD_FAILURE() << "payables offered twice";
        return false;
    };
    run.Import(file.string());
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM CONTA"), "1");
}

// A number made of digits wins over the place: 001 in place 4 gives 1. Text with a letter, such as
// 0A1 in place 3, falls back to the place and gives 3.
TEST(InstalmentNumber, IsTheDuplicatesNumberOrItsPlace) {
    EXPECT_EQ(qk::operations::InstalmentNumber("001", 4), 1);
    EXPECT_EQ(qk::operations::InstalmentNumber("12", 1), 12);
    EXPECT_EQ(qk::operations::InstalmentNumber("0A1", 3), 3);
    EXPECT_EQ(qk::operations::InstalmentNumber("", 2), 2);
}

}  // namespace
