/*
 * Searches, records, alters and deactivates stock movements, and keeps the balances of the items
 * concerned in step. A search refills QRY; opening or scrolling it reloads the batches, and
 * CalcFields adds item, supplier and document texts through QRYCALCULA, a shared query that holds
 * one lookup at a time. Saving and deactivating take the same path: collect the items and days
 * touched, record them for rebuilding along with the write, then recalculate after it. The window
 * also runs as a single-insert dialog for a caller that supplies the item and gets the movement's
 * date back.
 */
#include "operations/FormEstoqueMovimento.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

#include "app/Funcoes.h"
#include "operations/FiscalLinks.h"
#include "operations/FormEstoqueMovimentar.h"
#include "operations/FormParts.h"
#include "operations/OperationsCommon.h"
#include "operations/Tables.h"
#include "platform/db/TransactionScope.h"
#include "platform/ui/Browser.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBText.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RadioGroup.h"
#include "registry/StockBalance.h"
#include "registry/FormHelpers.h"
#include "registry/FormSelecionaEstoqueItem.h"
#include "registry/FormSelecionaPessoa.h"
#include "registry/Tables.h"

namespace qk::operations {

using db::FieldKind;
using db::FieldType;
using registry::RefuseAt;

namespace {

// A movement cannot be saved while one of these is null. ID_USUARIO and NUM_ITEM have no control
// on the screen, so both insert paths fill them in code; a new insert path must do the same.
constexpr const char* kRequired[] = {"DATA_CADASTRO", "ATIVO", "ID_ITEM", "ID_UNIDADE", "ES", "DATA_MOVIMENTO",
                                     "NUM_ITEM", "ID_USUARIO"};

// Handed to the base constructor to give QRY its columns: the stored ones plus six calculated
// texts that CalcFields fills. The fields must exist before this form attaches its OnChange
// handlers.
void Declare(db::Dataset& q) {
    q.AddFields(tables::ESTOQUE_MOVIMENTO);
    for (const char* c : kRequired) q.FieldByName(c).Required = true;
    // Float columns are required too, so an amount left null would stop the save. The insert paths
    // call ZeroEmptyFloatFields for that reason.
    for (db::Field* f : q.DataFields())
        if (f->DataType == FieldType::Float) f->Required = true;
    q.AddField("CALC_ITEM_CODIGO", FieldType::String, 100, false, FieldKind::Calculated);
    q.AddField("CALC_ITEM_NOME", FieldType::String, 150, false, FieldKind::Calculated);
    q.AddField("CALC_ITEM_UNIDADE", FieldType::String, 10, false, FieldKind::Calculated);
    q.AddField("CALC_FORNECEDOR", FieldType::String, 150, false, FieldKind::Calculated);
    q.AddField("CALC_NFE_CHAVE_PROPRIA", FieldType::String, 50, false, FieldKind::Calculated);
    q.AddField("CALC_DOCUMENTO", FieldType::String, 100, false, FieldKind::Calculated);
}

// The item of the movement on the screen, from its day.
registry::MovedItems MovedByRow(const db::Dataset& q) {
    // Takes the item and day from the values now in the row, typed ones included, so it has to run
    // while QRY still stands on the movement. A row without a date counts from today.
    registry::MovedItems moved;
    const qk::DateTime date = q.FieldByName("DATA_MOVIMENTO").AsDateTime();
    moved.Add(int(q.FieldByName("ID_ITEM").AsInteger()), date.IsEmpty() ? qk::DateTime::Today() : date);
    return moved;
}

}  // namespace

// Members are built in the order the class declares them, queries before data sources, so the two
// sources receive queries that already exist. Keep that order in the header.
TFormEstoqueMovimento::TFormEstoqueMovimento()
    : TFormBase("FormEstoqueMovimento", "ESTOQUE_MOVIMENTO", true, &Declare),
      QRYCALCULA(registry::Dm().CONEXAO, registry::Dm().Trans, "QRYCALCULA", "FormEstoqueMovimento"),
      QRYMOVRASTRO(registry::Dm().CONEXAO, registry::Dm().Trans, "QRYMOVRASTRO", "FormEstoqueMovimento"),
      QRYUNIDADE(registry::Dm().CONEXAO, registry::Dm().Trans, "QRYUNIDADE", "FormEstoqueMovimento"),
      DTSMOVRASTRO(&QRYMOVRASTRO),
      DTSUNIDADE(&QRYUNIDADE) {
    SetFormCaption("Movimentos do Estoque");
    SetHelpTopic("estoquemovimento");
    SetHeaderImage(16);
    PageControl1->setTabText(0, "Consultar Movimentos");
    PageControl1->setTabText(1, "Manutenção Movimento");
    QRYMOVRASTRO.AddFields(tables::ESTOQUE_MOVRASTRO);
    QRYUNIDADE.AddFields(registry::tables::UNIDADE_MEDIDA, {"ID", "SIGLA", "NOME"});
    QRY.OnCalcFields = [this](db::Dataset& ds) { CalcFields(ds); };
    // A new result is covered by AfterOpen and a move within it by AfterScroll; with one of them
    // missing, the batch tab could show the batches of another movement.
    QRY.AfterOpen = [this](db::Dataset&) { OpenBatches(); };
    QRY.AfterScroll = [this](db::Dataset&) { OpenBatches(); };
    // the total is the quantity at the unit value typed, never a 0,00 left behind
    for (const char* typed : {"QUANTIDADE", "VALOR_UNITARIO"})
        QRY.FieldByName(typed).OnChange = [this](db::Field&) {
            // Changes made outside an edit must not write to the row. While editing, quantity 4 at
            // 2,50 puts 10,00 in VALOR_TOTAL. A total typed by hand stays until the quantity or
            // the unit value changes again, which overwrites it.
            if (!QRY.IsEditing()) return;
            QRY.FieldByName("VALOR_TOTAL")
                .SetAsFloat(TotalValue(QRY.FieldByName("VALOR_UNITARIO").AsFloat(), QRY.FieldByName("QUANTIDADE").AsFloat()));
        };

    // search
    RadioGroupES = new ui::RadioGroup(" Movimentos ", {"Todos", "Somente Entradas", "Somente Saídas"}, SearchPanel);
    RadioGroupES->setObjectName("RadioGroupES");
    RadioGroupES->setColumns(3);
    // BTNBUSCAClick reads the position, not the caption: 0 adds no condition, 1 keeps entries and
    // 2 keeps exits. Reordering the options would change what the search returns.
    RadioGroupES->setItemIndex(0);
    AddSearchRow("", RadioGroupES);
    EDTPESQUISACOD = new QLineEdit;
    EDTPESQUISACOD->setObjectName("EDTPESQUISACOD");
    BTNBUSCAESTOQUEITEM = NewButton(nullptr, "BTNBUSCAESTOQUEITEM", "Buscar Item");
    AddSearchRow("Código do Item / Código de Barras", InRow(SearchPanel, {EDTPESQUISACOD, BTNBUSCAESTOQUEITEM}));
    EDTPESQUISAPESSOA = new QLineEdit;
    EDTPESQUISAPESSOA->setObjectName("EDTPESQUISAPESSOA");
    // The search filters by FIdPessoa and ignores this text, so typing here would show a supplier
    // that is not the one being filtered.
    EDTPESQUISAPESSOA->setReadOnly(true);
    BTNBUSCAFORNECEDOR = NewButton(nullptr, "BTNBUSCAFORNECEDOR", "Buscar");
    BTNLIMPAPESSOA = NewButton(nullptr, "BTNLIMPAPESSOA", "Limpar");
    AddSearchRow("Fornecedor", InRow(SearchPanel, {EDTPESQUISAPESSOA, BTNBUSCAFORNECEDOR, BTNLIMPAPESSOA}));
    DateEditINI = new ui::DateEdit;
    DateEditINI->setObjectName("DateEditINI");
    DateEditFIM = new ui::DateEdit;
    DateEditFIM->setObjectName("DateEditFIM");
    AddSearchRow("Data Movimento (inicial / final)", InRow(SearchPanel, {DateEditINI, DateEditFIM}));
    ConnectClick(BTNBUSCAESTOQUEITEM, [this] { BTNBUSCAESTOQUEITEMClick(); });
    ConnectClick(BTNBUSCAFORNECEDOR, [this] { BTNBUSCAFORNECEDORClick(); });
    ConnectClick(BTNLIMPAPESSOA, [this] { BTNLIMPAPESSOAClick(); });

    DBGrid1->AddColumn("ES", "E / S", 40);
    DBGrid1->AddColumn("DATA_MOVIMENTO", "Data Movimento", 100);
    DBGrid1->AddColumn("QUANTIDADE", "Quantidade", 90);
    DBGrid1->AddColumn("CALC_ITEM_UNIDADE", "Unidade", 60);
    DBGrid1->AddColumn("CALC_ITEM_CODIGO", "Código Item", 100);
    DBGrid1->AddColumn("CALC_ITEM_NOME", "Descrição Item do Estoque", 300);
    DBGrid1->AddColumn("CALC_DOCUMENTO", "Documento", 120);

    // edit
    auto* item = new QWidget(TabSheetMANUTENCAO);
    auto* il = new QHBoxLayout(item);
    il->setContentsMargins(0, 0, 0, 0);
    // Code and name only display calculated columns. The item is changed through PickItem, which
    // writes ID_ITEM and these texts together.
    auto* code = new ui::DBText(&DTS, "CALC_ITEM_CODIGO", item);
    code->setObjectName("DBTextCALC_ITEM_CODIGO");
    auto* name = new ui::DBText(&DTS, "CALC_ITEM_NOME", item);
    name->setObjectName("DBTextCALC_ITEM_NOME");
    BTNBUSCAESTOQUEITEM1 = NewButton(item, "BTNBUSCAESTOQUEITEM1", "Buscar Item");
    il->addWidget(code);
    il->addWidget(name, 1);
    il->addWidget(BTNBUSCAESTOQUEITEM1);
    AddEditRow("Item do Estoque", item);
    ConnectClick(BTNBUSCAESTOQUEITEM1, [this] { BTNBUSCAESTOQUEITEM1Click(); });
    DBRadioGroupES = new ui::DBRadioGroup(" Movimento ", {"Entrada", "Saída"}, {"E", "S"}, TabSheetMANUTENCAO);
    DBRadioGroupES->setObjectName("DBRadioGroupES");
    DBRadioGroupES->setColumns(2);
    // Stores the letter E or S in ES, the same letters the search conditions compare with.
    DBRadioGroupES->Bind(&DTS, "ES");
    AddEditRow("", DBRadioGroupES);
    auto* date = new ui::DBDateEdit(&DTS, "DATA_MOVIMENTO", TabSheetMANUTENCAO);
    date->setObjectName("DBDateEditDATA_MOVIMENTO");
    AddEditRow("Data Movimento", date);
    AddDBEdit("Quantidade", "QUANTIDADE");
    // The choices come from QRYUNIDADE, which FormShow opens; until then the list has nothing to
    // offer.
    AddEditRow("Unidade", NewLookup(TabSheetMANUTENCAO, &DTS, "ID_UNIDADE", &DTSUNIDADE, "SIGLA"));
    AddDBEdit("Valor Unitário R$", "VALOR_UNITARIO");
    AddDBEdit("Valor Total R$", "VALOR_TOTAL");

    auto* note = new QGroupBox(" Nota Fiscal relacionada ", TabSheetMANUTENCAO);
    auto* nl = new QFormLayout(note);
    // Adds one labelled display line bound to a column of the movement. The object name is derived
    // from the column, so a column can appear once in this group without a name clash.
    auto text = [&](const char* label, const char* field) {
        auto* t = new ui::DBText(&DTS, field, note);
        t->setObjectName(QString("DBText") + field);
        nl->addRow(QString::fromUtf8(label), t);
    };
    text("Número", "NFE_NUMERO");
    text("Modelo", "NFE_MODELO");
    text("Série", "NFE_SERIE");
    text("Chave de Acesso", "NFE_CHAVE");
    text("Data Emissão", "NFE_DATA_EMISSAO");
    text("Fornecedor", "CALC_FORNECEDOR");
    text("Natureza da Operação", "NFE_NATUREZAOPERACAO");
    text("Chave de Acesso NF-e Emitida", "CALC_NFE_CHAVE_PROPRIA");
    auto* nb = new QHBoxLayout;
    BTNCONSULTAPORTALNFE = NewButton(note, "BTNCONSULTAPORTALNFE", "Consultar NF-e no Portal");
    BTNCONSULTAMOVIMENTO = NewButton(note, "BTNCONSULTAMOVIMENTO", "Consultar Movimento");
    nb->addWidget(BTNCONSULTAPORTALNFE);
    nb->addWidget(BTNCONSULTAMOVIMENTO);
    nl->addRow(nb);
    AddEditRow("", note);
    ConnectClick(BTNCONSULTAPORTALNFE, [this] { BTNCONSULTAPORTALNFEClick(); });
    ConnectClick(BTNCONSULTAMOVIMENTO, [this] { BTNCONSULTAMOVIMENTOClick(); });

    // batches, read-only
    TabSheetLOTE = new QWidget;
    TabSheetLOTE->setObjectName("TabSheetLOTE");
    PageControl1->addTab(TabSheetLOTE, "Lote / Rastreabilidade");
    auto* ll = new QVBoxLayout(TabSheetLOTE);
    auto* head = new QFormLayout;
    for (auto [label, field] : {std::pair{"E / S", "ES"}, {"Data Movimento", "DATA_MOVIMENTO"},
                                {"Quantidade", "QUANTIDADE"}, {"Item", "CALC_ITEM_NOME"}}) {
        auto* t = new ui::DBText(&DTS, field, TabSheetLOTE);
        // The LOTE prefix keeps these names apart from the edit tab, which already has a
        // DBTextCALC_ITEM_NOME.
        t->setObjectName(QString("DBTextLOTE") + field);
        head->addRow(QString::fromUtf8(label), t);
    }
    ll->addLayout(head);
    DBGridLOTE = new ui::DBGrid(&DTSMOVRASTRO, TabSheetLOTE);
    DBGridLOTE->setObjectName("DBGridLOTE");
    DBGridLOTE->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridLOTE->AddColumn("NUMERO_LOTE", "Número Lote", 140);
    DBGridLOTE->AddColumn("QUANTIDADE_LOTE", "Quantidade", 100);
    DBGridLOTE->AddColumn("DATA_PRODUCAO", "Data Produção", 100);
    DBGridLOTE->AddColumn("DATA_VALIDADE", "Data Validade", 100);
    DBGridLOTE->AddColumn("CODIGO_AGREGACAO", "Código Agregação", 140);
    ll->addWidget(DBGridLOTE, 1);

    // The handlers set above react to later events only, so the batch query and the buttons are
    // brought into line with the present state of QRY once by hand.
    OpenBatches();
    UpdateButtons();
}

// The units are read again at each showing, so one registered in the meantime appears in the
// lookup.
void TFormEstoqueMovimento::FormShow() {
    TFormBase::FormShow();
    Reopen(QRYUNIDADE, {"SELECT ID, SIGLA, NOME", "FROM UNIDADE_MEDIDA", "ORDER BY SIGLA"});
}

// Fills the six calculated texts of one row. All of them are written on every call, empty when
// nothing was found, so no text of an earlier item survives. Each row costs several queries, which
// matters for long results.
void TFormEstoqueMovimento::CalcFields(db::Dataset& ds) {
    std::string code, name, unit, document, ownKey;
    if (!ds.FieldByName("ID_ITEM").IsNull()) {
        // The values are copied into strings before this block ends, because the query closes here
        // and is reused for the person and the document below.
        ClosesOnExit closes(QRYCALCULA);
        Reopen(QRYCALCULA,
               {"SELECT I.CODIGO_PRODUTO,I.NOME,U.SIGLA", "FROM ESTOQUE_ITEM I",
                " JOIN UNIDADE_MEDIDA U ON (U.ID = I.ID_UNIDADE)", "WHERE I.ID = :ID"},
               {{"ID", ds.FieldByName("ID_ITEM").GetValue()}});
        // No row comes back when the item is gone or its unit has no match in the inner join; the
        // three texts then stay empty. The unit shown is the item's own, not the ID_UNIDADE of the
        // movement.
        if (!QRYCALCULA.IsEmpty()) {
            code = QRYCALCULA.FieldByName("CODIGO_PRODUTO").AsString();
            name = QRYCALCULA.FieldByName("NOME").AsString();
            unit = QRYCALCULA.FieldByName("SIGLA").AsString();
        }
    }
    ds.FieldByName("CALC_ITEM_CODIGO").SetAsString(code);
    ds.FieldByName("CALC_ITEM_NOME").SetAsString(name);
    ds.FieldByName("CALC_ITEM_UNIDADE").SetAsString(unit);
    ds.FieldByName("CALC_FORNECEDOR").SetAsString(PersonLine(QRYCALCULA, ds.FieldByName("ID_PESSOA").GetValue()));
    const db::Value id = ds.FieldByName("ID").GetValue();
    // A row not yet numbered cannot be linked to a document. Otherwise an issued note wins over an
    // order: a movement linked to note 123 reads "Nota 123", and one linked only to order 45 reads
    // "Pedido 45".
    if (!id.IsNull()) {
        ClosesOnExit closes(QRYCALCULA);
        Reopen(QRYCALCULA,
               {"SELECT N.NFE_CHAVE,N.NUMERO", "FROM NOTA N", " JOIN NOTA_ITEM NI ON (NI.ID_NOTA = N.ID)",
                "WHERE NI.ID_MOVIMENTO = :IDMOVIMENTO"},
               {{"IDMOVIMENTO", id}});
        // A linked note that has no number yet is passed over, key included, and the order is
        // looked up instead.
        if (!QRYCALCULA.IsEmpty() && !QRYCALCULA.FieldByName("NUMERO").AsString().empty()) {
            ownKey = QRYCALCULA.FieldByName("NFE_CHAVE").AsString();
            document = "Nota " + QRYCALCULA.FieldByName("NUMERO").AsString();
        } else {
            Reopen(QRYCALCULA, {"SELECT PI.ID_PEDIDO ", "FROM PEDIDO_ITEM PI", "WHERE PI.ID_MOVIMENTO = :IDMOVIMENTO"},
                   {{"IDMOVIMENTO", id}});
            if (!QRYCALCULA.IsEmpty() && !QRYCALCULA.FieldByName("ID_PEDIDO").IsNull())
                document = "Pedido " + QRYCALCULA.FieldByName("ID_PEDIDO").AsString();
        }
    }
    ds.FieldByName("CALC_NFE_CHAVE_PROPRIA").SetAsString(ownKey);
    ds.FieldByName("CALC_DOCUMENTO").SetAsString(document);
}

void TFormEstoqueMovimento::OpenBatches() {
    // While a row is being typed or altered the batch list stays as it was; it is reloaded once
    // QRY is back in browse.
    if (QRY.State() != db::DatasetState::Browse) return;
    // With no movement to follow, the query is still opened, on ID 0, so that the grid has an open
    // dataset without rows.
    if (QRY.IsEmpty())
        Reopen(QRYMOVRASTRO, {"SELECT * FROM ESTOQUE_MOVRASTRO", "WHERE ID = 0"});
    else
        Reopen(QRYMOVRASTRO, {"SELECT * FROM ESTOQUE_MOVRASTRO", "WHERE ID_MOVIMENTO = :ID_MOVIMENTO"},
               {{"ID_MOVIMENTO", QRY.FieldByName("ID").GetValue()}});
}

// Prepares the insert that StockScreens::ManualMovement shows. Item and unit come from the caller,
// while the date and the direction are left for the user, and ValidateRecord refuses the save
// until they are given.
void TFormEstoqueMovimento::StartManualMovement(int idItem, int idUnidade) {
    StartSingleInsert();
    // If the insert did not start there is no new row, and the assignments below would have
    // nothing to write to.
    if (QRY.State() != db::DatasetState::Insert) return;
    QRY.FieldByName("ID_USUARIO").SetValue(CompanyId(registry::Dm()));
    QRY.FieldByName("NUM_ITEM").SetAsInteger(0);
    QRY.FieldByName("FATOR_MULTIPLICA").SetAsFloat(1);
    QRY.FieldByName("ID_ITEM").SetAsInteger(idItem);
    QRY.FieldByName("ID_UNIDADE").SetAsInteger(idUnidade);
    // The item was set by its id alone, so the texts are computed here for the user to see which
    // item is being moved.
    CalcFields(QRY);
    registry::Dm().ZeroEmptyFloatFields(QRY, true);
}

// Builds the statement piece by piece, adding each parameter beside the condition that names it;
// the two must stay in step. The company condition uses the same ID_USUARIO value that the insert
// paths store.
void TFormEstoqueMovimento::BTNBUSCAClick() {
    TFormBase::BTNBUSCAClick();
    std::vector<std::string> sql = {"SELECT M.* ",
                                    "FROM ESTOQUE_MOVIMENTO M",
                                    " JOIN ESTOQUE_ITEM I ON (I.ID = M.ID_ITEM)",
                                    " LEFT JOIN PESSOA P ON (P.ID = M.ID_PESSOA)",
                                    "WHERE M.ATIVO = 'S' ",
                                    "AND M.ID_USUARIO = :IDUSUARIO "};
    Params p = {{"IDUSUARIO", CompanyId(registry::Dm())}};
    if (RadioGroupES->ItemIndex() == 1) sql.push_back("AND M.ES = 'E' ");
    if (RadioGroupES->ItemIndex() == 2) sql.push_back("AND M.ES = 'S' ");
    registry::AddItemFilters(sql, p, "", EDTPESQUISACOD->text().toStdString());
    // PESSOA is joined with LEFT JOIN, so movements without a supplier are listed until this
    // condition is added.
    if (FIdPessoa > 0) {
        sql.push_back("AND P.ID = :IDPESSOA");
        p.push_back({"IDPESSOA", FIdPessoa});
    }
    const qk::DateTime ini = DateEditINI->Date(), fim = DateEditFIM->Date();
    // Both dates give a range that includes its ends, such as 01/03 to 31/03. An initial date
    // alone means that single day, not everything after it, and a final date alone adds no
    // condition.
    if (!ini.IsEmpty() && !fim.IsEmpty()) {
        sql.push_back("AND M.DATA_MOVIMENTO BETWEEN :DTINI AND :DTFIM");
        p.push_back({"DTINI", ini.Date()});
        p.push_back({"DTFIM", fim.Date()});
    } else if (!ini.IsEmpty()) {
        sql.push_back("AND M.DATA_MOVIMENTO = :DTINI");
        p.push_back({"DTINI", ini.Date()});
    }
    sql.push_back("");
    sql.push_back("ORDER BY M.DATA_MOVIMENTO DESC");
    Reopen(QRY, sql, p);
}

// Only fills in the code; the user still starts the search.
void TFormEstoqueMovimento::BTNBUSCAESTOQUEITEMClick() {
    registry::TFormSelecionaEstoqueItem picker(this);
    if (picker.ShowModal() != ui::ModalResult::Ok || picker.QRY.IsEmpty()) return;
    EDTPESQUISACOD->setText(QString::fromStdString(picker.QRY.FieldByName("CODIGO_PRODUTO").AsString()));
}

void TFormEstoqueMovimento::BTNBUSCAFORNECEDORClick() {
    registry::TFormSelecionaPessoa picker(this);
    if (picker.ShowModal() != ui::ModalResult::Ok || picker.QRY.IsEmpty()) return;
    auto p = [&](const char* n) { return picker.QRY.FieldByName(n).AsString(); };
    // The id is what filters and the text is what the user reads, so both are set together here
    // and cleared together in BTNLIMPAPESSOAClick.
    FIdPessoa = int(picker.QRY.FieldByName("ID").AsInteger());
    EDTPESQUISAPESSOA->setText(QString::fromStdString(Funcoes::DescribePerson(p("UF_CIDADE"), p("DOCUMENTO"), p("NOME"))));
}

void TFormEstoqueMovimento::BTNLIMPAPESSOAClick() {
    FIdPessoa = 0;
    EDTPESQUISAPESSOA->clear();
}

// QRY must be in insert or edit when this is called, since it writes straight to the row. If the
// user gives up, the row keeps the item it had.
bool TFormEstoqueMovimento::PickItem() {
    registry::TFormSelecionaEstoqueItem picker(this);
    if (picker.ShowModal() != ui::ModalResult::Ok || picker.QRY.IsEmpty()) return false;
    auto p = [&](const char* n) -> db::Field& { return picker.QRY.FieldByName(n); };
    QRY.FieldByName("ID_ITEM").SetValue(p("ID").GetValue());
    QRY.FieldByName("ID_UNIDADE").SetValue(p("ID_UNIDADE").GetValue());
    // The calculated texts are written directly so that the screen shows the new item at once,
    // without waiting for CalcFields.
    QRY.FieldByName("CALC_ITEM_CODIGO").SetAsString(p("CODIGO_PRODUTO").AsString());
    QRY.FieldByName("CALC_ITEM_NOME").SetAsString(p("NOME").AsString());
    QRY.FieldByName("CALC_ITEM_UNIDADE").SetAsString(p("SIGLA_UNIDADE").AsString());
    return true;
}

void TFormEstoqueMovimento::BTNINCLUSAOClick() {
    TFormBase::BTNINCLUSAOClick();
    // Giving up the choice does not end the insert: the row stays open without an item,
    // BTNBUSCAESTOQUEITEM1 can still supply one, and ValidateRecord refuses the save until then.
    PickItem();
    QRY.FieldByName("ID_USUARIO").SetValue(CompanyId(registry::Dm()));
    registry::Dm().ZeroEmptyFloatFields(QRY, true);
    QRY.FieldByName("NUM_ITEM").SetAsInteger(0);
    QRY.FieldByName("FATOR_MULTIPLICA").SetAsFloat(1);
    QRY.FieldByName("DATA_MOVIMENTO").SetAsDateTime(qk::DateTime::Today());
    if (QWidget* w = ControlOf("VALOR_UNITARIO")) w->setFocus();
}

void TFormEstoqueMovimento::BTNBUSCAESTOQUEITEM1Click() {
    if (!QRY.IsEditing()) return;
    PickItem();
}

// The item and the direction are also required columns, but they are checked first so that the
// user gets a specific message instead of the general one.
void TFormEstoqueMovimento::ValidateRecord() {
    TFormBase::ValidateRecord();
    if (QRY.FieldByName("ID_ITEM").IsNull()) throw std::runtime_error("Selecione o Item do Estoque!");
    if (qk::Trim(QRY.FieldByName("ES").AsString()).empty())
        RefuseAt(DBRadioGroupES, "Informe se o movimento é Entrada ou Saída !");
    CheckRequiredFields();
}

void TFormEstoqueMovimento::UpdateButtons() {
    TFormBase::UpdateButtons();
    // The direction can be chosen for a new movement but not altered on a stored one. The pointer
    // is tested because this method can run before the constructor has created the group.
    if (DBRadioGroupES) DBRadioGroupES->setEnabled(QRY.State() == db::DatasetState::Insert);
}

void TFormEstoqueMovimento::BTNGRAVARClick() {
    const bool single = SingleInsert();
    // the single-insert save closes the window, so the balance goes first
    ClearFocusedControl();
    // Validation comes before TakeGeneratorId, so a refused row does not use up a number.
    ValidateRecord();
    TakeGeneratorId();
    registry::MovedItems moved = MovedByRow(QRY);
    if (QRY.State() == db::DatasetState::Edit) {
        // an altered movement counted until now for the item and day it was stored with
        ClosesOnExit closes(QRYCALCULA);
        // The stored values are read from the table because the row on the screen already holds
        // the new ones. If a movement goes from item 5 on 10/03 to item 7 on 02/04, both pairs are
        // collected and both balances get corrected.
        Reopen(QRYCALCULA, {"SELECT ID_ITEM, DATA_MOVIMENTO", "FROM ESTOQUE_MOVIMENTO", "WHERE ID = :ID"},
               {{"ID", QRY.FieldByName("ID").GetValue()}});
        if (!QRYCALCULA.IsEmpty())
            moved.Add(int(QRYCALCULA.FieldByName("ID_ITEM").AsInteger()),
                      QRYCALCULA.FieldByName("DATA_MOVIMENTO").AsDateTime());
    }
    // The note of what to rebuild is passed into the save instead of being written afterwards, so
    // that a saved movement does not depend on the later recalculation having run.
    registry::PostAndApply(QRY, [&] { moved.RecordToRebuild(registry::Dm().Trans); });
    UpdateButtons();
    // one another station keeps rebuilding is told as a warning, the movement being saved, and the screen goes on
    moved.RecalculateBalances();
    // ManualMovement takes this result as the sign that the movement was saved.
    if (single) SetModalResult(ui::ModalResult::Ok);
}

// Removal is a deactivation: the row stays in the table with ATIVO set to N, and the search, which
// asks for S, no longer finds it.
void TFormEstoqueMovimento::BTNEXCLUSAOClick() {
    ClearFocusedControl();
    if (QRY.IsEmpty()) return;
    if (!ui::Confirm("Confirma Excluir o Movimento ?")) return;
    const registry::MovedItems moved = MovedByRow(QRY);
    QRY.Edit();
    QRY.FieldByName("ATIVO").SetAsString("N");
    QRY.FieldByName("ULTIMA_EDICAO").SetAsString(NowText());
    QRY.Post();
    try {
        // The rebuild note and the deactivation share one transaction, so neither is committed
        // without the other.
        db::TransactionScope work(registry::Dm().Trans);
        moved.RecordToRebuild(registry::Dm().Trans);
        QRY.ApplyUpdates();
        work.Commit();
    } catch (...) {
        // Drops the pending change, so the row on the screen does not remain marked as inactive
        // after a failed write, and passes the error on.
        QRY.CancelUpdates();
        throw;
    }
    // the deactivation is committed before the balance leaves it out
    moved.RecalculateBalances();
    // Runs the last search again, which makes the deactivated row leave the list.
    QRY.Close();
    QRY.Open();
    ui::ShowMessage("Movimento Excluído com Sucesso!");
}

void TFormEstoqueMovimento::BTNCONSULTAPORTALNFEClick() {
    // The key is read only from an open result with a current row; in other cases it counts as
    // empty and the user is asked to select a note.
    const std::string key = QRY.Active() && !QRY.IsEmpty() ? QRY.FieldByName("NFE_CHAVE").AsString() : "";
    if (key.empty()) throw std::runtime_error("Selecione uma Nota Fiscal!");
    ui::BrowserPort->OpenUrl(FiscalLinksPort->PortalConsultUrl(key));
}

void TFormEstoqueMovimento::BTNCONSULTAMOVIMENTOClick() {
    const std::string key = QRY.Active() && !QRY.IsEmpty() ? QRY.FieldByName("NFE_CHAVE").AsString() : "";
    if (key.empty()) throw std::runtime_error("Selecione um Movimento com Chave de Acesso do Fornecedor !");
    TFormEstoqueMovimentar entry;
    // The movement is loaded before the window is shown, and the entry window lives only for this
    // call.
    entry.ShowSingleMovement(int(QRY.FieldByName("ID").AsInteger()));
    entry.ShowModal();
}

// The date is read from the row after the dialog has closed, while the form still exists. No value
// means the user left without saving.
std::optional<qk::DateTime> StockScreens::ManualMovement(int itemId, int unitId) {
    TFormEstoqueMovimento form;
    form.StartManualMovement(itemId, unitId);
    if (form.ShowModal() != ui::ModalResult::Ok) return std::nullopt;
    return form.QRY.FieldByName("DATA_MOVIMENTO").AsDateTime();
}

}  // namespace qk::operations
