/*
 * Builds the save and cancel buttons that row editors share, and asks for confirmation before an
 * editor is closed without saving.
 */
#include "invoicing/EditorButtons.h"

#include <QBoxLayout>
#include <QPushButton>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

namespace qk::invoicing {

void AddSaveCancel(ui::Form& form, QBoxLayout* row, QPushButton*& save, QPushButton*& cancel,
                   std::function<void()> onSave, std::function<void()> onCancel) {
    save = new QPushButton("Gravar", &form);
    save->setObjectName("BTNGRAVAR");
    cancel = new QPushButton("Cancelar", &form);
    cancel->setObjectName("BTNCANCELAR");
    for (QPushButton* b : {save, cancel}) {
        // In a Qt dialog an auto-default button is pressed by Enter, so Enter in a field could
        // save or cancel the row.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    form.ConnectClick(save, std::move(onSave));
    form.ConnectClick(cancel, std::move(onCancel));
}

void ConfirmCancel(ui::Form& form) {
    if (ui::Confirm("Deseja mesmo Cancelar ?")) form.SetModalResult(ui::ModalResult::Cancel);
}

}  // namespace qk::invoicing
