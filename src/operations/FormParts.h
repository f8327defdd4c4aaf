#pragma once
// The small widget pieces the operations screens build with.
#include <initializer_list>

class QPushButton;
class QWidget;

namespace qk::ui {
class Form;
}

namespace qk::operations {

// A button by its control name that Enter does not press by default.
QPushButton* NewButton(QWidget* parent, const char* name, const char* caption);

// The widgets side by side in one row, the first taking the spare width.
QWidget* InRow(QWidget* parent, std::initializer_list<QWidget*> widgets);

// "Selecionar" and "Cancelar" of a choice dialog, ending it with OK or Cancel.
QWidget* ChoiceButtons(ui::Form& dialog, QPushButton*& select, QPushButton*& cancel);

}  // namespace qk::operations
