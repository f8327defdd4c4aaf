/*
 * The full-screen till window, which turns clicks and keys into calls on the PdvTill it owns and
 * shows the note that the till's engine holds. Two panels take turns: a free-till panel with the
 * start button, and a sale panel with item entry, grid, totals and payment. A sale runs from
 * BOTAOINICIARVENDAClick through added items to payment or cancellation, and UpdateState switches
 * the panels to match. Grid, memo and most totals are bound to the engine's queries through two
 * data sources, whose change events also refresh the screen. Errors are thrown by the handlers and
 * caught at the edge, where the event enters.
 */
#include "pos/FormPDV.h"

#include <QAction>
#include <QCursor>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QScreen>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

#include "app/DM.h"
#include "invoicing/DM_DFE.h"
#include "invoicing/FormConfigDanfe.h"
#include "invoicing/FormNOTA.h"
#include "invoicing/FormNOTADestinatario.h"
#include "invoicing/NotaActions.h"
#include "invoicing/NotaRows.h"
#include "operations/FormConfigBalanca.h"
#include "operations/FormParts.h"
#include "operations/PeripheralSettings.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgramImages.h"
#include "platform/ui/QtText.h"
#include "pos/DecimalEdit.h"
#include "pos/FormPDVItem.h"
#include "pos/FormPDVPagamento.h"
#include "registry/FormPESSOA.h"
#include "registry/FormSelecionaEstoqueItem.h"
#include "registry/FormSelecionaPessoa.h"
#include "registry/InputPrompt.h"

namespace qk::pos {

using namespace invoicing::rows;

namespace {

using qk::ui::Q;

constexpr const char* kDiscountPrompt =
    "ATENÇÃO: Deseja lançar desconto em Todos os Produtos ?\r\n\r\nInforme o PERCENTUAL (%) de Desconto:";

}  // namespace

// The two data sources take the addresses of queries inside the till's engine, so the till has to
// be constructed before them and outlive their use.
TFormPDV::TFormPDV(app::TDM& dm, invoicing::TDM_DFE& dfe, int seriesId, QWidget* parent)
    : ui::Form(parent),
      dm_(dm),
      dfe_(dfe),
      till_(std::make_unique<PdvTill>(dm, dfe, seriesId)),
      DTSPDV_NOTA(&till_->Engine().QRYNOTA),
      DTSPDV_NOTA_ITEM(&till_->Engine().QRYNOTA_ITEM) {
    setObjectName("FormPDV");
    setCaption("PDV - NFC-e");
    // borderless: set before the first show, as a change of flags hides a shown window
    setWindowFlag(Qt::FramelessWindowHint, true);
    // The engine asks for recipient data through this pointer, which leads to EditRecipient below.
    till_->Engine().RecipientEditor = this;
    // The prompt is held as a replaceable function; DescontoTodosItensClick calls whatever is set
    // here.
    InputQueryFn = &registry::QtInputQuery;
    Build();
    // The callbacks are attached only after Build because they touch labels, panels and menu
    // entries that Build creates.
    till_->OnEmissionModeChanged = [this] { ShowEmissionMode(); };
    DTSPDV_NOTA.OnStateChange = [this](ui::DataSource&) { UpdateState(); };
    DTSPDV_NOTA.OnDataChange = [this](ui::DataSource&, db::Field*) { ShowTotals(); };
    ResetItemEntry();
    UpdateState();
}

TFormPDV::~TFormPDV() = default;

// Both modules are dereferenced for the constructor, so a null one is reported here as an error
// before the window is made.
std::unique_ptr<TFormPDV> TFormPDV::CreateForSeries(int seriesId) {
    if (!app::DM || !invoicing::DM_DFE) throw std::runtime_error("O módulo fiscal não foi iniciado.");
    return std::make_unique<TFormPDV>(*app::DM, *invoicing::DM_DFE, seriesId);
}

QPushButton* TFormPDV::NewButton(const char* name, const char* caption, QWidget* parent,
                                 std::function<void()> click) {
    QPushButton* b = operations::NewButton(parent, name, caption);
    ConnectClick(b, std::move(click));
    return b;
}

// Creates the widgets once, with both panels in place; which one is seen is left to UpdateState.
// The constructor must call this before anything that reads or sets a widget.
void TFormPDV::Build() {
    auto* root = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    LabelCAIXA = new QLabel(this);
    LabelCAIXA->setObjectName("LabelCAIXA");
    LabelUSUARIO = new QLabel(this);
    LabelUSUARIO->setObjectName("LabelUSUARIO");
    QFont big = LabelCAIXA->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    LabelCAIXA->setFont(big);
    header->addWidget(LabelCAIXA);
    LabelCONTINGENCIA = new QLabel(QString::fromUtf8("CONTINGÊNCIA OFFLINE"), this);
    LabelCONTINGENCIA->setObjectName("LabelCONTINGENCIA");
    LabelCONTINGENCIA->setFont(big);
    LabelCONTINGENCIA->setStyleSheet("color: white; background: rgb(200,0,0); padding: 2px 8px;");
    header->addSpacing(24);
    header->addWidget(LabelCONTINGENCIA);
    header->addStretch();
    header->addWidget(LabelUSUARIO);
    // The menu itself is created further down; that works because the lambda reads the member when
    // clicked, not now.
    BOTAOCONFIG = NewButton("BOTAOCONFIG", "", this, [this] { PopupMenuCONFIG->popup(QCursor::pos()); });
    BOTAOSAIR = NewButton("BOTAOSAIR", "", this, [this] { BOTAOSAIRClick(); });
    header->addWidget(BOTAOCONFIG);
    header->addWidget(BOTAOSAIR);
    root->addLayout(header);

    PanelCAIXALIVRE = new QWidget(this);
    PanelCAIXALIVRE->setObjectName("PanelCAIXALIVRE");
    auto* free = new QVBoxLayout(PanelCAIXALIVRE);
    auto* freeText = new QLabel("CAIXA LIVRE", PanelCAIXALIVRE);
    QFont huge = freeText->font();
    huge.setPointSize(huge.pointSize() * 4);
    huge.setBold(true);
    freeText->setFont(huge);
    freeText->setAlignment(Qt::AlignCenter);
    free->addWidget(freeText);
    BOTAOINICIARVENDA = NewButton("BOTAOINICIARVENDA", "F1 - INICIAR VENDA", PanelCAIXALIVRE,
                                  [this] { BOTAOINICIARVENDAClick(); });
    free->addWidget(BOTAOINICIARVENDA);
    root->addWidget(PanelCAIXALIVRE, 1);

    // Both panels have the same stretch in the root layout, and since only one is visible at a
    // time, it gets all the height below the header.
    PanelVENDA = new QWidget(this);
    PanelVENDA->setObjectName("PanelVENDA");
    auto* sale = new QGridLayout(PanelVENDA);
    auto* entry = new QFormLayout;
    EDTCODIGO_PRODUTO = new QLineEdit(PanelVENDA);
    EDTCODIGO_PRODUTO->setObjectName("EDTCODIGO_PRODUTO");
    entry->addRow("Código Produto / Código de Barras", EDTCODIGO_PRODUTO);
    EDTQUANTIDADE = new DecimalEdit(PanelVENDA);
    EDTQUANTIDADE->setObjectName("EDTQUANTIDADE");
    entry->addRow("Quantidade", EDTQUANTIDADE);
    EDTVALORUNITARIO = new DecimalEdit(PanelVENDA);
    EDTVALORUNITARIO->setObjectName("EDTVALORUNITARIO");
    entry->addRow("Valor Unitário", EDTVALORUNITARIO);
    auto* itemButtons = new QHBoxLayout;
    BOTAOINCLUIRITEM = NewButton("BOTAOINCLUIRITEM", "INCLUIR ITEM", PanelVENDA, [this] { BOTAOINCLUIRITEMClick(); });
    BOTAOBUSCARITEM = NewButton("BOTAOBUSCARITEM", "", PanelVENDA, [this] { BOTAOBUSCARITEMClick(); });
    BOTAOBUSCARITEM->setToolTip("F3 - Buscar Item do Estoque");
    itemButtons->addWidget(BOTAOINCLUIRITEM);
    itemButtons->addWidget(BOTAOBUSCARITEM);
    entry->addRow(itemButtons);
    EDTDOCUMENTOCLIENTE = new QLineEdit(PanelVENDA);
    EDTDOCUMENTOCLIENTE->setObjectName("EDTDOCUMENTOCLIENTE");
    entry->addRow("Consumidor - CNPJ/CPF", EDTDOCUMENTOCLIENTE);
    auto* customerButtons = new QHBoxLayout;
    BOTAOINCLUIRCLIENTE =
        NewButton("BOTAOINCLUIRCLIENTE", "INCLUIR CLIENTE", PanelVENDA, [this] { BOTAOINCLUIRCLIENTEClick(); });
    BOTAOBUSCARCLIENTE = NewButton("BOTAOBUSCARCLIENTE", "", PanelVENDA, [this] { BOTAOBUSCARCLIENTEClick(); });
    customerButtons->addWidget(BOTAOINCLUIRCLIENTE);
    customerButtons->addWidget(BOTAOBUSCARCLIENTE);
    entry->addRow(customerButtons);
    // Bound to the note's own column, so the sale handlers neither fill nor read this memo
    // themselves.
    MemoOBS = new ui::DBMemo(&DTSPDV_NOTA, "OBS_COMPLEMENTAR", PanelVENDA);
    MemoOBS->setObjectName("MemoOBS");
    entry->addRow("Observações", MemoOBS);
    sale->addLayout(entry, 0, 0);

    DBGridITENS = new ui::DBGrid(&DTSPDV_NOTA_ITEM, PanelVENDA);
    DBGridITENS->setObjectName("DBGridITENS");
    DBGridITENS->AddColumn("NUM_ITEM", "Item", 40);
    DBGridITENS->AddColumn("CODIGO_PRODUTO", "Código", 110);
    DBGridITENS->AddColumn("NOME_PRODUTO", "Descrição", 330);
    DBGridITENS->AddColumn("QUANTIDADE_COM", "Quantidade", 90);
    DBGridITENS->AddColumn("UNIDADE_COM", "Unidade", 60);
    DBGridITENS->AddColumn("VALOR_COM_UNITARIO", "Valor Unitário", 100);
    DBGridITENS->AddColumn("VALOR_DESCONTO", "Desconto", 90);
    DBGridITENS->AddColumn("VALOR_COM_TOTAL", "Valor Total", 100);
    // the operator never scrolls sideways: the description takes what the amounts leave
    DBGridITENS->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Section 2 is the third column added above, NOME_PRODUTO. Putting a column in front of it
    // means changing this index, or another column will stretch.
    DBGridITENS->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    PopupMenuITENS = new QMenu(DBGridITENS);
    PopupMenuITENS->setObjectName("PopupMenuITENS");
    // Exceptions must not travel through Qt's event loop, so menu actions run their handlers
    // inside Guarded.
    connect(PopupMenuITENS->addAction("Alterar Item"), &QAction::triggered, this,
            [this] { ui::Guarded([&] { AlterarItemClick(); }); });
    connect(PopupMenuITENS->addAction("Excluir Item"), &QAction::triggered, this,
            [this] { ui::Guarded([&] { ExcluirItemClick(); }); });
    connect(PopupMenuITENS->addAction(QString::fromUtf8("Aplicar Desconto (%) em Todos os Itens")),
            &QAction::triggered, this, [this] { ui::Guarded([&] { DescontoTodosItensClick(); }); });
    DBGridITENS->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridITENS, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenuITENS->popup(DBGridITENS->mapToGlobal(at)); });
    sale->addWidget(DBGridITENS, 0, 1);

    auto* totals = new QFormLayout;
    LabelTOTALITENS = new ui::DBText(&DTSPDV_NOTA, "TOTAL_VALOR_ITENS", PanelVENDA);
    LabelTOTALITENS->setObjectName("LabelTOTALITENS");
    LabelTOTALDESCONTO = new ui::DBText(&DTSPDV_NOTA, "TOTAL_VALOR_DESCONTO", PanelVENDA);
    LabelTOTALDESCONTO->setObjectName("LabelTOTALDESCONTO");
    // A plain label, unlike its neighbours, because the additions are computed from the note by
    // ShowTotals and not read from a single column.
    LabelTOTALACRESCIMO = new QLabel(PanelVENDA);
    LabelTOTALACRESCIMO->setObjectName("LabelTOTALACRESCIMO");
    LabelTOTALNOTA = new ui::DBText(&DTSPDV_NOTA, "VALOR_TOTAL_NOTA", PanelVENDA);
    LabelTOTALNOTA->setObjectName("LabelTOTALNOTA");
    QFont total = LabelTOTALNOTA->font();
    total.setPointSize(total.pointSize() * 2);
    total.setBold(true);
    LabelTOTALNOTA->setFont(total);
    totals->addRow("Total dos Itens R$", LabelTOTALITENS);
    totals->addRow("Descontos R$", LabelTOTALDESCONTO);
    totals->addRow("Acréscimos R$", LabelTOTALACRESCIMO);
    totals->addRow("TOTAL R$", LabelTOTALNOTA);
    sale->addLayout(totals, 1, 1);

    auto* saleButtons = new QHBoxLayout;
    BOTAOPAGAMENTO = NewButton("BOTAOPAGAMENTO", "F12 - PAGAMENTO", PanelVENDA, [this] { BOTAOPAGAMENTOClick(); });
    BOTAOCANCELAR = NewButton("BOTAOCANCELAR", "CANCELAR", PanelVENDA, [this] { BOTAOCANCELARClick(); });
    saleButtons->addWidget(BOTAOCANCELAR);
    saleButtons->addStretch();
    saleButtons->addWidget(BOTAOPAGAMENTO);
    sale->addLayout(saleButtons, 2, 0, 1, 2);
    sale->setColumnStretch(1, 1);
    root->addWidget(PanelVENDA, 1);

    PopupMenuCONFIG = new QMenu(this);
    PopupMenuCONFIG->setObjectName("PopupMenuCONFIG");
    // Adds one entry to the configuration menu and ties it to a member function. The connected
    // lambda outlives this call, so it copies the handler pointer; the inner lambda may capture by
    // reference because it runs at once.
    auto item = [this](const char* name, const char* caption, void (TFormPDV::*handler)()) {
        QAction* a = PopupMenuCONFIG->addAction(QString::fromUtf8(caption));
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, handler] { ui::Guarded([&] { (this->*handler)(); }); });
        return a;
    };
    MenuItemStatusServico =
        item("MenuItemStatusServico", "Verificar Status do Serviço", &TFormPDV::MenuItemStatusServicoClick);
    MenuItemManutNFCe = item("MenuItemManutNFCe", "Manutenção NFC-e", &TFormPDV::MenuItemManutNFCeClick);
    PopupMenuCONFIG->addSeparator();
    MenuItemEMISSAONORMAL = item("MenuItemEMISSAONORMAL", "Emissão Normal", &TFormPDV::MenuItemEMISSAONORMALClick);
    MenuItemEMISSAOOFFLINE =
        item("MenuItemEMISSAOOFFLINE", "Contingência OFFLINE", &TFormPDV::MenuItemEMISSAOOFFLINEClick);
    // The two entries are not in an exclusive action group, so Qt does not clear one when the
    // other is checked; ShowEmissionMode sets both.
    for (QAction* a : {MenuItemEMISSAONORMAL, MenuItemEMISSAOOFFLINE}) a->setCheckable(true);
    MenuItemENVIARNFCEOFFLINE = item("MenuItemENVIARNFCEOFFLINE", "Enviar Notas OFFLINE Pendentes",
                                     &TFormPDV::MenuItemENVIARNFCEOFFLINEClick);
    PopupMenuCONFIG->addSeparator();
    MenuItem3 = item("MenuItem3", "Configurar Balança...", &TFormPDV::MenuItem3Click);
    MenuItem4 = item("MenuItem4", "Configurar Impressão DANFCe", &TFormPDV::MenuItem4Click);
    PopupMenuCONFIG->addSeparator();
    // Uses the same handler as the exit button, so both ways out meet the same check for an open
    // sale.
    MenuItem2 = item("MenuItem2", "Sair...", &TFormPDV::BOTAOSAIRClick);
    // Has to come after the two mode entries and the contingency label exist, as it sets all
    // three. It makes them right before the first mode change is reported.
    ShowEmissionMode();

    const ui::ImageList& glyphs = ui::ButtonGlyphs();
    glyphs.AssignTo(BOTAOBUSCARITEM, 7);
    glyphs.AssignTo(BOTAOBUSCARCLIENTE, 7);
    glyphs.AssignTo(BOTAOCONFIG, 20);
    glyphs.AssignTo(BOTAOSAIR, 5);
}

void TFormPDV::FormShow() {
    // a window without a frame is not always maximised by the window manager: it takes the screen itself
    if (QScreen* s = screen()) setGeometry(s->availableGeometry());
    // The flag is added to the current state, so any other window state bits stay as they were.
    setWindowState(windowState() | Qt::WindowMaximized);
    // Searching for a customer is offered only when the engine grants access to the registry.
    BOTAOBUSCARCLIENTE->setEnabled(till_->Engine().GetRegistryAccess());
    LabelCAIXA->setText(Q("CAIXA " + IntToStr(till_->Engine().GetCashRegisterNumber()) + " SÉRIE " +
                          IntToStr(till_->Engine().GetSeries())));
    const db::Query& user = dm_.QRYUSUARIO;
    // The user query may be closed or hold no row; reading NOME is skipped then and the label
    // stays blank.
    LabelUSUARIO->setText(user.Active() && !user.IsEmpty() ? Q(user.FieldByName("NOME").AsString()) : QString());
    ApplyScaleSettings();
    UpdateState();
}

// Loads the scale settings from ConfigBAL.ini into QkBAL1. It runs when the window is shown and
// again after the settings dialog, so a change takes effect without reopening the till.
void TFormPDV::ApplyScaleSettings() { operations::ApplyScaleSettings(dm_.BasePath + "ConfigBAL.ini", QkBAL1); }

// Derives the whole screen from one question, whether a sale is in progress, so the two panels can
// never both be visible. Note maintenance and the sending of pending offline notes are blocked
// during a sale, while changing the emission mode stays possible. It can be called repeatedly, and
// runs on each state change of the note as well as after the handlers that start, cancel or finish
// a sale.
void TFormPDV::UpdateState() {
    const bool sale = till_->SaleInProgress();
    PanelCAIXALIVRE->setVisible(!sale);
    PanelVENDA->setVisible(sale);
    BOTAOINICIARVENDA->setEnabled(!sale);
    MenuItemManutNFCe->setEnabled(!sale);
    MenuItemENVIARNFCEOFFLINE->setEnabled(!sale);
    ShowTotals();
}

// Fills the one total that has no bound column. With the query closed or empty the label is
// blanked, so the additions of an earlier note do not linger.
void TFormPDV::ShowTotals() {
    const db::Query& n = till_->Engine().QRYNOTA;
    LabelTOTALACRESCIMO->setText(n.Active() && !n.IsEmpty()
                                     ? Q(FormatFloat("0,.00", invoicing::NotaActions::Additions(n)))
                                     : QString());
}

// The till's Offline answer is the only source for the two check marks and the red banner, so
// exactly one entry is checked after this.
void TFormPDV::ShowEmissionMode() {
    MenuItemEMISSAONORMAL->setChecked(!till_->Offline());
    MenuItemEMISSAOOFFLINE->setChecked(till_->Offline());
    LabelCONTINGENCIA->setVisible(till_->Offline());
}

// Does nothing while the field is hidden, as it is when no sale is open, so handlers can call it
// without asking first.
void TFormPDV::FocusCode() {
    if (EDTCODIGO_PRODUTO->isVisible()) EDTCODIGO_PRODUTO->setFocus();
}

// The entry defaults are an empty code, quantity 1 and unit value 0. The customer document is not
// touched, since it belongs to the whole sale and not to one item.
void TFormPDV::ResetItemEntry() {
    EDTCODIGO_PRODUTO->clear();
    EDTQUANTIDADE->SetValue(Money::FromInt(1));
    EDTVALORUNITARIO->SetValue(Money());
}

// ------------------------------------------------------------------ the sale

void TFormPDV::BOTAOINICIARVENDAClick() {
    // The sale is started before any field is cleared; if this throws, the screen stays as it was.
    till_->StartSale();
    ResetItemEntry();
    EDTDOCUMENTOCLIENTE->clear();
    BOTAOINCLUIRCLIENTE->setText("INCLUIR CLIENTE");
    // The sale panel must be made visible before FocusCode, which skips a hidden field.
    UpdateState();
    FocusCode();
}

void TFormPDV::BOTAOINCLUIRITEMClick() {
    ClearFocusedControl();
    const std::string code = EDTCODIGO_PRODUTO->text().toStdString();
    // A blank code is refused before the fields are reset, so a quantity already typed is kept for
    // the next try.
    if (Trim(code).empty()) {
        FocusCode();
        throw std::runtime_error("Informe o Código do Produto!");
    }
    try {
        // A quantity that does not read as an amount counts as 1.
        till_->AddItem(code, EDTQUANTIDADE->Value().value_or(Money::FromInt(1)));
    } catch (...) {
        // A failed item also clears the entry and returns the focus, so the next code does not get
        // appended to the rejected one. The error is then thrown on to be shown.
        ResetItemEntry();
        FocusCode();
        throw;
    }
    ResetItemEntry();
    FocusCode();
}

void TFormPDV::BOTAOBUSCARITEMClick() {
    if (!till_->SaleInProgress()) return;
    registry::TFormSelecionaEstoqueItem search(this);
    // Choosing a product only fills in its code and price. It enters the sale when the operator
    // confirms with the button or Enter, which leaves time to set the quantity.
    if (search.ShowModal() == ui::ModalResult::Ok && !search.QRY.IsEmpty()) {
        EDTCODIGO_PRODUTO->setText(Q(search.QRY.FieldByName("CODIGO_PRODUTO").AsString()));
        EDTVALORUNITARIO->SetValue(search.QRY.FieldByName("VALOR_UNITARIO_VENDA").AsCurrency());
    }
    FocusCode();
}

void TFormPDV::BOTAOINCLUIRCLIENTEClick() {
    const std::string typed = EDTDOCUMENTOCLIENTE->text().toStdString();
    // Blank text is ignored, so pressing the button on an empty field leaves the current customer
    // alone.
    if (Trim(typed).empty()) return;
    // True from the till means the customer data was erased, which the operator is told; the
    // caption below then follows from whether a recipient remains.
    if (till_->SetConsumerDocument(typed)) ui::ShowMessage("Dados do Cliente foram Apagados!");
    if (till_->HasRecipient()) {
        BOTAOINCLUIRCLIENTE->setText("ALTERAR CLIENTE");
        // A recipient the till wants registered opens the person form, prefilled from the note.
        if (till_->RecipientToRegister()) {
            const db::Query& d = till_->Engine().QRYNOTA_DESTINATARIO;
            registry::TFormPESSOA person;
            person.LabelTITULO_TOPO->setText("Incluir Novo Cliente...");
            auto t = [&](const char* column) { return Text(d, column); };
            // The values are matched by position, so their order must follow the parameters of
            // FillFromFiscalData; the fourth is left blank on purpose of this call.
            person.FillFromFiscalData(t("DOCUMENTO"), t("IE"), t("NOME"), "", t("UF_CIDADE"), t("CEP"),
                                      t("ENDERECO"), t("ENDER_NUMERO"), t("ENDER_COMPLEMENTO"), t("ENDER_BAIRRO"),
                                      t("TELEFONE"), d.FieldByName("ID_CIDADE").AsInteger(),
                                      d.FieldByName("ID_PAIS").AsInteger());
            // The note is linked to the person only when the form ended with Ok and its row has a
            // positive ID; otherwise the recipient keeps just the data already on the note.
            if (person.ShowModal() == ui::ModalResult::Ok && person.QRY.FieldByName("ID").AsInteger() > 0)
                till_->SetRecipientPerson(person.QRY.FieldByName("ID").AsInteger());
        }
    } else {
        BOTAOINCLUIRCLIENTE->setText("INCLUIR CLIENTE");
    }
    FocusCode();
}

void TFormPDV::BOTAOBUSCARCLIENTEClick() {
    if (!till_->SaleInProgress()) return;
    registry::TFormSelecionaPessoa search(this);
    if (search.ShowModal() == ui::ModalResult::Ok && !search.QRY.IsEmpty())
        till_->Engine().CopyRecipient(search.QRY.FieldByName("ID").AsInteger());
    // Asked outside the branch above, so caption and document field are also brought into line
    // when the search was cancelled but the note already had a recipient.
    if (till_->HasRecipient()) {
        BOTAOINCLUIRCLIENTE->setText("ALTERAR CLIENTE");
        EDTDOCUMENTOCLIENTE->setText(Q(Text(till_->Engine().QRYNOTA_DESTINATARIO, "DOCUMENTO")));
    }
    FocusCode();
}

// Called by the engine, not by a button. It blocks until the dialog closes, and only Ok counts as
// acceptance.
bool TFormPDV::EditRecipient(invoicing::NotaEngine& engine, bool indicatorEnabled) {
    invoicing::TFormNOTADestinatario editor(engine, indicatorEnabled, this);
    return editor.ShowModal() == ui::ModalResult::Ok;
}

void TFormPDV::AlterarItemClick() {
    db::Query& items = till_->Engine().QRYNOTA_ITEM;
    if (items.IsEmpty()) return;
    // The row enters edit mode before the dialog opens, so the changes stay pending until they are
    // posted or cancelled below.
    items.Edit();
    TFormPDVItem editor(till_->Sale(), this);
    const bool ok = editor.ShowModal() == ui::ModalResult::Ok;
    if (!ok) {
        // The state is tested again because the row may have left edit mode while the dialog was
        // open; the same holds for the post below.
        if (items.IsEditing()) items.Cancel();
        return;
    }
    if (items.IsEditing()) items.Post();
    // The totals are computed after the post so that they include the changed row.
    till_->Engine().RecalculateTotals();
}

void TFormPDV::ExcluirItemClick() {
    if (till_->ItemCount() == 0) return;
    if (ui::Confirm("Deseja mesmo Excluir o Item Selecionado ?")) till_->DeleteCurrentItem();
}

void TFormPDV::DescontoTodosItensClick() {
    std::string answer;
    // Leaving the prompt without confirming changes no item. A confirmed answer goes to the till
    // as typed, since reading the percentage is its task.
    if (!InputQueryFn("Desconto", kDiscountPrompt, answer)) return;
    till_->DiscountAllItems(answer);
}

void TFormPDV::BOTAOCANCELARClick() {
    if (!ui::Confirm("Deseja mesmo Cancelar ?")) return;
    // The cancellation comes first, because UpdateState asks the till whether a sale is still
    // open.
    till_->CancelSale();
    UpdateState();
}

void TFormPDV::BOTAOPAGAMENTOClick() {
    ClearFocusedControl();
    try {
        // Reports a sale that cannot be paid yet by throwing, so the payment window is never built
        // for it. The focus then returns to the code field, where the operator can go on.
        till_->CheckReadyForPayment();
    } catch (...) {
        if (till_->SaleInProgress()) FocusCode();
        throw;
    }
    TFormPDVPagamento payment(till_->Sale(), this);
    const bool onTerm = till_->Engine().GetAcceptsInstalments();
    payment.BTNPRAZO->setEnabled(onTerm);
    // A down payment needs both permissions: with down payments accepted but instalments not, the
    // field stays disabled.
    payment.DBEditVALORENTRADA->setEnabled(onTerm && till_->Engine().GetAcceptsDownPayment());
    // Any result but Ok goes back to the open sale with its items, and payment can be called again
    // later.
    if (payment.ShowModal() != ui::ModalResult::Ok) return;
    till_->FinishSale();
    UpdateState();
}

void TFormPDV::BOTAOSAIRClick() { Close(); }

// Decides whether the window may close. An open sale has to be paid or cancelled first.
bool TFormPDV::CanClose() {
    if (!till_->SaleInProgress()) return true;
    // the till never closes over a sale, and says why
    ui::ShowWarning("Existe uma venda em andamento!\r\n\r\nFinalize-a (F12 - PAGAMENTO) ou cancele-a "
                    "(CANCELAR ou Esc) antes de sair.");
    return false;
}

// Handles the keyboard for the whole window, trying the most specific meaning first: quantity
// steps, then Enter by focused field, then the shortcut keys. The first two set key to 0 and
// return, so the base class does not see a key already used.
void TFormPDV::FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
    // Read once on entry, so a key acts on the state it was pressed in: Esc cancels an open sale,
    // and closes the window only if there was none.
    const bool sale = till_->SaleInProgress();
    QWidget* focused = focusWidget();
    if (focused == EDTCODIGO_PRODUTO || focused == EDTQUANTIDADE) {
        // Stepping works only from the code and quantity fields; elsewhere the same keys keep
        // their usual meaning.
        if (const int step = QuantityStep(key); step != 0) {
            // An unreadable quantity is taken as 1 before the step is applied.
            EDTQUANTIDADE->SetValue(StepQuantity(EDTQUANTIDADE->Value().value_or(Money::FromInt(1)), step));
            key = 0;
            return;
        }
    }
    // Qt reports the main Enter key and the keypad one as different keys, so both are tested.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (focused == EDTCODIGO_PRODUTO || focused == EDTQUANTIDADE || focused == EDTVALORUNITARIO) {
            key = 0;
            // The handler is called directly here and may throw, for example on an empty code, so
            // the call needs its own guard.
            ui::Guarded([&] { BOTAOINCLUIRITEMClick(); });
            return;
        }
        if (focused == EDTDOCUMENTOCLIENTE) {
            key = 0;
            ui::Guarded([&] { BOTAOINCLUIRCLIENTEClick(); });
            return;
        }
    }
    ui::Guarded([&] {
        switch (key) {
            case Qt::Key_Escape:
                if (sale) BOTAOCANCELARClick();
                else BOTAOSAIRClick();
                break;
            case Qt::Key_F1:
                // During a sale F1 only brings the focus back to the code field; it does not start
                // a second sale over the first.
                if (sale) FocusCode();
                else BOTAOINICIARVENDAClick();
                break;
            case Qt::Key_F3:
                if (sale) BOTAOBUSCARITEMClick();
                break;
            case Qt::Key_F12:
                if (sale) BOTAOPAGAMENTOClick();
                break;
            default:
                break;
        }
    });
    ui::Form::FormKeyDown(key, modifiers);
}

// ------------------------------------------------------------------ the configuration menu

void TFormPDV::MenuItemEMISSAONORMALClick() {
    till_->SetNormalEmission();
    // A click on a checkable entry flips its mark by itself, so choosing the mode already active
    // would uncheck it. Setting the marks again from the till corrects that.
    ShowEmissionMode();
}

void TFormPDV::MenuItemEMISSAOOFFLINEClick() {
    till_->SetOfflineEmission();
    ShowEmissionMode();
}

void TFormPDV::MenuItemENVIARNFCEOFFLINEClick() { till_->SendPendingOfflineNotes(); }

void TFormPDV::MenuItemManutNFCeClick() {
    // Opens note maintenance for the same series as this till. The menu entry is disabled while a
    // sale is open.
    invoicing::TFormNOTA notes(dm_, dfe_, till_->Engine().SeriesId, this);
    notes.ShowModal();
}

void TFormPDV::MenuItemStatusServicoClick() { dfe_.ShowNFCeServiceStatus(); }

void TFormPDV::MenuItem3Click() {
    operations::TFormConfigBalanca settings(dm_.BasePath);
    settings.ShowModal();
    // The dialog's result is not looked at: the settings are read again however it was closed.
    ApplyScaleSettings();
}

void TFormPDV::MenuItem4Click() {
    invoicing::TFormConfigImpressaoDANFCe settings(dfe_.BasePath());
    settings.ShowModal();
}

}  // namespace qk::pos
