#include "operations/FormParts.h"

#include <QHBoxLayout>
#include <QPushButton>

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

QWidget* ChoiceButtons(ui::Form& dialog, QPushButton*& select, QPushButton*& cancel) {
    select = NewButton(nullptr, "BTNSELECIONAR", "Selecionar");
    cancel = NewButton(nullptr, "BTNCANCELAR", "Cancelar");
    dialog.ConnectClick(select, nullptr, ui::ModalResult::Ok);
    dialog.ConnectClick(cancel, nullptr, ui::ModalResult::Cancel);
    return InRow(&dialog, {new QWidget, select, cancel});
}

}  // namespace qk::operations
