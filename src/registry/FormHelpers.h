#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Query.h"
#include "registry/RegistryCommon.h"

class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qk::ui {
class DataSource;
class DBCheckBox;
}  // namespace qk::ui

namespace qk::registry {

class TFormBase;

// A plain edit box carrying its control name.
QLineEdit* NewLineEdit(const char* name, QWidget* parent);
// A button carrying its control name that Enter does not press (Enter moves
// on); with a glyph of the program's button images when one is given.
QPushButton* NewButton(const char* name, const char* caption, QWidget* parent, int glyph = -1);
// Only digits can be typed into the box.
void AcceptDigitsOnly(QLineEdit* edit);
// The check box "Ativo / Em uso ?" on the form's ATIVO column, on its edit tab.
ui::DBCheckBox* NewActiveCheckBox(TFormBase& form, const std::string& caption = "Ativo / Em uso ?");

// A read-only line of the current row: its caption and field.
struct PanelField {
    const char* caption;
    const char* field;
};
// One captioned text per field, a line each, on parent; the grid comes back
// so that a caller can add lines of its own.
QGridLayout* AddFieldPanel(QWidget* parent, ui::DataSource* source, const std::vector<PanelField>& fields);

// Opens a registration where its choice is made (the "..." beside a list),
// so that a first note does not wait for another window; the list, when
// given, is read again with what was registered.
template <class Registration>
void OpenRegistration(db::Query* list = nullptr) {
    {
        Registration form;
        form.ShowModal();
    }
    if (list) {
        list->Close();
        list->Open();
    }
}
// True when the statement's count is zero: a picker with nothing to offer.
bool NothingToPick(db::Connection& conn, db::Transaction& trans, const std::vector<std::string>& count);

// The group (part of its name) and code (product code, or barcode too when
// it is a valid GTIN) conditions of the item searches, when filled.
void AddItemFilters(std::vector<std::string>& lines, Params& params, const std::string& group, const std::string& code);
// The latest stored balance of an item (of any company user), 0 without rows.
double LatestItemBalance(db::Query& q, const db::Value& itemId);

}  // namespace qk::registry
