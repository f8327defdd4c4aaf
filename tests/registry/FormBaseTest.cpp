/*
 * Checks the behaviour shared by registration forms: insert, alter, delete, cancel, save, sort and
 * close, through a small form over the brands table. A test queues its answers in dialogs.answers
 * before a click that asks something, clicks the buttons by name, then compares three things: the
 * state of the form's QRY, the messages shown and the rows in the database. Edits stay in the
 * dataset until a save applies them, so the form and the table can differ in between. Besides the
 * normal mode there are two for callers, a single insert and a set of prepared rows, and both end
 * with Ok once saved.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <stdexcept>

#include "RegistryTesting.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "registry/FormBase.h"
#include "registry/FormCIDADE.h"
#include "registry/Tables.h"

namespace qk::registry {
namespace {

using db::DatasetState;
using test::Click;
using ui::ModalResult;
using ui::MsgButton;

// A registration form over the brands, as a descendant that keeps every base
// behaviour; it can refuse rows by name.
class BrandForm : public TFormBase {
public:
    // With openEmpty the form starts without the stored brands, which a search then brings. The
    // name edit can be found as "DBEditNOME".
    explicit BrandForm(bool openEmpty = false)
        : TFormBase("FormTeste", "ESTOQUE_MARCA", openEmpty,
                    [](db::Dataset& q) {
                        q.AddFields(tables::ESTOQUE_MARCA, {"ID", "DATA_CADASTRO", "ULTIMA_EDICAO", "ATIVO", "NOME"});
                    }) {
        AddGeneratedIdBox();
        AddDBEdit("Nome", "NOME");
    }
    // The base check runs first, so a row it turns down is not counted, while a row refused by
    // name is. The exception's text is what the user gets to read.
    void ValidateRecord() override {
        TFormBase::ValidateRecord();
        ++validations;
        if (QRY.FieldByName("NOME").AsString() == refuse) throw std::runtime_error("Informe o Nome!");
    }
    // Builds the statement anew each time, so a sort field chosen by a title click takes effect
    // here. The counter goes up only when the query has reopened.
    void BTNBUSCAClick() override {
        TFormBase::BTNBUSCAClick();
        std::vector<std::string> lines = {"SELECT * FROM ESTOQUE_MARCA"};
        if (!SortField().empty()) lines.push_back("ORDER BY " + SortField());
        Reopen(QRY, lines);
        ++searches;
    }
    QWidget* Current() const { return PageControl1->currentWidget(); }
    // Asks for the control's own hidden flag, which also answers before the form is shown;
    // isVisible() would be false until then.
    bool Shows(const char* name) const { return !FindControl(name)->isHidden(); }
    bool Enabled(const char* name) const { return FindControl(name)->isEnabled(); }

    // A row with this name fails ValidateRecord; the tests use it to provoke a refusal without the
    // database.
    std::string refuse = "RECUSADA";
    int validations = 0;
    int searches = 0;
};

class FormBaseTest : public test::RegistryDb {
protected:
    // Writes past the form, so a form already open sees the brand only after a search.
    void AddBrand(int id, const std::string& nome) {
        Exec("INSERT INTO ESTOQUE_MARCA (ID, DATA_CADASTRO, ATIVO, NOME) VALUES (" + std::to_string(id) +
             ", '2024-01-02 10:00', 'S', '" + nome + "')");
    }
    // Sets the field directly, without the edit box, so the dataset must already be inserting or
    // editing.
    void Type(BrandForm& f, const std::string& nome) { f.QRY.FieldByName("NOME").SetAsString(nome); }
    std::string Count() { return Scalar("SELECT COUNT(*) FROM ESTOQUE_MARCA"); }
};

TEST_F(FormBaseTest, InsertTakesTheNextGeneratorIdAndFillsTheConventionalColumns) {
    Exec("SET GENERATOR GEN_ESTOQUE_MARCA TO 41");
    BrandForm f;
    Click(f, "BTNINCLUSAO");
    EXPECT_EQ(f.Current(), f.TabSheetMANUTENCAO);
    EXPECT_EQ(f.QRY.State(), DatasetState::Insert);
    EXPECT_EQ(f.QRY.FieldByName("ATIVO").AsString(), "S");
    // The expected text is today's date followed by the field's own time, so only the ten
    // characters of the date are compared and a minute passing does not matter.
    EXPECT_EQ(f.QRY.FieldByName("DATA_CADASTRO").AsString(), NowText().substr(0, 10) + f.QRY.FieldByName("DATA_CADASTRO").AsString().substr(10));
    // Sixteen characters, as in "2024-01-02 10:00": date and time without seconds.
    EXPECT_EQ(f.QRY.FieldByName("DATA_CADASTRO").AsString().size(), 16u);
    EXPECT_TRUE(f.QRY.FieldByName("ID").IsNull()) << "the key waits for the save";
    // The label is visible only while the key is still to be generated, and is gone after the
    // save.
    EXPECT_TRUE(f.Shows("LabelCODIGO_GERADO"));
    Type(f, "ACME");
    Click(f, "BTNGRAVAR");
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    EXPECT_EQ(f.QRY.State(), DatasetState::Browse);
    // The generator stood at 41, and the save takes the next value.
    EXPECT_EQ(f.QRY.FieldByName("ID").AsInteger(), 42);
    EXPECT_FALSE(f.Shows("LabelCODIGO_GERADO"));
    // In SQL a null joined to text makes the whole result null, so COALESCE puts a "-" for the
    // edit date, which an insert leaves empty.
    EXPECT_EQ(Scalar("SELECT NOME || '|' || ATIVO || '|' || COALESCE(ULTIMA_EDICAO, '-') FROM ESTOQUE_MARCA WHERE ID = 42"),
              "ACME|S|-");
    EXPECT_FALSE(f.QRY.UpdatesPending());
}

TEST_F(FormBaseTest, AnIdTheCallerFilledIsKept) {
    Exec("SET GENERATOR GEN_ESTOQUE_MARCA TO 7");
    BrandForm f;
    Click(f, "BTNINCLUSAO");
    // Set after the insert began and before the save, which generates an ID only where none was
    // given.
    f.QRY.FieldByName("ID").SetAsInteger(500);
    Type(f, "PROPRIA");
    Click(f, "BTNGRAVAR");
    EXPECT_EQ(Scalar("SELECT NOME FROM ESTOQUE_MARCA WHERE ID = 500"), "PROPRIA");
    // A step of 0 reads the generator without moving it.
    EXPECT_EQ(dm->NextId("ESTOQUE_MARCA", 0), 7) << "nothing was taken from the generator";
}

TEST_F(FormBaseTest, AlterStampsTheEditAndNeverTouchesTheKey) {
    AddBrand(3, "VELHA");
    BrandForm f;
    Click(f, "BTNALTERACAO");
    EXPECT_EQ(f.QRY.State(), DatasetState::Edit);
    // The edit time is stamped when altering begins, not at the save.
    EXPECT_EQ(f.QRY.FieldByName("ULTIMA_EDICAO").AsString().size(), 16u);
    Type(f, "NOVA");
    Click(f, "BTNGRAVAR");
    EXPECT_EQ(Scalar("SELECT NOME || '|' || ID FROM ESTOQUE_MARCA"), "NOVA|3");
    EXPECT_EQ(Scalar("SELECT CHAR_LENGTH(ULTIMA_EDICAO) FROM ESTOQUE_MARCA"), "16");
}

// Zero and negative IDs mark fixed rows. Both buttons stay enabled on them, and the refusal comes
// with the click.
TEST_F(FormBaseTest, RowsWithoutAPositiveIdCanBeViewedButNeitherAlteredNorDeleted) {
    for (int id : {0, -4}) {
        AddBrand(id, "FIXA" + std::to_string(id));
        BrandForm f;
        ASSERT_TRUE(f.QRY.Locate("ID", {id}));
        // Forgets the messages of the round before, as the whole list is compared below.
        dialogs.shown.clear();
        // A Yes is ready so that, if the form did ask, the deletion would go through and the count
        // below would show it.
        dialogs.answers = {MsgButton::Yes};
        Click(f, "BTNALTERACAO");
        Click(f, "BTNEXCLUSAO");
        EXPECT_EQ(Shown(), (std::vector<std::string>{"NÃO é permitido Alterar este Registro !",
                                                     "NÃO é permitido Excluir este Registro !"}))
            << "refused before any question, id " << id;
        EXPECT_EQ(f.QRY.State(), DatasetState::Browse);
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ESTOQUE_MARCA WHERE ID = " + std::to_string(id)), "1");
        f.DBGrid1->OnDblClick();
        EXPECT_EQ(f.Current(), f.TabSheetMANUTENCAO) << "viewing is allowed";
    }
}

TEST_F(FormBaseTest, DeleteAsksAndRemovesTheRowOnlyOnYes) {
    AddBrand(5, "A");
    AddBrand(6, "B");
    BrandForm f;
    // Stands on the second brand, so the 5 left at the end proves that the current row was deleted
    // and not the first.
    ASSERT_TRUE(f.QRY.Locate("ID", {6}));
    dialogs.answers = {MsgButton::No};
    Click(f, "BTNEXCLUSAO");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Confirma Exclusão do Cadastro ?");
    EXPECT_EQ(dialogs.shown[0].title, "Confirmação");
    // No is the default button, so a hasty Enter does not delete.
    EXPECT_EQ(dialogs.shown[0].defaultButton, MsgButton::No);
    EXPECT_EQ(Count(), "2");
    dialogs.answers = {MsgButton::Yes};
    Click(f, "BTNEXCLUSAO");
    EXPECT_EQ(Count(), "1");
    EXPECT_EQ(Scalar("SELECT ID FROM ESTOQUE_MARCA"), "5");
    EXPECT_EQ(f.QRY.RecordCount(), 1);
}

TEST_F(FormBaseTest, AFailedDeleteBringsTheRowBackAndSaysSo) {
    AddBrand(8, "USADA");
    // The foreign key makes the database refuse the deletion after the user has said Yes.
    Exec("CREATE TABLE USA_MARCA (ID_MARCA INTEGER REFERENCES ESTOQUE_MARCA (ID))");
    Exec("INSERT INTO USA_MARCA VALUES (8)");
    BrandForm f;
    dialogs.answers = {MsgButton::Yes};
    Click(f, "BTNEXCLUSAO");
    EXPECT_EQ(LastShown(), "ATENÇÃO: Não foi possível Excluir o Registro!");
    // The row must be back in the list as well as still in the table, or the form would show a
    // deletion that never happened.
    EXPECT_EQ(f.QRY.RecordCount(), 1);
    EXPECT_EQ(f.QRY.FieldByName("NOME").AsString(), "USADA");
    EXPECT_EQ(Count(), "1");
    // the transaction is still usable
    Click(f, "BTNINCLUSAO");
    Type(f, "OUTRA");
    Click(f, "BTNGRAVAR");
    EXPECT_EQ(Count(), "2");
}

TEST_F(FormBaseTest, CancelAsksThenDropsTheEditAndShowsTheRow) {
    AddBrand(1, "ORIGINAL");
    BrandForm f;
    Click(f, "BTNALTERACAO");
    Type(f, "MUDADA");
    dialogs.answers = {MsgButton::No};
    Click(f, "BTNCANCELAR");
    EXPECT_EQ(LastShown(), "Deseja mesmo Cancelar ?");
    EXPECT_EQ(f.QRY.State(), DatasetState::Edit) << "No keeps the edit";
    dialogs.answers = {MsgButton::Yes};
    Click(f, "BTNCANCELAR");
    EXPECT_EQ(f.QRY.State(), DatasetState::Browse);
    EXPECT_EQ(f.QRY.FieldByName("NOME").AsString(), "ORIGINAL");
    // After a cancel the form stays on the edit tab, now showing the stored values.
    EXPECT_EQ(f.Current(), f.TabSheetMANUTENCAO);
    Click(f, "BTNINCLUSAO");
    dialogs.answers = {MsgButton::Yes};
    Click(f, "BTNCANCELAR");
    // A cancelled insert must not leave a blank row in the list.
    EXPECT_EQ(f.QRY.RecordCount(), 1);
    EXPECT_EQ(Count(), "1");
}

TEST_F(FormBaseTest, ButtonStatesFollowTheDataset) {
    struct Expect {
        const char* name;
        bool browsingEmpty, browsingRows, editing;
    };
    // Altering and deleting need a row, while saving and cancelling need an edit in progress. The
    // grid and the navigator are disabled during an edit, so the user cannot move off the row
    // being edited.
    const Expect table[] = {
        {"BTNINCLUSAO", true, true, false},  {"BTNALTERACAO", false, true, false},
        {"BTNEXCLUSAO", false, true, false}, {"BTNCANCELAR", false, false, true},
        {"BTNGRAVAR", false, false, true},   {"DBNavigator1", true, true, false},
        {"DBGrid1", true, true, false},
    };
    BrandForm f;
    for (auto& e : table) EXPECT_EQ(f.Enabled(e.name), e.browsingEmpty) << e.name << " browsing an empty list";
    AddBrand(1, "X");
    // The brand was inserted behind the form's back; the search brings it in and the buttons
    // follow.
    Click(f, "BTNBUSCA");
    for (auto& e : table) EXPECT_EQ(f.Enabled(e.name), e.browsingRows) << e.name << " browsing rows";
    Click(f, "BTNALTERACAO");
    for (auto& e : table) EXPECT_EQ(f.Enabled(e.name), e.editing) << e.name << " editing";
    // Ends the edit first, because the insert button is disabled while editing.
    Click(f, "BTNGRAVAR");
    Click(f, "BTNINCLUSAO");
    for (auto& e : table) EXPECT_EQ(f.Enabled(e.name), e.editing) << e.name << " inserting";
}

TEST_F(FormBaseTest, AFailedSaveKeepsTheTypedRowAndASecondSaveSucceeds) {
    // The form's own validation accepts this name, so the failure comes only when the row is
    // applied to the database.
    Exec("ALTER TABLE ESTOQUE_MARCA ADD CONSTRAINT CK_MARCA_TESTE CHECK (NOME <> 'PROIBIDA')");
    BrandForm f;
    Click(f, "BTNINCLUSAO");
    Type(f, "PROIBIDA");
    Click(f, "BTNGRAVAR");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // Looks for the constraint's name alone, since the rest of the wording is the database's.
    EXPECT_NE(LastShown().find("CK_MARCA_TESTE"), std::string::npos) << "the database's own message: " << LastShown();
    EXPECT_TRUE(f.QRY.IsEditing()) << "the row stays in the form";
    EXPECT_EQ(f.QRY.FieldByName("NOME").AsString(), "PROIBIDA");
    EXPECT_EQ(Count(), "0");
    EXPECT_TRUE(f.Enabled("BTNGRAVAR"));
    // No new insert is needed: the failed save left the row editing, so the name can simply be
    // corrected.
    Type(f, "PERMITIDA");
    Click(f, "BTNGRAVAR");
    // Still the one message from the first try; the second save shows none.
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(f.QRY.State(), DatasetState::Browse);
    EXPECT_EQ(Scalar("SELECT NOME FROM ESTOQUE_MARCA"), "PERMITIDA");
    EXPECT_EQ(f.QRY.RecordCount(), 1);
    EXPECT_FALSE(f.QRY.UpdatesPending());
}

TEST_F(FormBaseTest, CancelAfterAFailedSaveLeavesNothingBehind) {
    Exec("ALTER TABLE ESTOQUE_MARCA ADD CONSTRAINT CK_MARCA_TESTE CHECK (NOME <> 'PROIBIDA')");
    AddBrand(1, "EXISTE");
    BrandForm f;
    Click(f, "BTNINCLUSAO");
    Type(f, "PROIBIDA");
    Click(f, "BTNGRAVAR");
    dialogs.answers = {MsgButton::Yes};
    Click(f, "BTNCANCELAR");
    EXPECT_EQ(f.QRY.RecordCount(), 1);
    // The refused row must also leave the list of pending changes, or the next save would send it
    // again.
    EXPECT_FALSE(f.QRY.UpdatesPending());
    EXPECT_EQ(f.QRY.FieldByName("NOME").AsString(), "EXISTE");
}

TEST_F(FormBaseTest, ARefusedValidationLeavesTheRowEditingOnTheEditTab) {
    BrandForm f;
    Click(f, "BTNINCLUSAO");
    Type(f, "RECUSADA");
    // Goes to the list first, so the edit tab found afterwards is the form's doing: a refusal
    // brings the user back to the row.
    f.PageControl1->setCurrentWidget(f.TabSheetCONSULTA);
    Click(f, "BTNGRAVAR");
    EXPECT_EQ(LastShown(), "Informe o Nome!");
    EXPECT_EQ(f.QRY.State(), DatasetState::Insert);
    EXPECT_EQ(f.Current(), f.TabSheetMANUTENCAO);
    // Validation comes before the key is taken, so the generator is still at 0.
    EXPECT_EQ(dm->NextId("ESTOQUE_MARCA", 0), 0) << "no key taken for a refused row";
}

// An empty opening asks for ID 0, which normally matches nothing; a brand stored with that ID is
// used here to make the condition visible.
TEST_F(FormBaseTest, OpenEmptyShowsNothingUntilTheSearch) {
    AddBrand(1, "A");
    AddBrand(0, "ZERO");
    BrandForm f(true);
    EXPECT_EQ(f.QRY.RecordCount(), 1) << "only the row whose ID is 0";
    Click(f, "BTNBUSCA");
    EXPECT_EQ(f.QRY.RecordCount(), 2);
    BrandForm all(false);
    EXPECT_EQ(all.QRY.RecordCount(), 2);
}

TEST_F(FormBaseTest, ATitleClickStoresTheSortFieldAndRepeatsTheSearch) {
    AddBrand(1, "B");
    AddBrand(2, "A");
    BrandForm f;
    // The query is closed while the extra field is added and opened again with it.
    f.QRY.Close();
    f.QRY.AddField("CALC", db::FieldType::String, 10, false, db::FieldKind::Calculated);
    f.QRY.Open();
    f.DBGrid1->ClearColumns();
    f.DBGrid1->AddColumn("CALC", "Calculada");
    f.DBGrid1->AddColumn("NOME", "Nome");
    // A calculated field is not a column of the table and cannot go into ORDER BY, so the click
    // neither searches nor changes the sort field.
    f.DBGrid1->OnTitleClick("CALC");
    EXPECT_EQ(f.searches, 0);
    EXPECT_EQ(f.SortField(), "");
    f.DBGrid1->OnTitleClick("NOME");
    EXPECT_EQ(f.searches, 1);
    EXPECT_EQ(f.SortField(), "NOME");
    f.QRY.First();
    // A was inserted last and has the higher ID, so finding it first proves the sort.
    EXPECT_EQ(f.QRY.FieldByName("NOME").AsString(), "A");
}

TEST_F(FormBaseTest, ShowingInNormalModeOpensOnTheList) {
    BrandForm f;
    f.SetHelpTopic("");
    EXPECT_FALSE(f.Enabled("BTNAJUDA")) << "no help without a topic";
    f.SetHelpTopic("marcas");
    EXPECT_TRUE(f.Enabled("BTNAJUDA"));
    // The base address is static and shared by the forms, so it is cleared again below to keep it
    // from reaching other tests.
    TFormBase::HelpBaseAddress = "https://ajuda.exemplo/";
    EXPECT_EQ(f.HelpAddress(), "https://ajuda.exemplo/marcas");
    TFormBase::HelpBaseAddress.clear();
    auto r = test::RunModal(f, [&] {
        EXPECT_EQ(f.Current(), f.TabSheetCONSULTA);
        EXPECT_FALSE(f.Shows("BTNGRAVARVARIOS"));
        EXPECT_TRUE(f.Shows("BTNSAIR"));
        Click(f, "BTNSAIR");
    });
    EXPECT_EQ(r, ModalResult::Cancel);
}

TEST_F(FormBaseTest, SingleInsertShowsOnlySaveCancelAndHelpAndEndsWithOk) {
    Exec("SET GENERATOR GEN_ESTOQUE_MARCA TO 9");
    BrandForm f;
    // The insert begins before the window is shown, and showing it must not disturb the row or go
    // to the list.
    f.StartSingleInsert();
    EXPECT_EQ(f.QRY.State(), DatasetState::Insert);
    EXPECT_EQ(f.QRY.FieldByName("ATIVO").AsString(), "S");
    auto r = test::RunModal(f, [&] {
        EXPECT_EQ(f.Current(), f.TabSheetMANUTENCAO);
        // Without the tabs the user cannot wander from the one row to the list.
        EXPECT_TRUE(f.PageControl1->tabBar()->isHidden());
        for (auto* name : {"BTNINCLUSAO", "BTNEXCLUSAO", "BTNALTERACAO", "BTNGRAVARVARIOS", "BTNSAIR"})
            EXPECT_FALSE(f.Shows(name)) << name;
        for (auto* name : {"BTNGRAVAR", "BTNCANCELAR", "BTNAJUDA"}) EXPECT_TRUE(f.Shows(name)) << name;
        Type(f, "UNICA");
        Click(f, "BTNGRAVAR");
    });
    EXPECT_EQ(r, ModalResult::Ok);
    EXPECT_EQ(f.QRY.FieldByName("ID").AsInteger(), 10);
    EXPECT_EQ(Scalar("SELECT NOME FROM ESTOQUE_MARCA WHERE ID = 10"), "UNICA");
}

TEST_F(FormBaseTest, SingleInsertCancelledClosesWithNoRow) {
    BrandForm f;
    f.StartSingleInsert();
    auto r = test::RunModal(f, [&] {
        dialogs.answers = {MsgButton::Yes};
        Click(f, "BTNCANCELAR");
    });
    // The cancel closes the window here, where a normal form would return to browsing.
    EXPECT_NE(r, ModalResult::Ok);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Count(), "0");
}

TEST_F(FormBaseTest, TheCloseBoxSairAndEscDoNothingWhileEditing) {
    AddBrand(1, "A");
    BrandForm f;
    // The checks come after the modal run, so the lambda only records what it saw.
    bool stayed = false;
    std::vector<ui::Message> told;
    auto r = test::RunModal(f, [&] {
        Click(f, "BTNALTERACAO");
        // Three ways out are tried during the edit: the close box, the Sair button and Esc.
        f.close();
        Click(f, "BTNSAIR");
        QTest::keyClick(f.FindControl("DBEditNOME"), Qt::Key_Escape);
        stayed = f.isVisible();
        // Copied before the cancel below, whose question would otherwise be counted among the
        // messages.
        told = dialogs.shown;
        dialogs.answers = {MsgButton::Yes};
        Click(f, "BTNCANCELAR");
        QTest::keyClick(f.FindControl("DBEditNOME"), Qt::Key_Escape);
    });
    EXPECT_TRUE(stayed);
    // the close box and Sair say why the window stays; Esc is only a key
    ASSERT_EQ(told.size(), 2u);
    for (const auto& m : told)
        EXPECT_EQ(m.text, "Existem dados não gravados: clique em Gravar ou em Cancelar antes de Sair.");
    EXPECT_EQ(r, ModalResult::Cancel) << "Esc while browsing clicks Sair";
    EXPECT_FALSE(f.isVisible());
}

TEST_F(FormBaseTest, EnterMovesToTheNextControl) {
    BrandForm f;
    test::RunModal(f, [&] {
        // Keyboard focus needs an active window. Without it the edit might never have the focus,
        // and the check that it lost it would prove nothing.
        QApplication::setActiveWindow(&f);
        Click(f, "BTNINCLUSAO");
        auto* nome = f.FindControl<QLineEdit>("DBEditNOME");
        nome->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(nome, "TESTE");
        QTest::keyClick(nome, Qt::Key_Return);
        EXPECT_FALSE(nome->hasFocus());
        EXPECT_EQ(f.QRY.FieldByName("NOME").AsString(), "TESTE") << "leaving the edit wrote its value";
        // The insert has to be ended, because a form that is still editing refuses to close.
        dialogs.answers = {MsgButton::Yes};
        Click(f, "BTNCANCELAR");
    });
}

// Tests of the mode in which a caller prepares rows and the user saves them together with
// BTNGRAVARVARIOS.
class MultiRecord : public FormBaseTest {
protected:
    // Prepared rows as a caller hands them over: posted, the last one still inserting.
    void Prepare(BrandForm& f, const std::vector<std::pair<int, std::string>>& rows) {
        f.EnableMultiRecordMode();
        for (size_t i = 0; i < rows.size(); ++i) {
            f.QRY.Append();
            f.QRY.FieldByName("DATA_CADASTRO").SetAsString("2024-05-06 07:08");
            f.QRY.FieldByName("ATIVO").SetAsString("S");
            // A negative number stands for no ID at all and leaves the field null; 0 is written as
            // it is, so both forms of a missing key can be tried.
            if (rows[i].first >= 0) f.QRY.FieldByName("ID").SetAsInteger(rows[i].first);
            f.QRY.FieldByName("NOME").SetAsString(rows[i].second);
            // The last row is left unposted, so the form has to deal with an insert still open
            // when it takes over.
            if (i + 1 < rows.size()) f.QRY.Post();
        }
    }
};

// With a single row there is no list to choose from, so the form goes straight to the edit tab and
// hides the tab bar.
TEST_F(MultiRecord, OneRowOpensOnTheEditTabWithoutTabs) {
    BrandForm f(true);
    Prepare(f, {{-1, "SO"}});
    auto r = test::RunModal(f, [&] {
        EXPECT_EQ(f.Current(), f.TabSheetMANUTENCAO);
        EXPECT_TRUE(f.PageControl1->tabBar()->isHidden());
        EXPECT_TRUE(f.Shows("BTNGRAVARVARIOS"));
        for (auto* name : {"BTNINCLUSAO", "BTNEXCLUSAO", "BTNALTERACAO", "BTNGRAVAR", "BTNSAIR"})
            EXPECT_FALSE(f.Shows(name)) << name;
        EXPECT_TRUE(f.Enabled("BTNCANCELAR"));
        Click(f, "BTNGRAVARVARIOS");
    });
    EXPECT_EQ(r, ModalResult::Ok);
    EXPECT_EQ(Scalar("SELECT NOME FROM ESTOQUE_MARCA"), "SO");
}

TEST_F(MultiRecord, SeveralRowsOpenOnTheListAndGetGeneratorIdsInListOrder) {
    Exec("SET GENERATOR GEN_ESTOQUE_MARCA TO 100");
    BrandForm f(true);
    // From a generator at 100, PRIMEIRA gets 101, SEGUNDA, whose 0 counts as missing, gets 102,
    // PROPRIA keeps 77 without using up a number, and QUARTA gets 103.
    Prepare(f, {{-1, "PRIMEIRA"}, {0, "SEGUNDA"}, {77, "PROPRIA"}, {-1, "QUARTA"}});
    auto r = test::RunModal(f, [&] {
        EXPECT_EQ(f.Current(), f.TabSheetCONSULTA);
        EXPECT_FALSE(f.Shows("SearchPanel")) << "the grid covers the search controls";
        Click(f, "BTNGRAVARVARIOS");
    });
    EXPECT_EQ(r, ModalResult::Ok);
    // The inner query sorts by ID, so the joined text puts 77 first although it was third in the
    // list.
    EXPECT_EQ(Scalar("SELECT LIST(ID || '=' || NOME, ',') FROM (SELECT ID, NOME FROM ESTOQUE_MARCA ORDER BY ID)"),
              "77=PROPRIA,101=PRIMEIRA,102=SEGUNDA,103=QUARTA");
    EXPECT_EQ(f.validations, 4) << "every saved row is validated";
}

TEST_F(MultiRecord, ARefusedRowStopsTheSaveAndCanBeCorrected) {
    BrandForm f(true);
    Prepare(f, {{-1, "BOA"}, {-1, "RECUSADA"}, {-1, "OUTRA"}});
    Click(f, "BTNGRAVARVARIOS");
    EXPECT_EQ(LastShown(), "Informe o Nome!");
    // BOA comes first and is valid, yet it is not in the table: nothing is written while a later
    // row is refused.
    EXPECT_EQ(Count(), "0") << "nothing written";
    EXPECT_TRUE(f.QRY.IsEditing());
    EXPECT_EQ(f.QRY.FieldByName("NOME").AsString(), "RECUSADA");
    EXPECT_EQ(f.Current(), f.TabSheetMANUTENCAO);
    // The form left the refused row current and editing, so the new name goes into that row.
    Type(f, "CORRIGIDA");
    Click(f, "BTNGRAVARVARIOS");
    EXPECT_EQ(f.GetModalResult(), ModalResult::Ok);
    EXPECT_EQ(Count(), "3");
}

TEST_F(MultiRecord, AFailedApplyKeepsTheRowsForAnotherTry) {
    Exec("ALTER TABLE ESTOQUE_MARCA ADD CONSTRAINT CK_MARCA_TESTE CHECK (NOME <> 'PROIBIDA')");
    BrandForm f(true);
    Prepare(f, {{-1, "BOA"}, {-1, "PROIBIDA"}});
    Click(f, "BTNGRAVARVARIOS");
    EXPECT_NE(LastShown().find("CK_MARCA_TESTE"), std::string::npos);
    // The result stays None, so the form does not end and the caller does not take the rows as
    // saved.
    EXPECT_EQ(f.GetModalResult(), ModalResult::None);
    EXPECT_EQ(f.QRY.RecordCount(), 2);
    // BOA alone would satisfy the constraint, but the rows are saved together or not at all.
    EXPECT_EQ(Count(), "0");
    // After a failed apply the current row need not be the bad one, so it is looked up, and it
    // must be put into edit before typing.
    ASSERT_TRUE(f.QRY.Locate("NOME", {"PROIBIDA"}));
    f.QRY.Edit();
    Type(f, "LIBERADA");
    Click(f, "BTNGRAVARVARIOS");
    EXPECT_EQ(f.GetModalResult(), ModalResult::Ok);
    EXPECT_EQ(Count(), "2");
}

TEST_F(FormBaseTest, CheckRequiredFieldsNamesTheFirstEmptyRequiredColumnButNeverId) {
    BrandForm f;
    Click(f, "BTNINCLUSAO");
    // Two required columns are emptied and only the first in field order is named. The ID is null
    // as well and comes before both, but it is skipped because the save fills it.
    f.QRY.FieldByName("DATA_CADASTRO").Clear();
    f.QRY.FieldByName("ATIVO").Clear();
    try {
        f.CheckRequiredFields();
        FAIL() << "no refusal";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "o seguinte campo obrigatório está vazio: DATA_CADASTRO");
    }
    // Any text will do, even one that is no date: only emptiness is checked here.
    f.QRY.FieldByName("DATA_CADASTRO").SetAsString("x");
    f.QRY.FieldByName("ATIVO").SetAsString("S");
    EXPECT_NO_THROW(f.CheckRequiredFields());
}

}  // namespace
}  // namespace qk::registry
