#pragma once
#include <functional>

class QBoxLayout;
class QPushButton;

namespace qk::ui {
class Form;
}

namespace qk::invoicing {

// The "Gravar" and "Cancelar" of a row editor, added to the row and connected.
void AddSaveCancel(ui::Form& form, QBoxLayout* row, QPushButton*& save, QPushButton*& cancel,
                   std::function<void()> onSave, std::function<void()> onCancel);

// "Deseja mesmo Cancelar ?"; Yes ends the editor without OK.
void ConfirmCancel(ui::Form& form);

}  // namespace qk::invoicing
