/*
 * Runs the shared life of a registration form: one query feeds both the list and the edit
 * controls, and the dataset state decides which buttons work. The constructor builds the controls,
 * declares the columns and opens the table; button clicks then move QRY between browse, insert and
 * edit, and each state change comes back through DTS to UpdateButtons. A save validates, takes an
 * ID, posts and applies, in that order. The single-insert and many-records flags must be set
 * before the form is shown, because FormShow arranges tabs and buttons from them.
 */
#include "registry/FormBase.h"

#include <QDesktopServices>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <stdexcept>

#include "platform/db/EngineErrors.h"
#include "platform/db/TransactionScope.h"
#include "platform/text/Strings.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/LabelOf.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgramImages.h"

namespace qk::registry {

namespace {

// Ties a button to the TFormBase member that holds it, so that one table serves both BuildLayout,
// which creates the buttons, and FormShow, which gives them their images.
struct ButtonSpec {
    QPushButton* TFormBase::*member;
    const char* name;
    const char* caption;
    int glyph;
};

// The order here is the order on screen. A button added to the table also needs its click
// connected in BuildLayout and its visibility settled for each mode in FormShow.
constexpr ButtonSpec kButtons[] = {
    {&TFormBase::BTNINCLUSAO, "BTNINCLUSAO", "Incluir", 0},
    {&TFormBase::BTNALTERACAO, "BTNALTERACAO", "Alterar", 1},
    {&TFormBase::BTNEXCLUSAO, "BTNEXCLUSAO", "Excluir", 2},
    {&TFormBase::BTNCANCELAR, "BTNCANCELAR", "Cancelar", 3},
    {&TFormBase::BTNGRAVAR, "BTNGRAVAR", "Gravar", 4},
    {&TFormBase::BTNGRAVARVARIOS, "BTNGRAVARVARIOS", "Gravar Todos", 4},
    {&TFormBase::BTNAJUDA, "BTNAJUDA", "Ajuda", 6},
    {&TFormBase::BTNSAIR, "BTNSAIR", "Sair", 5},
};
constexpr int kSearchGlyph = 7;

}  // namespace

// Converts one code point to one code point: 'ç' becomes 'Ç', while a letter without a
// single-character capital stays as typed. It takes over the edit's OnKeyPress, so a handler set
// there earlier is replaced.
void TypeUpperCase(ui::DBEdit* edit) {
    edit->OnKeyPress = [](char32_t& key) { key = QChar::toUpper(key); };
}

// BuildLayout comes first because the caption and UpdateButtons use the controls it creates. The
// columns are declared before the statements are built and the table is opened. While this
// constructor runs, a virtual call reaches the base version, so a descendant's UpdateButtons does
// not take part yet.
TFormBase::TFormBase(const std::string& formName, const std::string& tableName, bool openEmpty,
                     const std::function<void(db::Dataset&)>& declare)
    : QRY(Dm().CONEXAO, Dm().Trans, "QRY", formName), DTS(&QRY) {
    setObjectName(QString::fromStdString(formName));
    BuildLayout();
    SetFormCaption("Cadastro Base");

    FTableName = tableName;
    FSortField.clear();
    FSingleInsert = false;
    FVariosRegistros = false;
    BTNAJUDA->setEnabled(false);

    declare(QRY);
    auto& dm = Dm();
    dm.BuildInsertSQL(QRY, tableName);
    dm.BuildUpdateSQL(QRY, tableName, "ID");
    dm.BuildDeleteSQL(QRY, tableName, "ID");
    dm.SetMoneyFormats(QRY);

    DTS.OnStateChange = [this](ui::DataSource&) { DTSStateChange(); };
    QRY.Close();
    QRY.SQL.Clear();
    QRY.SQL.Add("SELECT * FROM " + tableName);
    // Opens the form without loading the table, counting on no row having ID 0.
    if (openEmpty) QRY.SQL.Add("WHERE ID = 0");
    QRY.Open();
    UpdateButtons();
}

// The callback captures this and touches the buttons, so it is removed before the members start to
// be destroyed and can no longer fire from a state change on the way down.
TFormBase::~TFormBase() { DTS.OnStateChange = nullptr; }

void TFormBase::BuildLayout() {
    auto* root = new QVBoxLayout(this);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setAutoFillBackground(true);
    Panel1->setStyleSheet("#Panel1 { background: white; }");
    auto* header = new QHBoxLayout(Panel1);
    ImageLOGOTOPO = new QLabel(Panel1);
    ImageLOGOTOPO->setObjectName("ImageLOGOTOPO");
    ImageLOGOTOPO->setFixedSize(48, 48);
    LabelTITULO_TOPO = new QLabel(Panel1);
    LabelTITULO_TOPO->setObjectName("LabelTITULO_TOPO");
    QFont bold = LabelTITULO_TOPO->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    LabelTITULO_TOPO->setFont(bold);
    DBNavigator1 = new ui::DBNavigator(&DTS, Panel1);
    DBNavigator1->setObjectName("DBNavigator1");
    header->addWidget(ImageLOGOTOPO);
    header->addWidget(LabelTITULO_TOPO, 1);
    header->addWidget(DBNavigator1);
    root->addWidget(Panel1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    TabSheetCONSULTA = new QWidget;
    TabSheetCONSULTA->setObjectName("TabSheetCONSULTA");
    TabSheetMANUTENCAO = new QWidget;
    TabSheetMANUTENCAO->setObjectName("TabSheetMANUTENCAO");
    PageControl1->addTab(TabSheetCONSULTA, "Consultar Cadastro");
    PageControl1->addTab(TabSheetMANUTENCAO, "Manutenção Cadastro");
    root->addWidget(PageControl1, 1);

    auto* consulta = new QVBoxLayout(TabSheetCONSULTA);
    SearchPanel = new QWidget(TabSheetCONSULTA);
    SearchPanel->setObjectName("SearchPanel");
    auto* searchRow = new QHBoxLayout(SearchPanel);
    searchRow->setContentsMargins(0, 0, 0, 0);
    SearchLayout = new QFormLayout;
    searchRow->addLayout(SearchLayout, 1);
    BTNBUSCA = new QPushButton("Consultar", SearchPanel);
    BTNBUSCA->setObjectName("BTNBUSCA");
    searchRow->addWidget(BTNBUSCA, 0, Qt::AlignBottom);
    consulta->addWidget(SearchPanel);
    DBGrid1 = new ui::DBGrid(&DTS, TabSheetCONSULTA);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    consulta->addWidget(DBGrid1, 1);

    // A page taller than a laptop's screen scrolls instead of pushing the
    // window's buttons off it.
    auto* page = new QVBoxLayout(TabSheetMANUTENCAO);
    page->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* manutencao = new QVBoxLayout(content);
    auto* scroll = new ui::ScrollBox(content, TabSheetMANUTENCAO);
    // BTNINCLUSAOClick finds the scroll area by this name to return it to the top, so the two must
    // change together.
    scroll->setObjectName("ScrollBoxMANUTENCAO");
    page->addWidget(scroll);
    EditLayout = new QFormLayout;
    manutencao->addLayout(EditLayout);
    manutencao->addStretch(1);

    auto* buttons = new QHBoxLayout;
    for (auto& b : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(b.name);
        // In a Qt dialog an auto-default button is pressed by Enter, which would let Enter in an
        // edit trigger one of these.
        button->setAutoDefault(false);
        this->*b.member = button;
        buttons->addWidget(button);
    }
    root->addLayout(buttons);

    // The lambdas call the virtual handlers through this, so a descendant's override is what runs.
    // Only deleting and the two saves are wrapped in WithScreenNames.
    ConnectClick(BTNINCLUSAO, [this] { BTNINCLUSAOClick(); });
    ConnectClick(BTNALTERACAO, [this] { BTNALTERACAOClick(); });
    ConnectClick(BTNEXCLUSAO, [this] { WithScreenNames([this] { BTNEXCLUSAOClick(); }); });
    ConnectClick(BTNCANCELAR, [this] { BTNCANCELARClick(); });
    ConnectClick(BTNGRAVAR, [this] { WithScreenNames([this] { BTNGRAVARClick(); }); });
    ConnectClick(BTNGRAVARVARIOS, [this] { WithScreenNames([this] { BTNGRAVARVARIOSClick(); }); });
    ConnectClick(BTNAJUDA, [this] { BTNAJUDAClick(); });
    ConnectClick(BTNSAIR, [this] { BTNSAIRClick(); });
    ConnectClick(BTNBUSCA, [this] { BTNBUSCAClick(); });
    DBGrid1->OnDblClick = [this] { DBGrid1DblClick(); };
    DBGrid1->OnTitleClick = [this](const std::string& f) { DBGrid1TitleClick(f); };
}

ui::DBEdit* TFormBase::AddDBEdit(const std::string& label, const std::string& field) {
    auto* e = new ui::DBEdit(&DTS, field, TabSheetMANUTENCAO);
    e->setObjectName(QString::fromStdString("DBEdit" + field));
    return AddEditRow(label, e);
}

// Calls UpdateButtons at the end because the label did not exist when the constructor set the
// states; until this method runs, the label pointer stays null and UpdateButtons passes over it.
void TFormBase::AddGeneratedIdBox() {
    auto* row = new QWidget(TabSheetMANUTENCAO);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    auto* id = new ui::DBEdit(&DTS, "ID", row);
    id->setObjectName("DBEditID");
    id->setEnabled(false);
    id->setMaximumWidth(100);
    LabelCODIGO_GERADO = new QLabel("(Código gerado ao clicar no botão Gravar)", row);
    LabelCODIGO_GERADO->setObjectName("LabelCODIGO_GERADO");
    l->addWidget(id);
    l->addWidget(LabelCODIGO_GERADO, 1);
    AddEditRow("Código", row);
    UpdateButtons();
}

// Translates database names into what the user reads on this screen. A column takes the label of
// the first control bound to it, then its grid title, and an empty string when neither is found.
// Names of other tables get an empty string too, but a column that comes without a table is looked
// up here.
class TFormBase::ScreenNames : public db::Naming {
public:
    explicit ScreenNames(const TFormBase& form) : form_(form) {}
    std::string Table(std::string_view table) const override {
        return SameText(table, form_.FTableName) ? form_.windowTitle().toStdString() : std::string();
    }
    std::string Column(std::string_view table, std::string_view column) const override {
        if (!table.empty() && !SameText(table, form_.FTableName)) return {};
        for (QWidget* w : form_.findChildren<QWidget*>()) {
            const auto* link = dynamic_cast<const ui::FieldDataLink*>(w);
            if (link == nullptr || !SameText(link->DataField(), column)) continue;
            if (std::string label = ui::LabelOf(w, const_cast<TFormBase*>(&form_)); !label.empty()) return label;
        }
        for (const ui::GridColumn& c : form_.DBGrid1->Columns())
            if (SameText(c.FieldName, column)) return c.Title;
        return {};
    }

private:
    const TFormBase& form_;
};

// Catches only DatabaseError and throws it again with the screen's names. Other exceptions, such
// as the runtime errors raised to refuse a row, pass through unchanged.
void TFormBase::WithScreenNames(const std::function<void()>& action) {
    try {
        action();
    } catch (const db::DatabaseError& e) {
        throw db::Renamed(e, ScreenNames(*this));
    }
}

void TFormBase::SetFormCaption(const std::string& caption) {
    setCaption(caption);
    LabelTITULO_TOPO->setText(QString::fromStdString(caption));
}

void TFormBase::SetHelpTopic(const std::string& topic) {
    if (topic.empty()) return;
    FHelpTopic = topic;
    BTNAJUDA->setEnabled(true);
}

void TFormBase::SetHeaderImage(int index) {
    if (index >= 0) ui::WindowImages().AssignTo(ImageLOGOTOPO, index);
}

std::string TFormBase::HelpAddress() const { return FHelpTopic.empty() ? std::string() : HelpBaseAddress + FHelpTopic; }

// Calculated fields are treated like missing ones and give null. Callers test for null, which lets
// the same code serve tables without ATIVO, DATA_CADASTRO or ULTIMA_EDICAO.
db::Field* TFormBase::Column(const std::string& name) const {
    db::Field* f = QRY.FindField(name);
    return f && f->Kind == db::FieldKind::Data ? f : nullptr;
}

// The mode is set even when the query is closed; only the new row and its defaults need an open
// one. The row is left in insert state for the user to complete.
void TFormBase::StartSingleInsert() {
    FSingleInsert = true;
    FVariosRegistros = false;
    if (!QRY.Active()) return;
    QRY.Insert();
    if (auto* f = Column("ATIVO")) f->SetAsString("S");
    if (auto* f = Column("DATA_CADASTRO")) f->SetAsString(NowText());
}

void TFormBase::EnableMultiRecordMode() {
    FSingleInsert = false;
    FVariosRegistros = true;
}

// ID is exempt because BTNGRAVARClick assigns it only after validation, when it may still be
// empty. The first empty required field stops the check.
void TFormBase::CheckRequiredFields() {
    for (int i = 0; i < QRY.FieldCount(); ++i) {
        db::Field& f = QRY.Fields(i);
        if (f.Required && f.AsString().empty() && f.FieldName != "ID")
            throw std::runtime_error("o seguinte campo obrigatório está vazio: " + f.FieldName);
    }
}

// Brings the edit tab forward so that a control refused by a descendant's checks is on the visible
// page. Overrides here call this version first for that reason.
void TFormBase::ValidateRecord() {
    ClearFocusedControl();
    PageControl1->setCurrentWidget(TabSheetMANUTENCAO);
}

// Browse and editing are separate tests, so a closed dataset enables neither group. The grid and
// navigator are locked outside browse, which keeps the user from moving off a row that is still
// being edited.
void TFormBase::UpdateButtons() {
    const bool browsing = QRY.State() == db::DatasetState::Browse;
    const bool editing = QRY.IsEditing();
    const bool hasRows = !QRY.IsEmpty();
    BTNINCLUSAO->setEnabled(browsing);
    BTNALTERACAO->setEnabled(browsing && hasRows);
    BTNEXCLUSAO->setEnabled(browsing && hasRows);
    // many-records mode keeps "Cancelar" for leaving without saving
    BTNCANCELAR->setEnabled(editing || FVariosRegistros);
    BTNGRAVAR->setEnabled(editing);
    DBNavigator1->setEnabled(browsing);
    DBGrid1->setEnabled(browsing);
    if (LabelCODIGO_GERADO) LabelCODIGO_GERADO->setVisible(QRY.State() == db::DatasetState::Insert);
}

void TFormBase::DTSStateChange() { UpdateButtons(); }

void TFormBase::BTNINCLUSAOClick() {
    ClearFocusedControl();
    PageControl1->setCurrentWidget(TabSheetMANUTENCAO);
    // a new row starts at its first fields, wherever the last one was left
    if (auto* scroll = TabSheetMANUTENCAO->findChild<QScrollArea*>("ScrollBoxMANUTENCAO"))
        scroll->verticalScrollBar()->setValue(0);
    QRY.Insert();
    if (auto* f = Column("ATIVO")) f->SetAsString("S");
    if (auto* f = Column("DATA_CADASTRO")) f->SetAsString(NowText());
}

void TFormBase::BTNALTERACAOClick() {
    ClearFocusedControl();
    // Rows with an ID below 1 are reserved from the user: ID 0 is refused, ID 1 can be edited.
    // BTNEXCLUSAOClick applies the same limit.
    if (auto* id = Column("ID"); id && id->AsInteger() < 1)
        throw std::runtime_error("NÃO é permitido Alterar este Registro !");
    PageControl1->setCurrentWidget(TabSheetMANUTENCAO);
    QRY.Edit();
    if (auto* f = Column("ULTIMA_EDICAO")) f->SetAsString(NowText());
}

// Acts only in insert state and only on an empty ID, so a row that already has a number keeps it
// when the save is tried again.
void TFormBase::TakeGeneratorId() {
    db::Field* id = Column("ID");
    if (QRY.State() == db::DatasetState::Insert && id && id->AsString().empty())
        id->SetAsInteger(Dm().NextId(FTableName, 1));
}

// Validation runs before the ID is taken, so a refused row uses up no generator value. An
// exception at any step leaves the method before the modal result is set, and a single-insert
// window therefore stays open.
void TFormBase::BTNGRAVARClick() {
    ClearFocusedControl();
    ValidateRecord();
    TakeGeneratorId();
    PostAndApply(QRY);
    UpdateButtons();
    if (FSingleInsert) SetModalResult(ui::ModalResult::Ok);
}

void TFormBase::BTNGRAVARVARIOSClick() {
    if (!FVariosRegistros) return;
    ClearFocusedControl();
    SaveAllRows();
    SetModalResult(ui::ModalResult::Ok);
}

void TFormBase::SaveAllRows() {
    db::Field* id = Column("ID");
    // every row that will be written is validated like a single save, and a
    // refused row is left in edit for the user to correct
    // a prepared row the caller left unposted joins the others first, so that
    // the keys follow the list's order
    QRY.CheckBrowseMode();
    // Walks the whole list before anything is written, so a refusal on the third row means the
    // first two are not applied either. Each changed row is put in edit first, because
    // ValidateRecord may rely on that state, as CountOtherRows does. An ID of 0 or less is
    // replaced, while a row with ID 57 keeps it; unmodified rows are skipped.
    QRY.First();
    while (!QRY.Eof()) {
        if (QRY.RowStatus() != db::UpdateStatus::Unmodified) {
            QRY.Edit();
            ValidateRecord();
            if (id && id->AsInteger() <= 0) id->SetAsInteger(Dm().NextId(FTableName, 1));
            QRY.Post();
        }
        QRY.Next();
    }
    // The transaction covers only the writing, not the validation. If ApplyUpdates raises, Commit
    // is not reached.
    db::TransactionScope work(Dm().Trans);
    QRY.ApplyUpdates();
    work.Commit();
}

void TFormBase::BTNEXCLUSAOClick() {
    ClearFocusedControl();
    if (auto* id = Column("ID"); id && id->AsInteger() <= 0)
        throw std::runtime_error("NÃO é permitido Excluir este Registro !");
    ConfirmAndDelete(QRY, [this] { HoldForDelete(); });
}

void TFormBase::BTNCANCELARClick() {
    ClearFocusedControl();
    if (!ui::Confirm("Deseja mesmo Cancelar ?")) return;
    // The edit must end before Close is called, since CanClose refuses while QRY is editing.
    if (QRY.IsEditing()) QRY.Cancel();
    // a row kept after a failed save is not in the database
    if (!FVariosRegistros && QRY.UpdatesPending()) QRY.CancelUpdates();
    if (FSingleInsert || FVariosRegistros)
        Close();
    else
        PageControl1->setCurrentWidget(TabSheetMANUTENCAO);
}

void TFormBase::BTNBUSCAClick() {}

void TFormBase::BTNAJUDAClick() {
    if (FHelpTopic.empty() || HelpBaseAddress.empty()) return;
    QDesktopServices::openUrl(QUrl(QString::fromStdString(HelpAddress())));
}

void TFormBase::BTNSAIRClick() { Close(); }

void TFormBase::DBGrid1DblClick() {
    if (!QRY.IsEmpty()) PageControl1->setCurrentWidget(TabSheetMANUTENCAO);
}

// Keeps the clicked column for SortField and runs the search again, leaving the ordering to the
// search itself. Calculated fields are ignored because the database has no such column to sort by.
void TFormBase::DBGrid1TitleClick(const std::string& fieldName) {
    db::Field* f = QRY.FindField(fieldName);
    if (!f || f->IsCalculated()) return;
    FSortField = f->FieldName;
    BTNBUSCA->click();
}

void TFormBase::FormShow() {
    for (auto& b : kButtons) ui::ButtonGlyphs().AssignTo(this->*b.member, b.glyph);
    ui::ButtonGlyphs().AssignTo(BTNBUSCA, kSearchGlyph);
    BTNGRAVARVARIOS->hide();
    const int consulta = PageControl1->indexOf(TabSheetCONSULTA);
    if (FSingleInsert) {
        PageControl1->setCurrentWidget(TabSheetMANUTENCAO);
        PageControl1->tabBar()->hide();
        PageControl1->setTabVisible(consulta, false);
        for (auto* b : {BTNINCLUSAO, BTNEXCLUSAO, BTNALTERACAO, BTNGRAVARVARIOS, BTNSAIR}) b->hide();
    } else if (FVariosRegistros) {
        // the grid covers the search controls
        SearchPanel->hide();
        // A row still being inserted is added to the record count: one posted row plus one in
        // insert makes 2 and opens on the list, while a single row goes straight to the edit tab
        // with the tab bar hidden.
        const int rows = QRY.RecordCount() + (QRY.State() == db::DatasetState::Insert ? 1 : 0);
        if (rows > 1) {
            PageControl1->setCurrentWidget(TabSheetCONSULTA);
        } else {
            PageControl1->setCurrentWidget(TabSheetMANUTENCAO);
            PageControl1->tabBar()->hide();
        }
        for (auto* b : {BTNINCLUSAO, BTNEXCLUSAO, BTNALTERACAO, BTNGRAVAR, BTNSAIR}) b->hide();
        BTNGRAVARVARIOS->show();
    } else {
        PageControl1->setCurrentWidget(TabSheetCONSULTA);
    }
    UpdateButtons();
    Form::FormShow();
}

// Escape is consumed by setting the key to 0, and it leaves the form only from browse. During an
// insert or edit it does nothing, so typed data is not dropped by one key press.
void TFormBase::FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
    Form::FormKeyDown(key, modifiers);
    if (key != Qt::Key_Escape) return;
    key = 0;
    if (QRY.State() == db::DatasetState::Browse) BTNSAIR->click();
}

bool TFormBase::CanClose() {
    // an unsaved row keeps the window open, whatever asked for the close,
    // and the user is told why
    if (QRY.IsEditing()) {
        ui::ShowMessage("Existem dados não gravados: clique em Gravar ou em Cancelar antes de Sair.");
        return false;
    }
    return Form::CanClose();
}

// Searches the edit tab only and compares the column name exactly, including case; the first
// matching control wins.
QWidget* TFormBase::ControlOf(const std::string& field) const {
    for (auto* w : TabSheetMANUTENCAO->findChildren<QWidget*>()) {
        auto* link = dynamic_cast<ui::FieldDataLink*>(w);
        if (link && link->DataField() == field) return w;
    }
    return nullptr;
}

// The condition must start with WHERE, because the exclusion is appended as an AND line; one
// containing OR needs its own parentheses. Editing row 12 adds "AND ID <> 12", while an insert
// adds nothing, as the new row is not in the table yet.
int64_t TFormBase::CountOtherRows(const std::string& condition, Params params) {
    std::vector<std::string> lines = {"SELECT COUNT(*) CONTA FROM " + FTableName, condition};
    if (QRY.State() == db::DatasetState::Edit) {
        lines.push_back("AND ID <> :ID");
        params.emplace_back("ID", db::Value(int64_t(QRY.FieldByName("ID").AsInteger())));
    }
    return CountRows(Dm().QRYVALIDA, lines, params);
}

// The column name also names the parameter, giving for instance "WHERE NOME = :NOME". A null value
// equals nothing in SQL, so an empty field does not count as a duplicate.
void TFormBase::CheckUnique(const std::string& column, const std::string& message) {
    if (CountOtherRows("WHERE " + column + " = :" + column, {{column, QRY.FieldByName(column).GetValue()}}) > 0)
        throw std::runtime_error(message);
}

}  // namespace qk::registry
