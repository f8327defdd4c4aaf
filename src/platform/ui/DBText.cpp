/*
 * Shows the bound field's display text, refreshed by ShowField, and goes blank when there is no
 * field.
 */
#include "platform/ui/DBText.h"

namespace qk::ui {

DBText::DBText(QWidget* parent) : QLabel(parent) {}

DBText::DBText(DataSource* source, const std::string& field, QWidget* parent) : DBText(parent) {
    Bind(source, field);
}

void DBText::ShowField() {
    db::Field* f = Field();
    setText(f ? QString::fromStdString(f->DisplayText()) : QString());
}

}  // namespace qk::ui
