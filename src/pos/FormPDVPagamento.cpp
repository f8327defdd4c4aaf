/*
 * Takes the payment of a sale on a screen with two halves: payments made now with their change,
 * and a term with its instalments. The decisions belong to Payment; the handlers hand it the
 * chosen form and the typed amount, then adjust the controls to what it returns. Grids and bound
 * edits show the sale's own queries, while the payment form list and the amount are plain controls
 * read at the click. The screen closes with Ok only once Payment.Finish has returned, and with
 * Cancel otherwise, which by itself undoes no payment already entered.
 */
#include "pos/FormPDVPagamento.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "operations/FormParts.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "pos/DecimalEdit.h"
#include "pos/PdvSale.h"

namespace qk::pos {

using operations::NewButton;

TFormPDVPagamento::TFormPDVPagamento(PdvSale& owner, QWidget* parent)
    : ui::Form(parent),
      Payment(owner),
      DTSNOTA(&owner.GetNoteQuery()),
      DTSPAGTO(&owner.GetPaymentsQuery()),
      DTSPARCELA(&owner.GetInstalmentsQuery()),
      DTSPRAZO(&owner.GetTermsQuery()),
      owner_(owner) {
    setObjectName("FormPDVPagamento");
    setCaption("Pagamento");
    auto* layout = new QHBoxLayout(this);

    // the cash side: the payments and their change
    auto* cash = new QWidget(this);
    auto* c = new QVBoxLayout(cash);
    auto* form = new QFormLayout();
    c->addLayout(form);
    // Not bound to any record: it only holds the choice for the next payment, with the form's ID
    // as item data.
    DBLookupComboBoxFORMAPAGTO = new QComboBox(cash);
    DBLookupComboBoxFORMAPAGTO->setObjectName("DBLookupComboBoxFORMAPAGTO");
    form->addRow("Forma de Pagamento", DBLookupComboBoxFORMAPAGTO);
    EDITVALORPAGO = new DecimalEdit(cash);
    EDITVALORPAGO->setObjectName("EDITVALORPAGO");
    BOTAOINCLUIRPAGAMENTO = NewButton(cash, "BOTAOINCLUIRPAGAMENTO", "+");
    BOTAOINCLUIRPAGAMENTO->setToolTip("Incluir Pagamento");
    auto* amount = new QHBoxLayout();
    amount->addWidget(EDITVALORPAGO, 1);
    amount->addWidget(BOTAOINCLUIRPAGAMENTO);
    form->addRow("Valor Pagamento R$", amount);
    DBGridPAGTO = new ui::DBGrid(&DTSPAGTO, cash);
    DBGridPAGTO->setObjectName("DBGridPAGTO");
    // the kind by its name, as the invoice's grid shows it
    DBGridPAGTO->AddColumn("CALC_TIPO", "Tipo", 170);
    DBGridPAGTO->AddColumn("VALOR_PAGAMENTO", "Valor Pago R$", 110);
    DBGridPAGTO->AddColumn("VALOR_TROCO", "Troco R$", 90);
    c->addWidget(DBGridPAGTO, 1);
    PopupMenuPAGTO = new QMenu(this);
    QAction* cancelPayment = PopupMenuPAGTO->addAction("Cancelar Pagamento");
    connect(cancelPayment, &QAction::triggered, this, [this] { ui::Guarded([this] { CancelarPagamentoClick(); }); });
    DBGridPAGTO->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridPAGTO, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenuPAGTO->popup(DBGridPAGTO->viewport()->mapToGlobal(at)); });
    auto* buttons = new QHBoxLayout();
    c->addLayout(buttons);
    BTNPRAZO = NewButton(cash, "BTNPRAZO", "F5 - A PRAZO");
    BTNFINALIZAR = NewButton(cash, "BTNFINALIZAR", "F12 - Finalizar");
    BTNCANCELAR = NewButton(cash, "BTNCANCELAR", "Voltar");
    buttons->addWidget(BTNPRAZO);
    buttons->addStretch();
    buttons->addWidget(BTNFINALIZAR);
    buttons->addWidget(BTNCANCELAR);
    layout->addWidget(cash, 1);

    // the on-term side: the term and its instalments
    PanelPRAZO = new QWidget(this);
    PanelPRAZO->setObjectName("PanelPRAZO");
    auto* t = new QVBoxLayout(PanelPRAZO);
    auto* termForm = new QFormLayout();
    t->addLayout(termForm);
    DBLookupComboBoxPRAZO = new ui::DBLookupComboBox(PanelPRAZO);
    DBLookupComboBoxPRAZO->setObjectName("DBLookupComboBoxPRAZO");
    // The chosen term is written to the note's ID_PRAZO, while the terms query only supplies the
    // list. BTNGERAPARCELASClick later tests that same field.
    DBLookupComboBoxPRAZO->Bind(&DTSNOTA, "ID_PRAZO");
    DBLookupComboBoxPRAZO->setListSource(&DTSPRAZO);
    DBLookupComboBoxPRAZO->setKeyField("ID");
    DBLookupComboBoxPRAZO->setListField("PRAZO");
    termForm->addRow("Prazo Parcelamento", DBLookupComboBoxPRAZO);
    DBEditVALORENTRADA = new ui::DBEdit(&DTSNOTA, "VALOR_ENTRADA", PanelPRAZO);
    DBEditVALORENTRADA->setObjectName("DBEditVALORENTRADA");
    // the down payment comes from what the note holds
    DBEditVALORENTRADA->setReadOnly(true);
    termForm->addRow("Entrada R$", DBEditVALORENTRADA);
    BTNGERAPARCELAS = NewButton(PanelPRAZO, "BTNGERAPARCELAS", "Gerar Parcelas");
    t->addWidget(BTNGERAPARCELAS);
    DBGridPARCELA = new ui::DBGrid(&DTSPARCELA, PanelPRAZO);
    DBGridPARCELA->setObjectName("DBGridPARCELA");
    DBGridPARCELA->AddColumn("DATA_VENCIMENTO", "Vencimento", 100);
    DBGridPARCELA->AddColumn("VALOR_PARCELA", "Valor R$", 110);
    t->addWidget(DBGridPARCELA, 1);
    auto* manual = new QHBoxLayout();
    t->addLayout(manual);
    BTNINCLUSAOPARCELA = NewButton(PanelPRAZO, "BTNINCLUSAOPARCELA", "Incluir Parcela");
    BTNALTERACAOPARCELA = NewButton(PanelPRAZO, "BTNALTERACAOPARCELA", "Alterar Parcela");
    BTNEXCLUSAOPARCELA = NewButton(PanelPRAZO, "BTNEXCLUSAOPARCELA", "Excluir Parcela");
    for (QPushButton* b : {BTNINCLUSAOPARCELA, BTNALTERACAOPARCELA, BTNEXCLUSAOPARCELA}) manual->addWidget(b);
    layout->addWidget(PanelPRAZO, 1);

    ConnectClick(BOTAOINCLUIRPAGAMENTO, [this] { BOTAOINCLUIRPAGAMENTOClick(); });
    ConnectClick(BTNPRAZO, [this] { BTNPRAZOClick(); });
    ConnectClick(BTNGERAPARCELAS, [this] { BTNGERAPARCELASClick(); });
    ConnectClick(BTNFINALIZAR, [this] { BTNFINALIZARClick(); });
    ConnectClick(BTNCANCELAR, [this] { BTNCANCELARClick(); });

    // The list has to be filled before a form is preselected, because the preselection searches
    // the combo's items.
    LoadForms();
    ShowInstalmentButtons(false);
    SetCashLayout(true);
    PreselectFirstForm();
    // Proposes the whole total, so a sale settled by one payment needs no typing.
    EDITVALORPAGO->SetValue(Payment.NoteTotal());
}

// Copies the forms into the combo and leaves the query back on its first row. With the query
// closed the list stays empty, and ChosenForm then answers 0.
void TFormPDVPagamento::LoadForms() {
    db::Query& forms = owner_.GetPaymentFormsQuery();
    DBLookupComboBoxFORMAPAGTO->clear();
    if (!forms.Active()) return;
    for (forms.First(); !forms.Eof(); forms.Next())
        DBLookupComboBoxFORMAPAGTO->addItem(QString::fromStdString(forms.FieldByName("NOME").AsString()),
                                            forms.FieldByName("ID").AsInteger());
    forms.First();
}

void TFormPDVPagamento::PreselectFirstForm() {
    // If the ID is not in the list, findData gives -1, which clears the selection instead of
    // keeping the previous one.
    DBLookupComboBoxFORMAPAGTO->setCurrentIndex(DBLookupComboBoxFORMAPAGTO->findData(Payment.FirstForm()));
}

// 0 means that nothing is chosen.
int TFormPDVPagamento::ChosenForm() const {
    const int i = DBLookupComboBoxFORMAPAGTO->currentIndex();
    return i < 0 ? 0 : DBLookupComboBoxFORMAPAGTO->itemData(i).toInt();
}

void TFormPDVPagamento::ShowInstalmentButtons(bool shown) {
    for (QPushButton* b : {BTNINCLUSAOPARCELA, BTNALTERACAOPARCELA, BTNEXCLUSAOPARCELA}) b->setVisible(shown);
}

// The button names the mode it leads to, not the current one: with cash true the window is 680
// wide, the term panel is hidden and the button offers "A PRAZO"; with false it is 1250 wide and
// offers "A VISTA".
void TFormPDVPagamento::SetCashLayout(bool cash) {
    cash_ = cash;
    resize(cash ? 680 : 1250, height());
    BTNPRAZO->setText(cash ? "F5 - A PRAZO" : "F5 - A VISTA");
    PanelPRAZO->setVisible(!cash);
}

void TFormPDVPagamento::FormShow() {
    ui::Form::FormShow();
    DBLookupComboBoxFORMAPAGTO->setFocus();
}

void TFormPDVPagamento::BOTAOINCLUIRPAGAMENTOClick() {
    // Only moves the focus. The call below still runs, with 0 as the form, and leaves the decision
    // to Payment.
    if (ChosenForm() <= 0) DBLookupComboBoxFORMAPAGTO->setFocus();
    const Money remaining = Payment.AddPayment(ChosenForm(), EDITVALORPAGO->text().toStdString());
    // The returned amount becomes the next proposal. If AddPayment throws, this is skipped and the
    // typed text stays for correction.
    EDITVALORPAGO->SetValue(remaining);
}

void TFormPDVPagamento::CancelarPagamentoClick() {
    // A false result leaves the screen as it was; otherwise the form and amount go back to what
    // the constructor proposed.
    if (!Payment.CancelPayments()) return;
    PreselectFirstForm();
    DBLookupComboBoxFORMAPAGTO->setFocus();
    EDITVALORPAGO->SetValue(Payment.NoteTotal());
}

void TFormPDVPagamento::BTNPRAZOClick() {
    // Comes before the switch, so an exception here keeps the current layout. It runs in both
    // directions, also when going back to cash.
    Payment.CheckTermAllowed();
    SetCashLayout(!cash_);
}

void TFormPDVPagamento::BTNGERAPARCELASClick() {
    // An empty term only draws the focus to its list; generation is still requested below.
    if (owner_.GetNoteQuery().FieldByName("ID_PRAZO").IsNull()) DBLookupComboBoxPRAZO->setFocus();
    // Hidden first so that the manual buttons do not linger from an earlier run if generation
    // throws. They reappear only when GenerateInstalments returns false.
    ShowInstalmentButtons(false);
    ShowInstalmentButtons(!Payment.GenerateInstalments());
}

void TFormPDVPagamento::BTNFINALIZARClick() {
    // An exception here skips the modal result, so the screen stays open with the payments in
    // view.
    Payment.Finish();
    SetModalResult(ui::ModalResult::Ok);
}

void TFormPDVPagamento::BTNCANCELARClick() { SetModalResult(ui::ModalResult::Cancel); }

void TFormPDVPagamento::FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
    // Each handled key is zeroed before its action, so it stays consumed even when the action
    // fails.
    switch (key) {
        case Qt::Key_Escape:
            key = 0;
            BTNCANCELARClick();
            return;
        case Qt::Key_F5:
            key = 0;
            // The shortcut calls the handler directly, past the button, so the disabled state has
            // to be tested here.
            if (BTNPRAZO->isEnabled()) ui::Guarded([this] { BTNPRAZOClick(); });
            return;
        case Qt::Key_F12:
            key = 0;
            ui::Guarded([this] {
                // F12 serves two steps: with no payment yet it enters the proposed amount, and
                // once Payment reports one, the next press finishes the sale.
                if (Payment.HasPayments())
                    BTNFINALIZARClick();
                else
                    BOTAOINCLUIRPAGAMENTOClick();
            });
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter adds a payment only from the amount field; from other controls it goes on to
            // the base form.
            if (focusWidget() == EDITVALORPAGO) {
                key = 0;
                ui::Guarded([this] { BOTAOINCLUIRPAGAMENTOClick(); });
                return;
            }
            break;
        default:
            break;
    }
    ui::Form::FormKeyDown(key, modifiers);
}

}  // namespace qk::pos
