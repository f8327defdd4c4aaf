/*
 * Edits the batch rows of the engine's current note item. The form has no query of its own: it
 * works on the engine's QRYNOTA_ITEM_RASTRO, which can also hold rows of other items and inactive
 * ones, so rows are matched by ID_NOTA_ITEM and ATIVO and the rest are hidden in the grid. The
 * buttons change the query's state, and the data source events then refresh the grid and the
 * enabled controls. Gravar posts a row into that query; this form makes no call of its own to
 * apply it to the database.
 */
#include "invoicing/FormNotaItemRastro.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "invoicing/FormSelecionaLoteRastro.h"
#include "invoicing/NotaActions.h"
#include "invoicing/NotaEngine.h"
#include "invoicing/NotaRows.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"

namespace qk::invoicing {

using namespace rows;

// The engine is held by reference and the data source points at its query, so the engine must
// outlive the form.
TFormNotaItemRastro::TFormNotaItemRastro(NotaEngine& owner, QWidget* parent)
    : ui::Form(parent), DTSNOTA_ITEM_RASTRO2(&owner.QRYNOTA_ITEM_RASTRO), owner_(owner) {
    setObjectName("FormNotaItemRastro");
    setCaption("Lote / Rastreabilidade do Produto");
    auto* layout = new QVBoxLayout(this);
    DBGridRASTRO = new ui::DBGrid(&DTSNOTA_ITEM_RASTRO2, this);
    DBGridRASTRO->setObjectName("DBGridRASTRO");
    DBGridRASTRO->AddColumn("NUMERO_LOTE", "Número do LOTE", 120);
    DBGridRASTRO->AddColumn("QUANTIDADE_LOTE", "Quantidade no Lote", 100);
    DBGridRASTRO->AddColumn("DATA_PRODUCAO", "Data de PRODUÇÃO", 100);
    DBGridRASTRO->AddColumn("DATA_VALIDADE", "Data de VALIDADE", 100);
    DBGridRASTRO->AddColumn("CODIGO_AGREGACAO", "Código de Agregação", 120);
    layout->addWidget(DBGridRASTRO, 1);
    GroupBoxLOTE = new QGroupBox(" Dados do LOTE ", this);
    GroupBoxLOTE->setObjectName("GroupBoxLOTE");
    layout->addWidget(GroupBoxLOTE);
    auto* grid = new QGridLayout(GroupBoxLOTE);
    int cell = 0;
    // Puts the caption in row 0 and the control below it in row 1, then moves one column on. The
    // order of the calls is therefore the order on screen, left to right.
    auto place = [&](const char* caption, QWidget* w) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), GroupBoxLOTE), 0, cell);
        grid->addWidget(w, 1, cell++);
    };
    auto edit = [&](const char* caption, const char* field) {
        auto* e = new ui::DBEdit(&DTSNOTA_ITEM_RASTRO2, field, GroupBoxLOTE);
        e->setObjectName(QString("DBEdit") + field);
        place(caption, e);
    };
    edit("Número do LOTE", "NUMERO_LOTE");
    edit("Quantidade no LOTE", "QUANTIDADE_LOTE");
    edit("Código de Agregação", "CODIGO_AGREGACAO");
    place("Data de PRODUÇÃO", new ui::DBDateEdit(&DTSNOTA_ITEM_RASTRO2, "DATA_PRODUCAO", GroupBoxLOTE));
    place("Data de VALIDADE", new ui::DBDateEdit(&DTSNOTA_ITEM_RASTRO2, "DATA_VALIDADE", GroupBoxLOTE));
    auto* search = new QPushButton("...", GroupBoxLOTE);
    search->setObjectName("BTNBUSCAESTOQUEMOVRASTRO");
    // In a Qt dialog an auto-default button can be pressed by Enter; turning this off keeps Enter
    // in a box from opening the search.
    search->setAutoDefault(false);
    ConnectClick(search, [this] { BTNBUSCAESTOQUEMOVRASTROClick(); });
    place("Lote do Estoque", search);

    auto* buttons = new QHBoxLayout();
    layout->addLayout(buttons);
    auto add = [&](const char* name, const char* caption, void (TFormNotaItemRastro::*click)()) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        // The member pointer is captured by value because the connection outlives this
        // constructor, where click is a local parameter.
        ConnectClick(b, [this, click] { (this->*click)(); });
        buttons->addWidget(b);
    };
    add("BTNINCLUSAO_RASTRO", "Incluir", &TFormNotaItemRastro::BTNINCLUSAO_RASTROClick);
    add("BTNALTERACAO_RASTRO", "Alterar", &TFormNotaItemRastro::BTNALTERACAO_RASTROClick);
    add("BTNEXCLUSAO_RASTRO", "Excluir", &TFormNotaItemRastro::BTNEXCLUSAO_RASTROClick);
    add("BTNCANCELAR_RASTRO", "Cancelar", &TFormNotaItemRastro::BTNCANCELAR_RASTROClick);
    add("BTNGRAVAR_RASTRO", "Gravar", &TFormNotaItemRastro::BTNGRAVAR_RASTROClick);
    buttons->addStretch();
    auto* back = new QPushButton("Sair", this);
    back->setObjectName("BTNVOLTAR");
    back->setAutoDefault(false);
    ConnectClick(back, [this] { Close(); });
    buttons->addWidget(back);

    // Hooked up after the buttons exist, because StateChanged looks them up by name.
    DTSNOTA_ITEM_RASTRO2.OnStateChange = [this](ui::DataSource&) { StateChanged(); };
    DTSNOTA_ITEM_RASTRO2.OnDataChange = [this](ui::DataSource&, db::Field* f) {
        // A null field means the change is not about one column, so the hidden rows are worked out
        // again. An edit to a single field, such as NUMERO_LOTE, cannot be skipped past this test
        // and costs no grid pass.
        if (!f) ShowOwnRows();
    };
    // Skipped while a row is in edit, so the search does not move off it. With rows of items 7, 8
    // and 8, all active, and item 8 current, it stops at the second. With no match it runs to the
    // end, and the edit and delete handlers check the row's owner themselves.
    if (!owner_.QRYNOTA_ITEM_RASTRO.IsEditing()) {
        // the current row is one of this item's
        db::Query& q = owner_.QRYNOTA_ITEM_RASTRO;
        for (q.First(); !q.Eof(); q.Next())
            if (q.FieldByName("ID_NOTA_ITEM").AsInteger() == ItemRowId() && IsActive(q)) break;
    }
    // Called once directly, so the grid and buttons match the state the query was already in when
    // the form opened.
    ShowOwnRows();
    StateChanged();
}

// Finds a button by the object name given in the constructor. StateChanged uses the result without
// a null test, so the names in both places must stay the same.
QPushButton* TFormNotaItemRastro::Button(const char* name) const { return FindControl<QPushButton>(name); }

int TFormNotaItemRastro::ItemRowId() const { return owner_.QRYNOTA_ITEM.FieldByName("ID").AsInteger(); }

// Sets every grid row to shown or hidden, so one hidden earlier can come back. For item 8, a row
// (8, S) is shown while (8, N) and (7, S) are hidden. It reads by row index, which must match the
// grid's, and leaves the current row where it is.
void TFormNotaItemRastro::ShowOwnRows() {
    const db::Query& q = owner_.QRYNOTA_ITEM_RASTRO;
    if (!q.Active()) return;
    const db::Field& item = q.FieldByName("ID_NOTA_ITEM");
    const db::Field& active = q.FieldByName("ATIVO");
    for (int row = 0; row < q.RecordCount(); ++row)
        DBGridRASTRO->setRowHidden(row, q.ValueAt(row, item).AsInt64() != ItemRowId() ||
                                            Trim(q.ValueAt(row, active).AsString()) != "S");
}

// Browsing enables Incluir, plus Alterar and Excluir if the item has an active batch; editing
// enables Cancelar, Gravar and the batch box. The stock search button sits inside that box, so it
// follows the same switch.
void TFormNotaItemRastro::StateChanged() {
    const db::Query& q = owner_.QRYNOTA_ITEM_RASTRO;
    const bool editing = q.IsEditing();
    bool rows = false;
    const db::Field& item = q.FieldByName("ID_NOTA_ITEM");
    const db::Field& active = q.FieldByName("ATIVO");
    for (int row = 0; row < q.RecordCount() && !rows; ++row)
        rows = q.ValueAt(row, item).AsInt64() == ItemRowId() && Trim(q.ValueAt(row, active).AsString()) == "S";
    Button("BTNINCLUSAO_RASTRO")->setEnabled(!editing);
    Button("BTNALTERACAO_RASTRO")->setEnabled(!editing && rows);
    Button("BTNEXCLUSAO_RASTRO")->setEnabled(!editing && rows);
    Button("BTNCANCELAR_RASTRO")->setEnabled(editing);
    Button("BTNGRAVAR_RASTRO")->setEnabled(editing);
    GroupBoxLOTE->setEnabled(editing);
}

// A row in edit has to be saved or cancelled before the form may close.
bool TFormNotaItemRastro::CanClose() { return !owner_.QRYNOTA_ITEM_RASTRO.IsEditing(); }

// ID_NOTA_ITEM and ATIVO are what make the new row count as this item's; without them ShowOwnRows
// would hide it. ID_ITEM is copied from the item because the stock search reads it from the batch
// row.
void TFormNotaItemRastro::BTNINCLUSAO_RASTROClick() {
    ClearFocusedControl();
    db::Query& q = owner_.QRYNOTA_ITEM_RASTRO;
    q.Append();
    q.FieldByName("ID").SetAsInteger(0);
    q.FieldByName("ID_NOTA").SetAsInteger(0);
    q.FieldByName("ID_ITEM").SetValue(owner_.QRYNOTA_ITEM.FieldByName("ID_ITEM").GetValue());
    q.FieldByName("ID_NOTA_ITEM").SetAsInteger(ItemRowId());
    Set(q, "ATIVO", "S");
    Set(q, "DATA_CADASTRO", FormatDateTime("yyyy-mm-dd hh:nn", DateTime::Now()));
}

void TFormNotaItemRastro::BTNALTERACAO_RASTROClick() {
    ClearFocusedControl();
    db::Query& q = owner_.QRYNOTA_ITEM_RASTRO;
    // Hidden rows are still in the query and one of them can be current, so the owner is checked
    // before editing.
    if (!q.IsEmpty() && q.FieldByName("ID_NOTA_ITEM").AsInteger() == ItemRowId()) q.Edit();
}

void TFormNotaItemRastro::BTNCANCELAR_RASTROClick() {
    if (owner_.QRYNOTA_ITEM_RASTRO.IsEditing()) owner_.QRYNOTA_ITEM_RASTRO.Cancel();
}

// Each failed check throws before Post, so the row stays in edit with what was typed. A lot number
// of blanks counts as missing, and a quantity of zero or less is refused.
void TFormNotaItemRastro::BTNGRAVAR_RASTROClick() {
    ClearFocusedControl();
    db::Query& q = owner_.QRYNOTA_ITEM_RASTRO;
    if (!q.IsEditing()) return;
    if (Trim(Text(q, "NUMERO_LOTE")).empty()) throw std::runtime_error("Informe o Número do LOTE!");
    if (Amount(q, "QUANTIDADE_LOTE") <= Money()) throw std::runtime_error("Informe a Quantidade no LOTE!");
    if (q.FieldByName("DATA_PRODUCAO").IsNull()) throw std::runtime_error("Informe a Data de PRODUÇÃO!");
    if (q.FieldByName("DATA_VALIDADE").IsNull()) throw std::runtime_error("Informe a Data de VALIDADE!");
    q.Post();
}

void TFormNotaItemRastro::BTNEXCLUSAO_RASTROClick() {
    ClearFocusedControl();
    db::Query& q = owner_.QRYNOTA_ITEM_RASTRO;
    // Same owner check as for editing: a row of another item must not be removed from here.
    if (q.IsEmpty() || q.FieldByName("ID_NOTA_ITEM").AsInteger() != ItemRowId()) return;
    NotaActions::RemoveRow(q, true);
    // Refreshed directly, as a removal need not change the query's state. When the last active
    // batch goes, this is what turns Alterar and Excluir off.
    ShowOwnRows();
    StateChanged();
}

// Needs a row in edit, because the chosen batch is written straight into it. Closing the search
// without Ok, or with an empty list, leaves the row as it was.
void TFormNotaItemRastro::BTNBUSCAESTOQUEMOVRASTROClick() {
    db::Query& q = owner_.QRYNOTA_ITEM_RASTRO;
    if (!q.IsEditing()) return;
    TFormSelecionaLoteRastro batches(q.FieldByName("ID_ITEM").AsInteger(), this);
    if (batches.ShowModal() != ui::ModalResult::Ok || batches.QRY.IsEmpty()) return;
    // the batch's identity and dates; the quantity is what this note takes of it
    q.FieldByName("ID_ESTOQUE_MOVRASTRO").SetValue(batches.QRY.FieldByName("ID").GetValue());
    // Both queries use the same names for these columns, so one name serves for reading and
    // writing. QUANTIDADE_LOTE is not filled, so on a new row Gravar still refuses until it is
    // typed.
    for (const char* column : {"NUMERO_LOTE", "DATA_PRODUCAO", "DATA_VALIDADE"})
        q.FieldByName(column).SetValue(batches.QRY.FieldByName(column).GetValue());
}

}  // namespace qk::invoicing
