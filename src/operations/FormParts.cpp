/*
 * Builds the buttons, button rows and data-bound inputs of the screens, naming each input after
 * the field it edits. Qt's parent tree owns what is built: a button made with no parent gets one
 * when InRow takes it. ChoiceButtons and ButtonBar hand their buttons back through the caller's
 * pointers and leave the clicks to the form's ConnectClick.
 */
#include "operations/FormParts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/Form.h"

namespace qk::operations {

QPushButton* NewButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QWidget* InRow(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    bool first = true;
    for (QWidget* x : widgets) {
        x->setParent(w);
        l->addWidget(x, first ? 1 : 0);
        first = false;
    }
    return w;
}

// The empty QWidget goes first so that InRow gives it the spare width, which keeps the two buttons
// together at the end of the row.
QWidget* ChoiceButtons(ui::Form& dialog, QPushButton*& select, QPushButton*& cancel) {
    select = NewButton(nullptr, "BTNSELECIONAR", "Selecionar");
    cancel = NewButton(nullptr, "BTNCANCELAR", "Cancelar");
    dialog.ConnectClick(select, nullptr, ui::ModalResult::Ok);
    dialog.ConnectClick(cancel, nullptr, ui::ModalResult::Cancel);
    return InRow(&dialog, {new QWidget, select, cancel});
}

ui::DBEdit* FieldEdit(ui::DataSource* source, QFormLayout* layout, QWidget* parent, const char* label,
                      const char* field) {
    auto* e = new ui::DBEdit(source, field, parent);
    e->setObjectName(QString("DBEdit") + field);
    layout->addRow(QString::fromUtf8(label), e);
    return e;
}

// The bound field receives the ID of the chosen row, so list must carry an ID column besides
// listField.
ui::DBLookupComboBox* NewLookup(QWidget* parent, ui::DataSource* source, const char* field, ui::DataSource* list,
                                const char* listField) {
    auto* c = new ui::DBLookupComboBox(parent);
    c->setObjectName(QString("DBLookupComboBox") + field);
    c->Bind(source, field);
    c->setListSource(list);
    c->setKeyField("ID");
    c->setListField(listField);
    return c;
}

QWidget* ButtonBar(ui::Form& window, std::initializer_list<BarButton> buttons) {
    auto* bar = new QWidget(&window);
    auto* l = new QHBoxLayout(bar);
    l->setContentsMargins(0, 0, 0, 0);
    for (const BarButton& b : buttons) {
        *b.member = NewButton(bar, b.name, b.caption);
        l->addWidget(*b.member);
        // The member is already set here, so the click may use it; an empty function leaves the
        // button unconnected.
        if (b.click) window.ConnectClick(*b.member, b.click);
    }
    return bar;
}

}  // namespace qk::operations
