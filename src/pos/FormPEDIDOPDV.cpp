/*
 * Drives the counter order screen: it builds the widgets in code and turns clicks, keys and lost
 * focus into calls on Engine, which holds the order. An order is started, filled with items and a
 * customer, then saved and printed or cancelled; which panel shows is derived from
 * Engine.InProgress() alone. Items come in by two routes, a label that adds itself as the code
 * field is left and an entry confirmed by button or Enter, and addedOnExit_ keeps the second from
 * acting on what the first has handled. Dialogs, prompts and printing go through replaceable
 * function members that the constructor fills.
 */
#include "pos/FormPEDIDOPDV.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>
#include <utility>

#include "app/DM.h"
#include "app/Funcoes.h"
#include "operations/FormPEDIDO.h"
#include "operations/FormParts.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Dialogs.h"
#include "pos/DecimalEdit.h"
#include "pos/FormPEDIDOPDVItem.h"
#include "pos/PdvSale.h"
#include "registry/FormSelecionaEstoqueItem.h"
#include "registry/FormSelecionaPessoa.h"
#include "registry/InputPrompt.h"
#include "registry/RegistryCommon.h"

namespace qk::pos {

using operations::InRow;
using operations::NewButton;

namespace {

// Runs fn when the watched control loses the focus.
class FocusLeft final : public QObject {
public:
    // The filter is a child of the control it watches, so Qt deletes it with that control if
    // nobody has deleted it before.
    FocusLeft(QWidget* watched, std::function<void()> fn) : QObject(watched), fn_(std::move(fn)) {
        watched->installEventFilter(this);
    }
    // Returning false lets the control still process its own focus-out. Qt also sends FocusOut
    // when the window loses activation, so fn_ can run without the user having moved to another
    // field.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) ui::Guarded(fn_);
        return false;
    }

private:
    std::function<void()> fn_;
};

// One instance per dialog type gives a plain function to store in the Run... members. Whatever
// result is not Ok counts as declined.
template <class D>
bool RunModalOk(D& d) {
    return d.ShowModal() == ui::ModalResult::Ok;
}

constexpr int kMarqueeLength = 25;

}  // namespace

// Members are initialised in the order the class declares them, so Engine must stay declared ahead
// of the two data sources, which take addresses inside it.
TFormPEDIDOPDV::TFormPEDIDOPDV()
    : Engine(registry::Dm()),
      DTSPEDIDO(&Engine.Order.QRYPEDIDO),
      DTSPEDIDO_ITEM(&Engine.Order.QRYPEDIDO_ITEM),
      RunTypeDialog(&RunModalOk<operations::TFormPedidoTipo>),
      RunItemDialog(&RunModalOk<TFormPEDIDOPDVItem>),
      RunPersonSearch(&RunModalOk<registry::TFormSelecionaPessoa>),
      RunItemSearch(&RunModalOk<registry::TFormSelecionaEstoqueItem>),
      RunOrderForm([](operations::TFormPEDIDO& f) { f.ShowModal(); }),
      AskValue(&registry::QtInputQuery),
      PrintOrder(&operations::PrintOrderById) {
    setObjectName("FormPEDIDOPDV");
    setCaption("Emissão de Pedidos/Orçamentos");
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout();
    LabelCAIXA = new QLabel("Pedidos / Orçamentos", this);
    LabelCAIXA->setObjectName("LabelCAIXA");
    LabelUSUARIO = new QLabel(this);
    LabelUSUARIO->setObjectName("LabelUSUARIO");
    BOTAOCONFIG = NewButton(this, "BOTAOCONFIG", "...");
    BOTAOSAIR = NewButton(this, "BOTAOSAIR", "X");
    BOTAOSAIR->setToolTip("Sair");
    top->addWidget(LabelCAIXA);
    top->addStretch();
    top->addWidget(LabelUSUARIO);
    top->addWidget(BOTAOCONFIG);
    top->addWidget(BOTAOSAIR);
    root->addLayout(top);
    PopupMenuCONFIG = new QMenu(this);
    connect(PopupMenuCONFIG->addAction("Manutenção Pedidos"), &QAction::triggered, this,
            [this] { ui::Guarded([this] { ManutencaoPedidosClick(); }); });

    PanelCAIXALIVRE = new QLabel("CAIXA LIVRE", this);
    PanelCAIXALIVRE->setObjectName("PanelCAIXALIVRE");
    PanelCAIXALIVRE->setAlignment(Qt::AlignCenter);
    root->addWidget(PanelCAIXALIVRE, 1);

    // Everything that belongs to an order sits inside this one panel, so UpdateState hides or
    // shows it in a single call.
    PanelPEDIDO = new QWidget(this);
    PanelPEDIDO->setObjectName("PanelPEDIDO");
    auto* order = new QVBoxLayout(PanelPEDIDO);
    auto* number = new ui::DBText(&DTSPEDIDO, "ID", PanelPEDIDO);
    number->setObjectName("DBTextID");
    order->addWidget(InRow(PanelPEDIDO, {new QLabel("Pedido Nº"), number}));
    auto* entry = new QFormLayout();
    order->addLayout(entry);
    EDTCODIGO_PRODUTO = new QLineEdit(PanelPEDIDO);
    EDTCODIGO_PRODUTO->setObjectName("EDTCODIGO_PRODUTO");
    BOTAOBUSCARITEM = NewButton(PanelPEDIDO, "BOTAOBUSCARITEM", "...");
    BOTAOBUSCARITEM->setToolTip("Buscar Item do Estoque");
    entry->addRow("Código Produto / Código de Barras", InRow(PanelPEDIDO, {EDTCODIGO_PRODUTO, BOTAOBUSCARITEM}));
    EDTQUANTIDADE = new DecimalEdit(PanelPEDIDO);
    EDTQUANTIDADE->setObjectName("EDTQUANTIDADE");
    entry->addRow("Quantidade", EDTQUANTIDADE);
    EDTVALORUNITARIO = new DecimalEdit(PanelPEDIDO);
    EDTVALORUNITARIO->setObjectName("EDTVALORUNITARIO");
    entry->addRow("Valor Unitário", EDTVALORUNITARIO);
    BOTAOINCLUIRITEM = NewButton(PanelPEDIDO, "BOTAOINCLUIRITEM", "INCLUIR ITEM");
    entry->addRow("", BOTAOINCLUIRITEM);
    PanelNOVOITEM = new QLabel(PanelPEDIDO);
    PanelNOVOITEM->setObjectName("PanelNOVOITEM");
    order->addWidget(PanelNOVOITEM);
    DBGridITENS = new ui::DBGrid(&DTSPEDIDO_ITEM, PanelPEDIDO);
    DBGridITENS->setObjectName("DBGridITENS");
    operations::AddOrderItemColumns(*DBGridITENS);
    order->addWidget(DBGridITENS, 1);
    PopupMenuITENS = new QMenu(this);
    connect(PopupMenuITENS->addAction("Alterar Item"), &QAction::triggered, this,
            [this] { ui::Guarded([this] { AlterarItemClick(); }); });
    connect(PopupMenuITENS->addAction("Excluir Item"), &QAction::triggered, this,
            [this] { ui::Guarded([this] { ExcluirItemClick(); }); });
    connect(PopupMenuITENS->addAction("Aplicar Desconto (%) em Todos os Itens"), &QAction::triggered, this,
            [this] { ui::Guarded([this] { DescontoTodosClick(); }); });
    // Qt emits customContextMenuRequested only under this policy.
    DBGridITENS->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view the signal gives viewport coordinates, hence the mapping through
    // viewport() and not through the grid itself.
    connect(DBGridITENS, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenuITENS->popup(DBGridITENS->viewport()->mapToGlobal(at)); });

    auto* totals = new QHBoxLayout();
    // Each pair is a caption and the order field shown beside it. The field also makes the object
    // name, so VALOR_TOTAL_FRETE becomes DBTextVALOR_TOTAL_FRETE.
    for (auto [label, field] : {std::pair{"Total Produtos R$", "VALOR_TOTAL_ITENS"},
                                {"Desconto R$", "VALOR_TOTAL_DESCONTO"},
                                {"Frete R$", "VALOR_TOTAL_FRETE"},
                                {"Outros R$", "VALOR_TOTAL_OUTRO"},
                                {"Total Pedido R$", "VALOR_TOTAL_PEDIDO"}}) {
        totals->addWidget(new QLabel(QString::fromUtf8(label), PanelPEDIDO));
        auto* t = new ui::DBText(&DTSPEDIDO, field, PanelPEDIDO);
        t->setObjectName(QString("DBText") + field);
        totals->addWidget(t, 1);
    }
    order->addLayout(totals);
    auto* customer = new QFormLayout();
    order->addLayout(customer);
    EDTDOCUMENTOCLIENTE = new QLineEdit(PanelPEDIDO);
    EDTDOCUMENTOCLIENTE->setObjectName("EDTDOCUMENTOCLIENTE");
    BOTAOINCLUIRCLIENTE = NewButton(PanelPEDIDO, "BOTAOINCLUIRCLIENTE", "INCLUIR CLIENTE");
    BOTAOBUSCARCLIENTE = NewButton(PanelPEDIDO, "BOTAOBUSCARCLIENTE", "...");
    BOTAOBUSCARCLIENTE->setToolTip("Buscar Cliente");
    customer->addRow("Consumidor - CNPJ/CPF",
                     InRow(PanelPEDIDO, {EDTDOCUMENTOCLIENTE, BOTAOINCLUIRCLIENTE, BOTAOBUSCARCLIENTE}));
    MemoOBS = new ui::DBMemo(&DTSPEDIDO, "OBS_PEDIDO", PanelPEDIDO);
    MemoOBS->setObjectName("MemoOBS");
    MemoOBS->setMaximumHeight(60);
    customer->addRow("Observações", MemoOBS);
    root->addWidget(PanelPEDIDO, 1);

    auto* bar = new QHBoxLayout();
    BOTAOINICIARPEDIDO = NewButton(this, "BOTAOINICIARPEDIDO", "INICIAR PEDIDO");
    BOTAOCANCELAR = NewButton(this, "BOTAOCANCELAR", "CANCELAR");
    BOTAOPAGAMENTO = NewButton(this, "BOTAOPAGAMENTO", "GRAVAR PEDIDO");
    bar->addWidget(BOTAOINICIARPEDIDO);
    bar->addStretch();
    bar->addWidget(BOTAOCANCELAR);
    bar->addWidget(BOTAOPAGAMENTO);
    root->addLayout(bar);

    ConnectClick(BOTAOINICIARPEDIDO, [this] { BOTAOINICIARPEDIDOClick(); });
    ConnectClick(BOTAOINCLUIRITEM, [this] { BOTAOINCLUIRITEMClick(); });
    ConnectClick(BOTAOBUSCARITEM, [this] { BOTAOBUSCARITEMClick(); });
    ConnectClick(BOTAOINCLUIRCLIENTE, [this] { BOTAOINCLUIRCLIENTEClick(); });
    ConnectClick(BOTAOBUSCARCLIENTE, [this] { BOTAOBUSCARCLIENTEClick(); });
    ConnectClick(BOTAOPAGAMENTO, [this] { BOTAOPAGAMENTOClick(); });
    ConnectClick(BOTAOCANCELAR, [this] { BOTAOCANCELARClick(); });
    ConnectClick(BOTAOSAIR, [this] { Close(); });
    ConnectClick(BOTAOCONFIG, [this] { PopupMenuCONFIG->popup(QCursor::pos()); });
    // Kept in codeLeft_ so that the destructor can remove the watcher ahead of the field it
    // watches.
    codeLeft_ = new FocusLeft(EDTCODIGO_PRODUTO, [this] { EDTCODIGO_PRODUTOExit(); });
    // textChanged fires for setText and clear as well as for typing, so code that wants the flag
    // to stay true has to set it after its last change to this field.
    connect(EDTCODIGO_PRODUTO, &QLineEdit::textChanged, this, [this] { addedOnExit_ = false; });

    TimerNOVOITEM = new QTimer(this);
    TimerNOVOITEM->setInterval(1000);
    connect(TimerNOVOITEM, &QTimer::timeout, this, [this] { TimerNOVOITEMTimer(); });
    TimerNOVOITEM->start();

    // Hooked up only now that the panels and the start button exist, just before ClearOrder loads
    // for the first time.
    DTSPEDIDO.OnStateChange = [this](ui::DataSource&) { UpdateState(); };
    ClearOrder();
    EDTQUANTIDADE->setText("1,00");
    EDTVALORUNITARIO->setText("0,00");
}

// Members of this class are destroyed before the base class deletes the child widgets. Deleting
// the watcher takes its filter off the code field, so focus lost during teardown no longer reaches
// EDTCODIGO_PRODUTOExit, and the timer and state hook are silenced for the same reason.
TFormPEDIDOPDV::~TFormPEDIDOPDV() {
    // the controls outlive the engine while the window is taken down
    delete codeLeft_;
    TimerNOVOITEM->stop();
    DTSPEDIDO.OnStateChange = nullptr;
}

// Clearing is a load of id 0, so it shares the load and the panel refresh with a real order.
void TFormPEDIDOPDV::ClearOrder() { LoadOrder(0); }

void TFormPEDIDOPDV::LoadOrder(int id) {
    Engine.Order.LoadOrder(id);
    UpdateState();
}

void TFormPEDIDOPDV::UpdateState() {
    // The start button is created after both panels, so once it is non-null the panels exist too.
    // Creating it earlier in the constructor would break this test.
    if (!BOTAOINICIARPEDIDO) return;
    const bool ordering = Engine.InProgress();
    PanelCAIXALIVRE->setVisible(!ordering);
    PanelPEDIDO->setVisible(ordering);
    BOTAOINICIARPEDIDO->setEnabled(!ordering);
}

void TFormPEDIDOPDV::FormShow() {
    ui::Form::FormShow();
    const db::Query& user = registry::Dm().QRYUSUARIO;
    // With the user query closed or empty there is no row to read, and the label stays blank.
    LabelUSUARIO->setText(user.Active() && !user.IsEmpty()
                              ? QString::fromStdString(user.FieldByName("NOME").AsString())
                              : QString());
    UpdateState();
}

// Escape follows the same condition: during an order it offers to cancel, and only otherwise does
// it close.
bool TFormPEDIDOPDV::CanClose() { return !Engine.InProgress(); }

// Clearing the code fires textChanged and so drops addedOnExit_. The code is also empty before the
// focus moves, so a focus-out caused by this finds nothing to look up.
void TFormPEDIDOPDV::ResetItemEntry() {
    EDTCODIGO_PRODUTO->clear();
    PanelNOVOITEM->clear();
    EDTQUANTIDADE->setText("1,00");
    EDTVALORUNITARIO->setText("0,00");
    EDTCODIGO_PRODUTO->setFocus();
}

void TFormPEDIDOPDV::BOTAOINICIARPEDIDOClick() {
    operations::TFormPedidoTipo dialog;
    if (!RunTypeDialog(dialog)) return;
    // A declined dialog or a refused start returns here with the entry fields and the customer
    // document untouched.
    if (!Engine.Start(dialog.RadioGroupTIPO->ItemIndex())) return;
    UpdateState();
    EDTDOCUMENTOCLIENTE->clear();
    BOTAOINCLUIRCLIENTE->setText("INCLUIR CLIENTE");
    ResetItemEntry();
}

// Looks up what was typed or scanned each time the field is left. No result leaves the entry as it
// is; a result with addNow is added at once; in the other cases the price and name are shown and
// the focus goes on to the quantity.
void TFormPEDIDOPDV::EDTCODIGO_PRODUTOExit() {
    const std::string code = EDTCODIGO_PRODUTO->text().toStdString();
    if (!Engine.InProgress() || Trim(code).empty()) return;
    const std::optional<CodeLookup> found = Engine.LookupCode(code);
    if (!found) return;
    EDTVALORUNITARIO->SetValue(found->price);
    if (found->addNow) {
        // AddTyped reads the fields, not the lookup result, so quantity and product code are
        // written back into them first. Four decimals keep a weight such as 0.3456 whole.
        EDTQUANTIDADE->setText(QString::fromStdString(FormatFloat("0.0000", found->quantity)));
        EDTCODIGO_PRODUTO->setText(QString::fromStdString(found->productCode));
        // marked once the entry is emptied, so that only a new code clears it
        struct Added {
            bool& flag;
            // Runs after the reset inside AddTyped, whose clear() would otherwise turn the flag
            // off again. It also runs when AddTyped throws, so a click that follows a failed label
            // does not try the entry a second time.
            ~Added() { flag = true; }
        } added{addedOnExit_};
        AddTyped();
        return;
    }
    // The leading space separates the end of the name from its beginning once the marquee wraps
    // round. An unknown product blanks the label but still moves on to the quantity.
    PanelNOVOITEM->setText(found->found ? QString::fromStdString(" " + found->name) : QString());
    EDTQUANTIDADE->setFocus();
}

void TFormPEDIDOPDV::BOTAOINCLUIRITEMClick() {
    // Comes before the flag is tested, so that a code field still being edited is left and its
    // lookup has run.
    ClearFocusedControl();
    // a weighed label went in as the code field was left, by this click
    // (a mouse press takes the focus before the click) or just before it
    if (std::exchange(addedOnExit_, false)) {
        // Without this return AddTyped would find the code just emptied and complain that none was
        // given. The exchange has already reset the flag, so the next click adds normally.
        EDTCODIGO_PRODUTO->setFocus();
        return;
    }
    AddTyped();
}

void TFormPEDIDOPDV::AddTyped() {
    struct Reset {
        TFormPEDIDOPDV& f;
        // Runs on return and on a throw alike, after AddItem has been handed the texts.
        ~Reset() { f.ResetItemEntry(); }
    };
    const std::string code = EDTCODIGO_PRODUTO->text().toStdString();
    // Tested before the guard exists, so a missing code leaves the quantity and price already
    // typed in place.
    if (Trim(code).empty()) {
        EDTCODIGO_PRODUTO->setFocus();
        throw std::runtime_error("Informe o Código do Produto!");
    }
    // found or not, the entry starts again
    Reset reset{*this};
    Engine.AddItem(code, EDTQUANTIDADE->text().toStdString(), EDTVALORUNITARIO->text().toStdString());
}

// Fills in the entry but adds nothing. The focus ends on the code field, so leaving it runs the
// usual lookup, which sets the price again from its own result.
void TFormPEDIDOPDV::BOTAOBUSCARITEMClick() {
    if (!Engine.InProgress()) return;
    registry::TFormSelecionaEstoqueItem picker(this);
    if (!RunItemSearch(picker) || picker.QRY.IsEmpty()) return;
    EDTCODIGO_PRODUTO->setText(QString::fromStdString(picker.QRY.FieldByName("CODIGO_PRODUTO").AsString()));
    EDTVALORUNITARIO->SetValue(picker.QRY.FieldByName("VALOR_UNITARIO_VENDA").AsCurrency());
    EDTCODIGO_PRODUTO->setFocus();
}

void TFormPEDIDOPDV::BOTAOINCLUIRCLIENTEClick() {
    if (!Engine.InProgress()) return;
    const std::string digits = Funcoes::OnlyDigits(EDTDOCUMENTOCLIENTE->text().toStdString());
    // Punctuation is gone by now, so 11 digits are taken as a CPF and 14 as a CNPJ. Other lengths
    // skip both checks and go on to the search.
    if (digits.size() == 11) Funcoes::CheckCpf(digits);
    if (digits.size() == 14) Funcoes::CheckCnpj(digits);
    // An empty document means removing the customer; the message appears only when ClearCustomer
    // returns true.
    if (digits.empty()) {
        if (Engine.ClearCustomer()) ui::ShowMessage("Nenhum Cliente Selecionado !");
        return;
    }
    registry::TFormSelecionaPessoa picker(this);
    int id = picker.FindByDocument(digits);
    // A negative id opens the search for the user to choose, zero means nobody has the document,
    // and a positive id is used directly. Declining the search throws here, while the search
    // button just returns.
    if (id < 0) {
        if (!RunPersonSearch(picker) || picker.QRY.IsEmpty())
            throw std::runtime_error("Nenhum Cliente Selecionado !");
        id = int(picker.QRY.FieldByName("ID").AsInteger());
    } else if (id == 0) {
        throw std::runtime_error("Nenhum Cliente Encontrado com este Documento: " + digits);
    }
    Engine.SetCustomer(id);
}

void TFormPEDIDOPDV::BOTAOBUSCARCLIENTEClick() {
    if (!Engine.InProgress()) return;
    registry::TFormSelecionaPessoa picker(this);
    if (!RunPersonSearch(picker) || picker.QRY.IsEmpty()) return;
    EDTDOCUMENTOCLIENTE->setText(QString::fromStdString(picker.QRY.FieldByName("DOCUMENTO").AsString()));
    // Set by the id of the chosen row, so the document copied into the field is not checked or
    // searched again.
    Engine.SetCustomer(int(picker.QRY.FieldByName("ID").AsInteger()));
}

void TFormPEDIDOPDV::AlterarItemClick() {
    db::Query& items = Engine.Order.QRYPEDIDO_ITEM;
    if (!Engine.InProgress() || items.IsEmpty()) return;
    // The dialog expects the row to be in edit state already: its recalculation and its percentage
    // discount do nothing otherwise.
    items.Edit();
    TFormPEDIDOPDVItem dialog(items, this);
    if (RunItemDialog(dialog)) {
        // The state is tested again because Post and Cancel apply only to a row still being edited
        // after the dialog.
        if (items.IsEditing()) items.Post();
    } else if (items.IsEditing()) {
        items.Cancel();
    }
    // Runs after OK and after cancel, so the order totals match the rows whichever way the dialog
    // ended.
    Engine.Order.RecalculateTotals();
}

void TFormPEDIDOPDV::ExcluirItemClick() {
    if (!Engine.InProgress() || Engine.Order.QRYPEDIDO_ITEM.IsEmpty()) return;
    if (!ui::Confirm("Deseja mesmo Excluir o Item Selecionado ?")) return;
    Engine.DeleteItem();
}

void TFormPEDIDOPDV::DescontoTodosClick() {
    if (!Engine.InProgress()) return;
    std::string answer;
    if (!AskValue("Desconto",
                  "ATENÇÃO: Deseja lançar desconto em Todos os Produtos ?\r\rInforme o PERCENTUAL (%) de Desconto:",
                  answer))
        return;
    Engine.DiscountAll(answer);
}

void TFormPEDIDOPDV::BOTAOPAGAMENTOClick() {
    // Has to precede Save, so that the control still being typed in is left and its exit handling
    // is done first.
    ClearFocusedControl();
    if (!Engine.InProgress()) return;
    // With no items this only moves the focus; Save is called all the same, and the outcome is
    // left to the engine.
    if (Engine.Order.QRYPEDIDO_ITEM.IsEmpty()) EDTCODIGO_PRODUTO->setFocus();
    const int id = Engine.Save();
    // Refreshed before printing, so the screen already shows the saved state if PrintOrder throws.
    UpdateState();
    // the order is saved: a print that fails is told and leaves it so
    PrintOrder(id);
}

void TFormPEDIDOPDV::BOTAOCANCELARClick() {
    if (!ui::Confirm("Deseja mesmo Cancelar ?")) return;
    Engine.Cancel();
    UpdateState();
}

void TFormPEDIDOPDV::ManutencaoPedidosClick() {
    operations::TFormPEDIDO form;
    RunOrderForm(form);
}

// A text of 26 characters ending in Z comes back with the Z in front and the other 25 after it;
// after 26 calls it is as it began. The leading space set by the lookup counts towards the length,
// so a 25-character name already scrolls.
QString TFormPEDIDOPDV::ScrollName(const QString& text) {
    if (text.size() <= kMarqueeLength) return text;
    return text.right(1) + text.left(text.size() - 1);
}

// The label's own text is the scroll position, so setting a new name restarts the marquee and
// nothing else needs resetting.
void TFormPEDIDOPDV::TimerNOVOITEMTimer() { PanelNOVOITEM->setText(ScrollName(PanelNOVOITEM->text())); }

void TFormPEDIDOPDV::StepQuantity(int step) {
    // A quantity that cannot be read steps from 1. The pos:: prefix below is needed because this
    // method hides the free function of the same name.
    const Money q = EDTQUANTIDADE->Value().value_or(Money::FromInt(1));
    EDTQUANTIDADE->SetValue(pos::StepQuantity(q, step));
}

// A key handled here is set to 0 and returns before the base handler; whatever is left over goes
// to the base form. The tests on focus make Enter mean something different in each field.
void TFormPEDIDOPDV::FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
    QWidget* focus = focusWidget();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key == Qt::Key_Escape) {
        key = 0;
        if (Engine.InProgress())
            ui::Guarded([this] { BOTAOCANCELARClick(); });
        else
            Close();
        return;
    }
    if (key == Qt::Key_F1) {
        key = 0;
        ui::Guarded([this] { BOTAOINICIARPEDIDOClick(); });
        return;
    }
    if (enter && focus == EDTCODIGO_PRODUTO) {
        key = 0;
        // Moving the focus is enough: leaving the code field triggers its lookup through the
        // watcher.
        EDTQUANTIDADE->setFocus();
        return;
    }
    if (enter && (focus == EDTQUANTIDADE || focus == EDTVALORUNITARIO)) {
        key = 0;
        ui::Guarded([this] { BOTAOINCLUIRITEMClick(); });
        return;
    }
    if (enter && focus == EDTDOCUMENTOCLIENTE) {
        key = 0;
        ui::Guarded([this] { BOTAOINCLUIRCLIENTEClick(); });
        return;
    }
    if (focus == EDTQUANTIDADE) {
        // Zero means the key is not a step key, and it falls through to the base form.
        if (const int step = QuantityStep(key)) {
            key = 0;
            StepQuantity(step);
            return;
        }
    }
    ui::Form::FormKeyDown(key, modifiers);
}

}  // namespace qk::pos
