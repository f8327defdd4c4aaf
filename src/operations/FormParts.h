#pragma once
// The small widget pieces the operations screens build with.
#include <functional>
#include <initializer_list>

class QFormLayout;
class QPushButton;
class QWidget;

namespace qk::ui {
class DataSource;
class DBEdit;
class DBLookupComboBox;
class Form;
}  // namespace qk::ui

namespace qk::operations {

// A button by its control name that Enter does not press by default.
QPushButton* NewButton(QWidget* parent, const char* name, const char* caption);

// The widgets side by side in one row, the first taking the spare width.
QWidget* InRow(QWidget* parent, std::initializer_list<QWidget*> widgets);

// "Selecionar" and "Cancelar" of a choice dialog, ending it with OK or Cancel.
QWidget* ChoiceButtons(ui::Form& dialog, QPushButton*& select, QPushButton*& cancel);

// An edit box on field of source, named "DBEdit" + field, as a row of the form layout.
ui::DBEdit* FieldEdit(ui::DataSource* source, QFormLayout* layout, QWidget* parent, const char* label,
                      const char* field);

// A list bound to field of source, choosing by ID among list's rows shown by listField.
ui::DBLookupComboBox* NewLookup(QWidget* parent, ui::DataSource* source, const char* field, ui::DataSource* list,
                                const char* listField);

// One button of a window's bottom bar and what its click does (nothing for
// a button that stays disabled).
struct BarButton {
    QPushButton** member;
    const char* name;
    const char* caption;
    std::function<void()> click;
};
// The bottom bar of the buttons, in their order.
QWidget* ButtonBar(ui::Form& window, std::initializer_list<BarButton> buttons);

}  // namespace qk::operations
