/*
 * Builds the order entry screen and its three dialogs: the type choice, the item editor and the
 * order search. The order and its items live in Engine's two queries; the widgets are mostly bound
 * to them through DTSPEDIDO and DTSPEDIDO_ITEM, and the click handlers check the state, call
 * Engine and then refresh what is not bound. Whether the order query is editing decides what the
 * user may do: a type choice or Alterar starts an edit, items and discounts are worked in, and
 * Gravar or Cancelar ends it. QRYBUSCA is shared by the customer line and the product lookup, so
 * neither may count on finding it open.
 */
#include "operations/FormPEDIDO.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/ExceptionHandler.h"
#include "app/Funcoes.h"
#include "operations/FormParts.h"
#include "operations/OperationsCommon.h"
#include "operations/ReportPedido.h"
#include "operations/Tables.h"
#include "platform/text/Format.h"
#include "platform/text/Validators.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBText.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RadioGroup.h"
#include "registry/StockBalance.h"
#include "registry/FormSelecionaEstoqueItem.h"
#include "registry/FormSelecionaPessoa.h"
#include "registry/InputPrompt.h"

namespace qk::operations {

using db::FieldKind;
using db::FieldType;

namespace {

// The number typed, or nothing for a text that is none.
std::optional<qk::Money> Number(const QLineEdit* e) {
    // Each caller chooses what unreadable text means: a quantity falls back to 1 when an item is
    // added and to 0 when it is stepped, a price to 0.
    qk::Money m;
    if (!qk::Money::TryParse(e->text().toStdString(), m)) return std::nullopt;
    return m;
}

}  // namespace

// Kept outside the unnamed namespace so that another grid of order items can get the same columns.
// The dataset behind the grid needs fields with these names, the calculated ones included.
void AddOrderItemColumns(ui::DBGrid& grid) {
    grid.AddColumn("CALC_ITEM_CODIGO", "Código", 90);
    grid.AddColumn("NOME_ITEM", "Descrição", 300);
    grid.AddColumn("QUANTIDADE", "Quantidade", 90);
    grid.AddColumn("CALC_ITEM_UNIDADE", "Unidade", 60);
    grid.AddColumn("VALOR_UNITARIO", "Valor Unitário", 100);
    grid.AddColumn("VALOR_TOTAL", "Valor Total", 100);
    grid.AddColumn("VALOR_DESCONTO", "Desconto", 90);
    grid.AddColumn("CALC_VALOR_LIQUIDO", "Líquido", 100);
}

// Works from the id alone, so the order screen and the search dialog can both print without
// sharing a dataset. The report lives only for the length of this call.
void PrintOrderById(int orderId) {
    TFormReportPedido1 report(registry::Dm(), orderId);
    report.PrintOrder();
}

// The radio items are filled in the order of kOrderTypes, so the chosen index is also the index of
// the type, and it is passed on as such to Engine.NewOrder. Sorting or filtering the items here
// would break that match.
TFormPedidoTipo::TFormPedidoTipo() {
    setObjectName("FormPedidoTipo");
    setCaption("Tipo de Pedido");
    auto* l = new QVBoxLayout(this);
    std::vector<std::string> items;
    for (const OrderType& t : kOrderTypes) items.emplace_back(t.text);
    RadioGroupTIPO = new ui::RadioGroup(" Tipos de Pedido ", items, this);
    RadioGroupTIPO->setObjectName("RadioGroupTIPO");
    RadioGroupTIPO->setItemIndex(0);
    l->addWidget(RadioGroupTIPO);
    l->addWidget(ChoiceButtons(*this, BTNSELECIONAR, BTNCANCELAR));
}

// Lets the choice be made from the keyboard. Setting key to 0 marks it as handled, so the focused
// control does not act on it too. The arrows stop at the ends instead of wrapping: with 3 items
// and index 2, Down gives min(2, 3) = 2, and Up from index 0 gives max(0, -1) = 0.
void TFormPedidoTipo::FormKeyDown(int& key, Qt::KeyboardModifiers) {
    const int n = RadioGroupTIPO->Count(), i = RadioGroupTIPO->ItemIndex();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        SetModalResult(ui::ModalResult::Ok);
    } else if (key == Qt::Key_Down) {
        key = 0;
        RadioGroupTIPO->setItemIndex(std::min(n - 1, i + 1));
    } else if (key == Qt::Key_Up) {
        key = 0;
        RadioGroupTIPO->setItemIndex(std::max(0, i - 1));
    }
}

// Edits the current row of the caller's dataset in place, with no copy of its own. The caller must
// put that row in edit first and keep the data source alive as long as the dialog, since only a
// reference is held.
TFormPedidoItem::TFormPedidoItem(ui::DataSource& items) : items_(items) {
    setObjectName("FormPedidoItem");
    setCaption("Item do Pedido");
    auto* l = new QFormLayout(this);
    FieldEdit(&items, l, this, "Nome / Descrição", "NOME_ITEM");
    auto* code = new ui::DBText(&items, "CALC_ITEM_CODIGO", this);
    code->setObjectName("DBTextCALC_ITEM_CODIGO");
    l->addRow("Código", code);
    // Leaving any of these five fields sets VALOR_TOTAL again, although only unit price and
    // quantity go into it. Freight, other expenses and discount are not passed to TotalValue.
    for (auto [label, field] : {std::pair{"Valor Unitário R$", "VALOR_UNITARIO"}, {"Quantidade", "QUANTIDADE"},
                                {"Frete R$", "VALOR_FRETE"}, {"Outras Despesas R$", "VALOR_OUTRO"},
                                {"Desconto R$", "VALOR_DESCONTO"}})
        FieldEdit(&items, l, this, label, field)->OnExit = [this] { RecalculateItem(); };
    // Read-only because RecalculateItem would overwrite anything typed here.
    FieldEdit(&items, l, this, "Valor Total R$", "VALOR_TOTAL")->setReadOnly(true);
    auto* unit = new ui::DBText(&items, "CALC_ITEM_UNIDADE", this);
    unit->setObjectName("DBTextCALC_ITEM_UNIDADE");
    l->addRow("Unidade", unit);
    auto* net = new ui::DBText(&items, "CALC_VALOR_LIQUIDO", this);
    net->setObjectName("DBTextCALC_VALOR_LIQUIDO");
    l->addRow("Valor Líquido R$", net);
    auto* obs = new ui::DBMemo(&items, "OBS_ITEM", this);
    obs->setObjectName("DBMemoOBS_ITEM");
    obs->setMaximumHeight(60);
    l->addRow("Observações", obs);
    BTNGRAVAR = NewButton(this, "BTNGRAVAR", "Gravar");
    BTNCANCELAR = NewButton(this, "BTNCANCELAR", "Cancelar");
    l->addRow(InRow(this, {new QWidget, BTNGRAVAR, BTNCANCELAR}));
    ConnectClick(BTNGRAVAR, [this] { BTNGRAVARClick(); });
    ConnectClick(BTNCANCELAR, [this] { BTNCANCELARClick(); });
}

void TFormPedidoItem::RecalculateItem() {
    db::Dataset* d = items_.DataSet();
    // A field can lose the focus after the row was posted or cancelled, for instance while the
    // dialog closes. Nothing may be written to the row then.
    if (!d || !d->IsEditing()) return;
    d->FieldByName("VALOR_TOTAL")
        .SetAsFloat(TotalValue(d->FieldByName("VALOR_UNITARIO").AsFloat(), d->FieldByName("QUANTIDADE").AsFloat()));
}

void TFormPedidoItem::BTNGRAVARClick() {
    // Comes before any field is read, so that the control still being typed in is left first and
    // its value counts.
    ClearFocusedControl();
    db::Dataset* d = items_.DataSet();
    // A name made only of blanks is refused as well. The throw comes before Post, so the row stays
    // in edit and the dialog has no result yet: the user can correct the name and save again.
    if (qk::Trim(d->FieldByName("NOME_ITEM").AsString()).empty())
        throw std::runtime_error("Informe o Nome/Descrição do Item");
    // Repeated here so that the posted total agrees with the posted price and quantity even if no
    // field exit has run since the last change.
    RecalculateItem();
    d->Post();
    SetModalResult(ui::ModalResult::Ok);
}

void TFormPedidoItem::BTNCANCELARClick() {
    if (!ui::Confirm("Deseja mesmo Cancelar ?")) return;
    // The row is put back before the dialog ends, so the caller finds it no longer in edit and has
    // nothing left to cancel.
    if (items_.DataSet()->IsEditing()) items_.DataSet()->Cancel();
    SetModalResult(ui::ModalResult::Cancel);
}

TFormSelecionaPedido::TFormSelecionaPedido(QWidget* parent) : TFormBaseSeleciona("FormSelecionaPedido", parent) {
    setCaption("Selecionar Pedido");
    SetHeaderText("Selecionar Pedido");
    QRY.AddFields(tables::PEDIDO, {"ID", "DATA_CADASTRO", "DATA_EMISSAO", "ES", "TIPO_PEDIDO", "SITUACAO",
                                   "VALOR_TOTAL_PEDIDO", "OBS_PEDIDO"});
    // These names are the column aliases of the SELECT in BTNBUSCAClick. A column added or renamed
    // there has to be changed here too.
    for (const char* f : {"NOME_CLIENTE", "DOCUMENTO", "UF_CIDADE", "CONTATO_FONE1", "CONTATO_FONE2", "CONTATO_EMAIL1",
                          "CONTATO_EMAIL2", "NOME_CIDADE"})
        QRY.AddField(f, FieldType::String, 200);
    QRY.AddField("CALC_DATACADASTRO_BR", FieldType::String, 20, false, FieldKind::Calculated);
    QRY.AddField("CALC_CLIENTE_DADOS", FieldType::String, 250, false, FieldKind::Calculated);
    QRY.AddField("CALC_PEDIDO_TIPO", FieldType::String, 20, false, FieldKind::Calculated);
    registry::Dm().SetMoneyFormats(QRY);
    QRY.OnCalcFields = [](db::Dataset& ds) {
        // The first ten characters hold the date and those from position 11 the time. "2024-03-15
        // 14:30:00" gives the number 20240315 for IntDateToText and "14:30" for the time. The size
        // test matters: substr(11) on a text of only ten characters would throw, so a date without
        // a time gets no time part.
        const std::string cadastro = ds.FieldByName("DATA_CADASTRO").AsString();
        ds.FieldByName("CALC_DATACADASTRO_BR")
            .SetAsString(cadastro.empty() ? ""
                                          : Funcoes::IntDateToText(std::atoi(Funcoes::OnlyDigits(cadastro.substr(0, 10)).c_str())) +
                                                " " + (cadastro.size() > 11 ? cadastro.substr(11, 5) : ""));
        ds.FieldByName("CALC_CLIENTE_DADOS")
            .SetAsString(ds.FieldByName("UF_CIDADE").AsString() + " " +
                         Funcoes::FormatDocument(ds.FieldByName("DOCUMENTO").AsString()) + " " +
                         ds.FieldByName("NOME_CLIENTE").AsString());
        // Trimmed because a fixed-width column may come padded with blanks, and "P " would then
        // match neither code. Any other code is shown as it is, after "Tipo: ".
        const std::string tipo = qk::Trim(ds.FieldByName("TIPO_PEDIDO").AsString());
        ds.FieldByName("CALC_PEDIDO_TIPO")
            .SetAsString(tipo == "P" ? "Pedido" : tipo == "D" ? "Devolução" : "Tipo: " + tipo);
    };
    GroupBox1->setTitle(" Consultar Pedido ");
    SpinEditNUMINI = new QSpinBox(GroupBox1);
    SpinEditNUMINI->setObjectName("SpinEditNUMINI");
    // Zero stands for "not filled in" in the search, so the range has to include it.
    SpinEditNUMINI->setRange(0, 999999999);
    SpinEditNUMFIM = new QSpinBox(GroupBox1);
    SpinEditNUMFIM->setObjectName("SpinEditNUMFIM");
    SpinEditNUMFIM->setRange(0, 999999999);
    SearchLayout->addRow("Número (inicial / final)", InRow(GroupBox1, {SpinEditNUMINI, SpinEditNUMFIM}));
    DateEditINI = new ui::DateEdit(GroupBox1);
    DateEditINI->setObjectName("DateEditINI");
    DateEditFIM = new ui::DateEdit(GroupBox1);
    DateEditFIM->setObjectName("DateEditFIM");
    SearchLayout->addRow("Data Emissão (inicial / final)", InRow(GroupBox1, {DateEditINI, DateEditFIM}));
    DBGrid1->AddColumn("ID", "Número", 70);
    DBGrid1->AddColumn("CALC_DATACADASTRO_BR", "Cadastro", 120);
    DBGrid1->AddColumn("CALC_PEDIDO_TIPO", "Tipo", 80);
    DBGrid1->AddColumn("ES", "E/S", 40);
    DBGrid1->AddColumn("VALOR_TOTAL_PEDIDO", "Valor R$", 90);
    DBGrid1->AddColumn("CALC_CLIENTE_DADOS", "Cliente", 300);
    BTNIMPRIMIR = NewButton(this, "BTNIMPRIMIR", "Imprimir");
    BelowGrid->addWidget(BTNIMPRIMIR);
    ConnectClick(BTNIMPRIMIR, [this] { BTNIMPRIMIRClick(); });
    BTNWHATSAPP1 = NewButton(this, "BTNWHATSAPP1", "WhatsApp Telefone 1");
    BTNWHATSAPP2 = NewButton(this, "BTNWHATSAPP2", "WhatsApp Telefone 2");
    BelowGrid->addWidget(BTNWHATSAPP1);
    BelowGrid->addWidget(BTNWHATSAPP2);
    // Each lambda copies the column pointer under its own name, because a structured binding
    // cannot be captured directly before C++20. The pointer is to a string literal and stays
    // valid. The phone is read at the click, so it belongs to the row selected at that moment.
    for (auto [button, column] : {std::pair{BTNWHATSAPP1, "CONTATO_FONE1"}, std::pair{BTNWHATSAPP2, "CONTATO_FONE2"}})
        ConnectClick(button, [this, column = column] {
            if (!QRY.Active() || QRY.IsEmpty()) throw std::runtime_error("Nenhum registro encontrado!");
            registry::OpenWhatsApp(QRY.FieldByName(column).AsString());
        });
}

// Builds the query from the filters that are filled in. WHERE 0 = 0 is true for all rows, so each
// condition can be appended with a leading AND whether or not another came before it. The values
// travel as parameters and are never pasted into the text.
void TFormSelecionaPedido::BTNBUSCAClick() {
    TFormBaseSeleciona::BTNBUSCAClick();
    std::vector<std::string> sql = {
        "SELECT P.ID, P.DATA_CADASTRO, P.DATA_EMISSAO, P.ES, P.TIPO_PEDIDO, P.SITUACAO, P.VALOR_TOTAL_PEDIDO, "
        "P.OBS_PEDIDO, ",
        " CLI.NOME NOME_CLIENTE, CLI.DOCUMENTO, CLI.UF_CIDADE, "
        "CLI.CONTATO_FONE1,CLI.CONTATO_FONE2,CLI.CONTATO_EMAIL1,CLI.CONTATO_EMAIL2,",
        " CID.NOME NOME_CIDADE",
        "FROM PEDIDO P",
        " LEFT JOIN PESSOA CLI ON (CLI.ID = P.ID_CLIENTE)",
        " LEFT JOIN CIDADE CID ON (CID.ID = CLI.ID_CIDADE)",
        "WHERE 0 = 0",
        ""};
    Params p;
    const int ini = SpinEditNUMINI->value(), fim = SpinEditNUMFIM->value();
    // Initial 100 with final 0 or 100 looks for order 100 alone; 100 and 200 give the range with
    // both ends included. With the initial number at 0 no condition on the number is added,
    // whatever the final one is.
    if (ini > 0 && (fim == 0 || fim == ini)) {
        sql.push_back("AND (P.ID = :ID)");
        p.push_back({"ID", ini});
    } else if (ini > 0 && fim > 0) {
        sql.push_back("AND (P.ID BETWEEN :IDINI AND :IDFIM)");
        p.push_back({"IDINI", ini});
        p.push_back({"IDFIM", fim});
    }
    const qk::DateTime dini = DateEditINI->Date(), dfim = DateEditFIM->Date();
    // The dates follow the same pattern as the numbers: an initial date alone, or the same day
    // twice, means that one day. Date() drops any time of day, so two values of the same day
    // compare as equal.
    if (!dini.IsEmpty() && (dfim.IsEmpty() || dfim.Date() == dini.Date())) {
        sql.push_back("AND (P.DATA_EMISSAO = :DTINI)");
        p.push_back({"DTINI", dini.Date()});
    } else if (!dini.IsEmpty()) {
        sql.push_back("AND (P.DATA_EMISSAO BETWEEN :DTINI AND :DTFIM)");
        p.push_back({"DTINI", dini.Date()});
        p.push_back({"DTFIM", dfim.Date()});
    }
    sql.push_back("ORDER BY P.ID DESC");
    Reopen(QRY, sql, p);
}

void TFormSelecionaPedido::BTNIMPRIMIRClick() {
    // The list is not open before the first search and may be empty after one. Both cases have to
    // stop here, as there is no row to take the ID from.
    if (!QRY.Active() || QRY.IsEmpty()) throw std::runtime_error("Selecione um Registro na Lista!");
    PrintOrderById(int(QRY.FieldByName("ID").AsInteger()));
}

// Engine has to be declared before the data sources that point at its queries, and QRYVENDEDOR
// before DTSVENDEDOR, because members are initialised in the order of their declaration, not of
// this list.
TFormPEDIDO::TFormPEDIDO()
    : Engine(registry::Dm()),
      DTSPEDIDO(&Engine.QRYPEDIDO),
      DTSPEDIDO_ITEM(&Engine.QRYPEDIDO_ITEM),
      QRYVENDEDOR(registry::Dm().CONEXAO, registry::Dm().Trans, "QRYVENDEDOR", "FormPEDIDO"),
      QRYBUSCA(registry::Dm().CONEXAO, registry::Dm().Trans, "QRYBUSCA", "FormPEDIDO"),
      DTSVENDEDOR(&QRYVENDEDOR) {
    setObjectName("FormPEDIDO");
    setCaption("Emissão de Pedidos/Orçamentos/Pré-venda");
    // The discount handlers ask through this function object and not through the prompt directly,
    // so the answer can be supplied without a window.
    AskValue = &registry::QtInputQuery;
    // Engine knows nothing of the stock form and reaches it only through this hook. Each call
    // makes its own balance object, which is never shown and is gone when the call ends.
    Engine.RecalculateBalance = [](int year, int month, int item) {
        registry::TFormEstoqueSaldo balance;
        balance.RecalculateItemBalance(year, month, item);
    };
    OpenSellers(QRYVENDEDOR);
    // From here on a state change can call UpdateButtons while the widgets below are not yet made;
    // its first line takes care of that.
    DTSPEDIDO.OnStateChange = [this](ui::DataSource&) { UpdateButtons(); };
    DTSPEDIDO_ITEM.OnStateChange = [this](ui::DataSource&) { UpdateButtons(); };

    auto* root = new QVBoxLayout(this);
    auto* head = new QFormLayout;
    auto* number = new ui::DBText(&DTSPEDIDO, "ID", this);
    number->setObjectName("DBTextID");
    auto* created = new ui::DBText(&DTSPEDIDO, "DATA_CADASTRO", this);
    created->setObjectName("DBTextDATA_CADASTRO");
    head->addRow("Pedido Número", InRow(this, {number, created}));
    EditCLIENTE = new QLineEdit;
    EditCLIENTE->setObjectName("EditCLIENTE");
    EditCLIENTE->setReadOnly(true);
    BTNBUSCAPESSOA = NewButton(nullptr, "BTNBUSCAPESSOA", "Buscar");
    head->addRow("Cliente / Fornecedor", InRow(this, {EditCLIENTE, BTNBUSCAPESSOA}));
    root->addLayout(head);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    auto* items = new QWidget;
    auto* il = new QVBoxLayout(items);
    EDITCODIGO_PRODUTO = new QLineEdit;
    EDITCODIGO_PRODUTO->setObjectName("EDITCODIGO_PRODUTO");
    BTNBUSCAITEM = NewButton(nullptr, "BTNBUSCAITEM", "Buscar Item");
    EditQUANTIDADE = new QLineEdit;
    EditQUANTIDADE->setObjectName("EditQUANTIDADE");
    EditQUANTIDADE->setMaximumWidth(90);
    EditVALORUNITARIO = new QLineEdit;
    EditVALORUNITARIO->setObjectName("EditVALORUNITARIO");
    EditVALORUNITARIO->setMaximumWidth(100);
    BTNINCLUSAOITEM = NewButton(nullptr, "BTNINCLUSAOITEM", "Incluir Item");
    il->addWidget(InRow(items, {EDITCODIGO_PRODUTO, BTNBUSCAITEM, new QLabel("Qtde"), EditQUANTIDADE,
                                new QLabel("Valor R$"), EditVALORUNITARIO, BTNINCLUSAOITEM}));
    LabelNOMEITEM = new QLabel(items);
    LabelNOMEITEM->setObjectName("LabelNOMEITEM");
    il->addWidget(LabelNOMEITEM);
    DBGridITENS = new ui::DBGrid(&DTSPEDIDO_ITEM, items);
    DBGridITENS->setObjectName("DBGridITENS");
    // Cells are not typed in directly. An item is changed through TFormPedidoItem, which checks
    // the name and sets the total again before it posts.
    DBGridITENS->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AddOrderItemColumns(*DBGridITENS);
    // removed items stay listed in red until the order is saved
    DBGridITENS->RowTextColor = [this](int row) {
        // ValueAt reads the row being painted, which is usually not the current one; FieldByName
        // only tells which column to look at. An invalid QColor is returned for a row that has no
        // colour of its own.
        const db::Dataset& d = Engine.QRYPEDIDO_ITEM;
        return qk::Trim(d.ValueAt(row, d.FieldByName("ATIVO")).AsString()) == "N" ? QColor(Qt::red) : QColor();
    };
    il->addWidget(DBGridITENS, 1);
    BTNALTERACAOITEM = NewButton(nullptr, "BTNALTERACAOITEM", "Alterar Item");
    BTNEXCLUSAOITEM = NewButton(nullptr, "BTNEXCLUSAOITEM", "Excluir Item");
    BTNDESCONTOVALOR = NewButton(nullptr, "BTNDESCONTOVALOR", "Desconto R$");
    BTNDESCONTOPERC = NewButton(nullptr, "BTNDESCONTOPERC", "Desconto %");
    il->addWidget(InRow(items, {new QWidget, BTNALTERACAOITEM, BTNEXCLUSAOITEM, BTNDESCONTOVALOR, BTNDESCONTOPERC}));
    auto* totals = new QWidget(items);
    auto* tl = new QHBoxLayout(totals);
    tl->setContentsMargins(0, 0, 0, 0);
    for (auto [label, field] : {std::pair{"Produtos R$", "VALOR_TOTAL_ITENS"}, {"Desconto R$", "VALOR_TOTAL_DESCONTO"},
                                {"Frete R$", "VALOR_TOTAL_FRETE"}, {"Outros R$", "VALOR_TOTAL_OUTRO"},
                                {"Total Pedido R$", "VALOR_TOTAL_PEDIDO"}}) {
        tl->addWidget(new QLabel(QString::fromUtf8(label), totals));
        auto* t = new ui::DBText(&DTSPEDIDO, field, totals);
        t->setObjectName(QString("DBText") + field);
        tl->addWidget(t, 1);
    }
    il->addWidget(totals);
    PageControl1->addTab(items, "Itens");

    auto* more = new QWidget;
    auto* ml = new QFormLayout(more);
    auto* seller = NewLookup(more, &DTSPEDIDO, "ID_VENDEDOR", &DTSVENDEDOR, "NOME");
    BTNLIMPAVENDEDOR = NewButton(nullptr, "BTNLIMPAVENDEDOR", "Limpar");
    ml->addRow("Vendedor", InRow(more, {seller, BTNLIMPAVENDEDOR}));
    auto* date = new ui::DBDateEdit(&DTSPEDIDO, "DATA_EMISSAO", more);
    date->setObjectName("DBDateEditDATA_EMISSAO");
    ml->addRow("Data Emissão", date);
    FieldEdit(&DTSPEDIDO, ml, more, "Hora", "HORA_EMISSAO");
    auto* obs = new ui::DBMemo(&DTSPEDIDO, "OBS_PEDIDO", more);
    obs->setObjectName("DBMemoOBS_PEDIDO");
    ml->addRow("Observações", obs);
    PageControl1->addTab(more, "Complemento");
    root->addWidget(PageControl1, 1);

    // The bar stores each new button in the member whose address it gets. Excluir has no handler,
    // and UpdateButtons keeps it disabled in every state.
    root->addWidget(ButtonBar(*this, {{&BTNCONSULTA, "BTNCONSULTA", "Consultar Pedidos", [this] { BTNCONSULTAClick(); }},
                                      {&BTNINCLUSAO, "BTNINCLUSAO", "Incluir Pedido", [this] { BTNINCLUSAOClick(); }},
                                      {&BTNALTERACAO, "BTNALTERACAO", "Alterar", [this] { BTNALTERACAOClick(); }},
                                      {&BTNEXCLUSAO, "BTNEXCLUSAO", "Excluir", nullptr},
                                      {&BTNCANCELAR, "BTNCANCELAR", "Cancelar", [this] { BTNCANCELARClick(); }},
                                      {&BTNGRAVAR, "BTNGRAVAR", "Gravar", [this] { BTNGRAVARClick(); }},
                                      {&BTNIMPRIMIR, "BTNIMPRIMIR", "Imprimir", [this] { BTNIMPRIMIRClick(); }},
                                      {&BTNSAIR, "BTNSAIR", "Sair", [this] { Close(); }}}));

    ConnectClick(BTNBUSCAPESSOA, [this] { BTNBUSCAPESSOAClick(); });
    ConnectClick(BTNBUSCAITEM, [this] { BTNBUSCAITEMClick(); });
    ConnectClick(BTNLIMPAVENDEDOR, [this] { BTNLIMPAVENDEDORClick(); });
    ConnectClick(BTNINCLUSAOITEM, [this] { BTNINCLUSAOITEMClick(); });
    ConnectClick(BTNALTERACAOITEM, [this] { BTNALTERACAOITEMClick(); });
    ConnectClick(BTNEXCLUSAOITEM, [this] { BTNEXCLUSAOITEMClick(); });
    ConnectClick(BTNDESCONTOVALOR, [this] { BTNDESCONTOVALORClick(); });
    ConnectClick(BTNDESCONTOPERC, [this] { BTNDESCONTOPERCClick(); });
    // editingFinished comes on Enter and on loss of focus. The lookup can throw, and an exception
    // must not escape from a slot into the Qt event loop, hence the guard.
    connect(EDITCODIGO_PRODUTO, &QLineEdit::editingFinished, this, [this] { ui::Guarded([this] { EDITCODIGO_PRODUTOExit(); }); });
    // Has to come last: LoadOrder fills EditCLIENTE and sets the buttons, so all of them must
    // exist by now.
    LoadOrder(0);
}

// The state of the order row stands for the whole order. An item row in edit does not count by
// itself.
bool TFormPEDIDO::Editing() const { return Engine.QRYPEDIDO.IsEditing(); }

void TFormPEDIDO::LoadOrder(int id) {
    Engine.LoadOrder(id);
    ShowCustomer();
    UpdateButtons();
}

// EditCLIENTE is a plain edit and does not follow the dataset. Whatever may change ID_CLIENTE, be
// it loading, a new order, cancelling, saving or picking a person, has to call this afterwards.
// With no order open, a null id is passed to PersonLine.
void TFormPEDIDO::ShowCustomer() {
    const db::Query& o = Engine.QRYPEDIDO;
    const db::Value id = o.Active() && !o.IsEmpty() ? o.FieldByName("ID_CLIENTE").GetValue() : db::Value();
    EditCLIENTE->setText(QString::fromStdString(PersonLine(QRYBUSCA, id)));
}

void TFormPEDIDO::UpdateButtons() {
    // BTNSAIR is the last button the constructor lists, after the item buttons, so while it is
    // null the others may be missing too.
    if (!BTNSAIR) return;
    const db::Query& o = Engine.QRYPEDIDO;
    // Browse and edit exclude each other: searching and including need Browse, altering and
    // printing also need an order loaded, and the rest needs an edit. A query that is not open is
    // in neither state and leaves all of these disabled.
    const bool browsing = o.State() == db::DatasetState::Browse;
    const bool loaded = browsing && !o.IsEmpty();
    const bool editing = o.IsEditing();
    const bool items = Engine.QRYPEDIDO_ITEM.Active() && !Engine.QRYPEDIDO_ITEM.IsEmpty();
    BTNCONSULTA->setEnabled(browsing);
    BTNINCLUSAO->setEnabled(browsing);
    BTNALTERACAO->setEnabled(loaded);
    BTNIMPRIMIR->setEnabled(loaded);
    BTNCANCELAR->setEnabled(editing);
    BTNGRAVAR->setEnabled(editing);
    BTNDESCONTOVALOR->setEnabled(editing);
    BTNDESCONTOPERC->setEnabled(editing);
    BTNINCLUSAOITEM->setEnabled(editing);
    BTNEXCLUSAOITEM->setEnabled(editing && items);
    BTNALTERACAOITEM->setEnabled(editing && items);
    BTNEXCLUSAO->setEnabled(false);
}

// The window stays open until the edit is ended with Gravar or Cancelar.
bool TFormPEDIDO::CanClose() { return !Editing(); }

void TFormPEDIDO::BTNINCLUSAOClick() {
    TFormPedidoTipo dialog;
    // An index below 0 means no type is selected; it must not reach NewOrder, which takes it as a
    // position in the list of types.
    if (!RunTypeDialog(dialog) || dialog.RadioGroupTIPO->ItemIndex() < 0) return;
    Engine.NewOrder(dialog.RadioGroupTIPO->ItemIndex());
    ShowCustomer();
    UpdateButtons();
    EDITCODIGO_PRODUTO->setFocus();
}

void TFormPEDIDO::BTNALTERACAOClick() {
    Engine.EditOrder();
    UpdateButtons();
}

void TFormPEDIDO::BTNCANCELARClick() {
    if (!ui::Confirm("Deseja mesmo Cancelar ?")) return;
    Engine.Cancel();
    ShowCustomer();
    UpdateButtons();
}

void TFormPEDIDO::BTNGRAVARClick() {
    ClearFocusedControl();
    // An order without a customer is allowed, but only after the user confirms. Otherwise Abort
    // ends the click before Save, and the order stays in edit with all that was typed.
    if (Engine.QRYPEDIDO.FieldByName("ID_CLIENTE").IsNull() &&
        !Funcoes::ConfirmContinue("Pedido sem Destinatário (Cliente/Fornecedor) selecionado!"))
        app::Abort();
    // The print below uses the id that Save returns, not the number on the screen.
    const int id = Engine.Save();
    ShowCustomer();
    UpdateButtons();
    // the order is saved: a print that fails is told and leaves it so
    PrintOrderById(id);
}

void TFormPEDIDO::BTNIMPRIMIRClick() {
    const db::Query& o = Engine.QRYPEDIDO;
    if (o.IsEmpty()) return;
    PrintOrderById(int(o.FieldByName("ID").AsInteger()));
}

void TFormPEDIDO::BTNCONSULTAClick() {
    TFormSelecionaPedido picker(this);
    // An accepted dialog can still have an empty list, so both are tested before the ID is read.
    if (picker.ShowModal() != ui::ModalResult::Ok || picker.QRY.IsEmpty()) return;
    LoadOrder(int(picker.QRY.FieldByName("ID").AsInteger()));
}

void TFormPEDIDO::BTNBUSCAPESSOAClick() {
    if (!Editing()) return;
    registry::TFormSelecionaPessoa picker(this);
    if (picker.ShowModal() != ui::ModalResult::Ok || picker.QRY.IsEmpty()) return;
    // The value is handed over as it is, without a detour through text. The order row must be in
    // edit for this, which the first line of the method ensures.
    Engine.QRYPEDIDO.FieldByName("ID_CLIENTE").SetValue(picker.QRY.FieldByName("ID").GetValue());
    ShowCustomer();
}

void TFormPEDIDO::BTNLIMPAVENDEDORClick() {
    // Clear makes the field null, which says "no seller"; a zero would be the id of a seller.
    if (Editing()) Engine.QRYPEDIDO.FieldByName("ID_VENDEDOR").Clear();
}

// Only fills the entry fields; no item is added yet. As the focus ends on the code, leaving it
// during an edit runs EDITCODIGO_PRODUTOExit, which reads name and price again for that code.
void TFormPEDIDO::BTNBUSCAITEMClick() {
    registry::TFormSelecionaEstoqueItem picker(this);
    if (picker.ShowModal() != ui::ModalResult::Ok || picker.QRY.IsEmpty()) return;
    EDITCODIGO_PRODUTO->setText(QString::fromStdString(picker.QRY.FieldByName("CODIGO_PRODUTO").AsString()));
    LabelNOMEITEM->setText(QString::fromStdString(picker.QRY.FieldByName("NOME").AsString()));
    EditVALORUNITARIO->setText(
        QString::fromStdString(qk::FormatFloat("0.00", picker.QRY.FieldByName("VALOR_UNITARIO_VENDA").AsFloat())));
    EDITCODIGO_PRODUTO->setFocus();
}

void TFormPEDIDO::EDITCODIGO_PRODUTOExit() {
    const std::string code = EDITCODIGO_PRODUTO->text().toStdString();
    if (!Editing() || code.empty()) return;
    LabelNOMEITEM->clear();
    // Closes the shared query on every way out, also when the lookup throws.
    ClosesOnExit closes(QRYBUSCA);
    Orders::FindProduct(QRYBUSCA, registry::ItemCode(code));
    // A code that is not found leaves the name blank and the price at 0.00. The price is set each
    // time the code field is left, so a price typed before that is replaced.
    double price = 0;
    if (!QRYBUSCA.IsEmpty()) {
        LabelNOMEITEM->setText(QString::fromStdString(QRYBUSCA.FieldByName("NOME").AsString()));
        price = QRYBUSCA.FieldByName("VALOR_UNITARIO_VENDA").AsFloat();
    }
    EditVALORUNITARIO->setText(QString::fromStdString(qk::FormatFloat("0.00", price)));
}

void TFormPEDIDO::BTNINCLUSAOITEMClick() {
    const std::string code = EDITCODIGO_PRODUTO->text().toStdString();
    if (!Editing() || code.empty()) return;
    // A blank or unreadable quantity counts as 1, so a code alone is enough to add one unit.
    const qk::Money quantity = Number(EditQUANTIDADE).value_or(qk::Money::FromInt(1));
    // No price and a price of zero are different things for AddItem: a blank field passes an empty
    // optional, while text that is no number passes 0.
    std::optional<qk::Money> price;
    if (!EditVALORUNITARIO->text().trimmed().isEmpty()) price = Number(EditVALORUNITARIO).value_or(qk::Money());
    Engine.AddItem(code, quantity, price);
    // Reached only when AddItem did not throw, so a refused item keeps what was typed. The emptied
    // code also turns the next exit from that field into a no-op.
    EDITCODIGO_PRODUTO->clear();
    LabelNOMEITEM->clear();
    EditQUANTIDADE->clear();
    EditVALORUNITARIO->clear();
    UpdateButtons();
    EDITCODIGO_PRODUTO->setFocus();
}

// Blank counts as 0 here, while adding an item takes it as 1. Up from blank gives 1.00; Down from
// 3 gives 2.00; Down from 2 reaches 1 and blanks the field, which still means one unit. Stepping
// down therefore never leaves zero or a negative number.
void TFormPEDIDO::StepQuantity(int delta) {
    const qk::Money q = Number(EditQUANTIDADE).value_or(qk::Money()) + qk::Money::FromInt(delta);
    const bool empty = delta < 0 && q <= qk::Money::FromInt(1);
    EditQUANTIDADE->setText(empty ? QString() : QString::fromStdString(qk::FormatFloat("0.00", q)));
}

void TFormPEDIDO::FormKeyDown(int& key, Qt::KeyboardModifiers) {
    // Enter in the price field adds the item, which ends the usual path from code to price to list
    // without the mouse.
    if (focusWidget() == EditVALORUNITARIO && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        key = 0;
        ui::Guarded([this] { BTNINCLUSAOITEMClick(); });
        return;
    }
    if (focusWidget() != EDITCODIGO_PRODUTO) return;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            key = 0;
            // When the price can be typed, Enter looks the product up and moves on to the price;
            // when that field is disabled, the item is added at once.
            if (EditVALORUNITARIO->isEnabled()) {
                ui::Guarded([this] { EDITCODIGO_PRODUTOExit(); });
                EditVALORUNITARIO->setFocus();
            } else {
                ui::Guarded([this] { BTNINCLUSAOITEMClick(); });
            }
            break;
        // These keys step the quantity and are consumed, so +, = and - cannot be typed into a
        // code. The equals key is there because plus shares it on many keyboards and comes without
        // Shift as Key_Equal.
        case Qt::Key_Up:
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            key = 0;
            StepQuantity(1);
            break;
        case Qt::Key_Down:
        case Qt::Key_Minus:
            key = 0;
            StepQuantity(-1);
            break;
        default:
            break;
    }
}

void TFormPEDIDO::BTNALTERACAOITEMClick() {
    db::Query& items = Engine.QRYPEDIDO_ITEM;
    if (!Editing() || items.IsEmpty()) return;
    // The row has to be in edit before the dialog opens, as the dialog does not start an edit
    // itself. The time stamp set next belongs to the same edit and is dropped with it on cancel.
    items.Edit();
    items.FieldByName("ULTIMA_EDICAO").SetAsString(NowText());
    TFormPedidoItem dialog(DTSPEDIDO_ITEM);
    // Covers a dialog closed in a way other than its Cancelar button, which has already cancelled
    // the row. Without it the item would remain in edit behind the closed dialog.
    if (!RunItemDialog(dialog) && items.IsEditing()) items.Cancel();
    Engine.RecalculateTotals();
    UpdateButtons();
}

void TFormPEDIDO::BTNEXCLUSAOITEMClick() {
    if (!Editing() || Engine.QRYPEDIDO_ITEM.IsEmpty()) return;
    if (!ui::Confirm("Deseja mesmo Excluir o Item ?")) return;
    Engine.RemoveItem();
    // The removed item stays in the list and only changes colour, so the grid is told to repaint.
    DBGridITENS->viewport()->update();
    UpdateButtons();
}

void TFormPEDIDO::BTNDESCONTOVALORClick() {
    if (!Editing()) return;
    if (Engine.QRYPEDIDO_ITEM.IsEmpty()) throw std::runtime_error("Não há Itens!");
    std::string value = "0,00";
    // False means the prompt was dismissed, and nothing is changed. An accepted text that is no
    // number is different: it becomes 0 and is still applied as the discount.
    if (!AskValue("Desconto", "Informe o Valor (R$) de Desconto:", value)) return;
    qk::Money d;
    if (!qk::Money::TryParse(value, d)) d = {};
    Engine.DiscountByValue(d);
    ui::ShowMessage("Valor de Desconto aplicado!");
}

void TFormPEDIDO::BTNDESCONTOPERCClick() {
    if (!Editing()) return;
    if (Engine.QRYPEDIDO_ITEM.IsEmpty()) throw std::runtime_error("Não há Itens!");
    std::string value = "0,00";
    if (!AskValue("Desconto", "Informe o Percentual (%) de Desconto:", value)) return;
    qk::Money p;
    if (!qk::Money::TryParse(value, p)) p = {};
    // The figure is passed as typed, so ten percent arrives as 10 and not as 0.10.
    Engine.DiscountByPercent(p);
    ui::ShowMessage("Percentual de Desconto aplicado!");
}

}  // namespace qk::operations
