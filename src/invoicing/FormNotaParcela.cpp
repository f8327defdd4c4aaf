/*
 * Edits one instalment in the owner's QRYNOTA_PARCELA through bound controls and reports the
 * outcome as the modal result; posting or cancelling the row is left to the caller, which must
 * have put it in insert or edit.
 */
#include "invoicing/FormNotaParcela.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "invoicing/EditorButtons.h"
#include "invoicing/NotaEngine.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Dialogs.h"

namespace qk::invoicing {

TFormNotaParcela::TFormNotaParcela(NotaEngine& owner, QWidget* parent)
    : ui::Form(parent), DTSNOTA_PARCELA1(&owner.QRYNOTA_PARCELA), owner_(owner) {
    setObjectName("FormNotaParcela");
    setCaption("Parcela");
    // no title-bar buttons: the caller decides by the buttons below
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout();
    layout->addLayout(fields);
    auto* due = new ui::DBDateEdit(&DTSNOTA_PARCELA1, "DATA_VENCIMENTO", this);
    due->setObjectName("DBDateEditDATA_VENCIMENTO");
    fields->addRow("Data de Vencimento", due);
    auto* value = new ui::DBEdit(&DTSNOTA_PARCELA1, "VALOR_PARCELA", this);
    value->setObjectName("DBEditVALOR_PARCELA");
    fields->addRow("Valor da Parcela", value);
    auto* buttons = new QHBoxLayout();
    layout->addLayout(buttons);
    buttons->addStretch();
    AddSaveCancel(*this, buttons, BTNGRAVAR, BTNCANCELAR, [this] { BTNGRAVARClick(); },
                  [this] { BTNCANCELARClick(); });
}

void TFormNotaParcela::BTNGRAVARClick() {
    // Leaving the focused field first lets a value still being typed reach the row before it is
    // validated.
    ClearFocusedControl();
    // Ok is set after the validation returns, so an exception from it keeps the dialog open with
    // the row as typed.
    owner_.ValidateInstalment();
    SetModalResult(ui::ModalResult::Ok);
}

void TFormNotaParcela::BTNCANCELARClick() {
    ConfirmCancel(*this);
}

}  // namespace qk::invoicing
