// The batch rows of a note's item: the editor the item editor opens, and the
// list of stock-entry batches that notes have not used up.

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "invoicing/FormNOTAItem.h"
#include "invoicing/NotaActions.h"
#include "invoicing/FormNotaItemRastro.h"
#include "invoicing/FormSelecionaLoteRastro.h"
#include "invoicing/NoteFixture.h"
#include "platform/text/Strings.h"
#include "platform/ui/DBGrid.h"
#include "registry/RegistryTesting.h"

using namespace qk;

namespace {

// Checks how stock batches are tied to the items of a note. SetUp books three entries of item 1
// with one batch each. The tests then use those batches in notes, either directly through Batch or
// through the batch editor opened from the item form. Listed reads back which batches can still be
// chosen. Data goes from the engine's open datasets to the database at SaveNote, so SQL checks and
// Listed come after a save. An item row needs its ID before a batch can point at it.
struct Traceability : test::NoteFixture {
    void SetUp() override {
        NoteFixture::SetUp();
        AddConsumer();
        Exec("UPDATE ESTOQUE_ITEM SET ICMSSN_TRIBUTACAO = '102', VALOR_UNITARIO_VENDA = 2.5");
        // three entries of item 1, one batch each: 10 of which a note uses 4, 10 used up, 5 never used
        // every required amount of a movement not named here is 0
        std::string amounts, zeros;
        // Reads the column names from the database's own catalogue. Each name adds one entry to
        // amounts and one zero to zeros, so the two lists stay the same length: columns A and B
        // give ", A, B" and ", 0, 0". Their order does not matter, as the values are all 0.
        for (const std::string& c : Split(Scalar("SELECT LIST(TRIM(RF.RDB$FIELD_NAME)) FROM RDB$RELATION_FIELDS RF "
                                                 "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                                 "WHERE RF.RDB$RELATION_NAME = 'ESTOQUE_MOVIMENTO' AND "
                                                 "RF.RDB$NULL_FLAG = 1 AND F.RDB$FIELD_TYPE = 27"),
                                          ',')) {
            amounts += ", " + c;
            zeros += ", 0";
        }
        for (int id : {1, 2, 3})
            Exec("INSERT INTO ESTOQUE_MOVIMENTO (ID, DATA_CADASTRO, ATIVO, ID_ITEM, ID_UNIDADE, ES, DATA_MOVIMENTO, "
                 "NUM_ITEM, ID_USUARIO" + amounts + ") VALUES (" + std::to_string(id) +
                 ", '2024-01-01 10:00', 'S', 1, 1, 'E', '2024-01-01', 1, 1" + zeros + ")");
        // The first element alone spells out std::tuple. The list's element type is deduced from
        // it, and the other two are converted to it. Each batch shares its ID with the movement it
        // came in with.
        for (auto [id, lot, quantity] : {std::tuple{1, "L-QUATRO", 10}, {2, "L-CHEIO", 10}, {3, "L-NOVO", 5}})
            Exec("INSERT INTO ESTOQUE_MOVRASTRO (ID, DATA_CADASTRO, ATIVO, ID_ITEM, ID_MOVIMENTO, NUMERO_LOTE, "
                 "QUANTIDADE_LOTE, DATA_PRODUCAO, DATA_VALIDADE) VALUES (" + std::to_string(id) +
                 ", '2024-01-01 10:00', 'S', 1, " + std::to_string(id) + ", '" + lot + "', " + std::to_string(quantity) +
                 ", '2024-01-01', '2026-01-01')");
    }
    // A batch row of the current item, as a user fills it.
    void Batch(int movrastro, const char* lot, double quantity) {
        db::Query& r = engine->QRYNOTA_ITEM_RASTRO;
        Row(r);
        // Copied from the item row the dataset stands on, so a caller gives that row its ID
        // beforehand, as the tests do with NextId.
        r.FieldByName("ID_NOTA_ITEM").SetValue(engine->QRYNOTA_ITEM.FieldByName("ID").GetValue());
        r.FieldByName("ID_ITEM").SetAsInteger(1);
        r.FieldByName("ID_ESTOQUE_MOVRASTRO").SetAsInteger(movrastro);
        r.FieldByName("NUMERO_LOTE").SetAsString(lot);
        r.FieldByName("QUANTIDADE_LOTE").SetAsFloat(quantity);
        r.FieldByName("DATA_PRODUCAO").SetAsString("2024-01-01");
        r.FieldByName("DATA_VALIDADE").SetAsString("2026-01-01");
        r.Post();
    }
    // Opens a new selection form on each call, so the search runs against what the database holds
    // at that moment. The lots come back in the order the form lists them.
    std::vector<std::string> Listed() {
        invoicing::TFormSelecionaLoteRastro list(1);
        list.BTNBUSCAClick();
        std::vector<std::string> lots;
        for (list.QRY.First(); !list.QRY.Eof(); list.QRY.Next())
            lots.push_back(list.QRY.FieldByName("NUMERO_LOTE").AsString());
        return lots;
    }
};

}  // namespace

TEST_F(Traceability, OnlyBatchesWithQuantityLeftAreListed) {
    // Sorted by batch number, not by entry: the IDs here run 2, 3, 1.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"L-CHEIO", "L-NOVO", "L-QUATRO"}));
    // The quantity 14 is the 4 and the 10 that the two batches below share out.
    NewNoteWith({{1, 14, 1}});
    engine->CopyRecipient(2);
    engine->QRYNOTA_ITEM.First();
    engine->QRYNOTA_ITEM.Edit();
    engine->QRYNOTA_ITEM.FieldByName("ID").SetAsInteger(dm->NextId("NOTA_ITEM", 1));
    engine->QRYNOTA_ITEM.Post();
    Batch(1, "L-QUATRO", 4);
    Batch(2, "L-CHEIO", 10);
    engine->SaveNote();
    // L-QUATRO has 10 - 4 = 6 left and stays, L-CHEIO has 10 - 10 = 0 and goes, L-NOVO was not
    // touched.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"L-NOVO", "L-QUATRO"}));
}

TEST_F(Traceability, ANewBatchRowBelongsToTheItemAndTheEditorHoldsWhileARowIsEdited) {
    NewNoteWith({{1, 3, 1}, {2, 1, 1}});
    // Puts the dataset on item 1, which is the ID_ITEM the new batch row is expected to carry at
    // the end.
    engine->QRYNOTA_ITEM.First();
    engine->QRYNOTA_ITEM.Edit();
    invoicing::TFormNOTAItem item(*engine);
    std::vector<std::string> seen;
    test::RunModal(item, [&] {
        // Queued before the click on BTNLOTE, because that click does not return while the batch
        // editor is open. The editor's own event loop runs this block, which therefore has to
        // close the editor itself.
        QTimer::singleShot(0, [&] {
            auto* r = dynamic_cast<invoicing::TFormNotaItemRastro*>(QApplication::activeModalWidget());
            ASSERT_NE(r, nullptr);
            seen.push_back(r->GroupBoxLOTE->isEnabled() ? "open" : "shut");
            r->Button("BTNINCLUSAO_RASTRO")->click();
            seen.push_back(r->GroupBoxLOTE->isEnabled() ? "open" : "shut");
            // it stays while the row is being added
            r->Button("BTNVOLTAR")->click();
            seen.push_back(r->isVisible() ? "visible" : "closed");
            r->Button("BTNGRAVAR_RASTRO")->click();  // refused: no batch number
            // An empty text is recorded when no dialog came up, so the comparison below fails
            // instead of back() being called on an empty list.
            seen.push_back(dialogs.Texts().empty() ? "" : dialogs.Texts().back());
            db::Query& q = engine->QRYNOTA_ITEM_RASTRO;
            // The refused row is still being edited, so the missing fields go into the same row
            // and no second one is added.
            q.FieldByName("NUMERO_LOTE").SetAsString("L-QUATRO");
            q.FieldByName("QUANTIDADE_LOTE").SetAsFloat(3);
            q.FieldByName("DATA_PRODUCAO").SetAsString("2024-01-01");
            q.FieldByName("DATA_VALIDADE").SetAsString("2026-01-01");
            r->Button("BTNGRAVAR_RASTRO")->click();
            // With the row posted the same button now closes the editor, and the click on BTNLOTE
            // returns.
            r->Button("BTNVOLTAR")->click();
            seen.push_back(r->isVisible() ? "visible" : "closed");
        });
        item.FindControl<QPushButton>("BTNLOTE")->click();
        item.hide();
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"shut", "open", "visible", "Informe o Número do LOTE!", "closed"}));
    db::Query& q = engine->QRYNOTA_ITEM_RASTRO;
    ASSERT_EQ(q.RecordCount(), 1);
    q.First();
    const int itemRow = engine->QRYNOTA_ITEM.FieldByName("ID").AsInteger();
    EXPECT_GT(itemRow, 0) << "a new item takes its ID when its batches are given";
    EXPECT_EQ(q.FieldByName("ID_NOTA_ITEM").AsInteger(), itemRow);
    EXPECT_EQ(q.FieldByName("ID_ITEM").AsInteger(), 1);
    EXPECT_EQ(q.FieldByName("ATIVO").AsString(), "S");
}

// An item given batches and then dropped, or removed, takes its batches along:
// the note is saved without rows pointing at an item that is not there.
TEST_F(Traceability, BatchesGoWithTheirItem) {
    // Plays the user at the item editor. EditItem fills the item and gives it a batch before it
    // answers, so a cancelled edit leaves AddItem both rows to undo.
    struct Editors final : invoicing::NoteEditors {
        Traceability& t;
        bool ok = false;
        explicit Editors(Traceability& t) : t(t) {}
        bool EditItem() override {
            t.engine->LookupItem("100", 1);
            t.engine->CalculateItemTaxes();
            t.engine->QRYNOTA_ITEM.FieldByName("ID").SetAsInteger(t.dm->NextId("NOTA_ITEM", 1));
            t.Batch(1, "L-QUATRO", 1);
            return ok;
        }
        bool EditInstalment() override { return false; }
        int PickPerson() override { return 0; }
        bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    } editors(*this);
    invoicing::NotaActions actions(*engine, *dfe);
    actions.Editors = &editors;
    NewNoteWith({{2, 1, 10}});
    engine->CopyRecipient(2);
    actions.AddItem();  // cancelled
    EXPECT_EQ(engine->QRYNOTA_ITEM.RecordCount(), 1);
    EXPECT_EQ(invoicing::NotaActions::ActiveRows(engine->QRYNOTA_ITEM_RASTRO), 0);
    editors.ok = true;
    actions.AddItem();
    engine->SaveNote();
    // One, not two: the batch of the cancelled item never reached the database.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOTA_ITEM_RASTRO WHERE ATIVO = 'S'"), "1");
    engine->LoadNote(engine->NoteId());
    engine->QRYNOTA.Edit();
    // The added item comes after the one the note began with, and it is the one that has the
    // batch.
    engine->QRYNOTA_ITEM.Last();
    // Queued before DeleteItem, which asks for confirmation.
    dialogs.answers = {ui::MsgButton::Yes};
    actions.DeleteItem();
    engine->SaveNote();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOTA_ITEM_RASTRO WHERE ATIVO = 'S'"), "0");
    // The removed item stays in the table, marked inactive.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOTA_ITEM WHERE ATIVO = 'N'"), "1");
}
