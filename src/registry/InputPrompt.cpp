/*
 * Gives small prompt windows a shared look and offers a ready one-line question. BuildPrompt lays
 * out title, input and buttons on a form the caller owns and wires only the cancel button; the
 * caller connects the confirm button through the returned pointers. QtInputQuery needs none of
 * this and uses Qt's own input dialog.
 */
#include "registry/InputPrompt.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/ProgramImages.h"

namespace qk::registry {

// The form must not have a layout yet, as this installs its top one. Adding the input to it makes
// the form the input's parent and owner.
Prompt BuildPrompt(ui::Form& form, const std::string& title, QWidget* input) {
    // CustomizeWindowHint drops the default title-bar hints, so only the title is asked for and no
    // close button.
    form.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    form.setSizeGripEnabled(false);
    auto* root = new QVBoxLayout(&form);
    auto* panel = new QLabel(QString::fromStdString(title), &form);
    panel->setObjectName("PanelTITULO");
    panel->setStyleSheet("#PanelTITULO { background: white; font-weight: bold; padding: 8px; }");
    root->addWidget(panel);
    root->addWidget(input);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* confirm = new QPushButton("Confirmar", &form);
    confirm->setObjectName("BTNCONFIRMAR");
    auto* cancel = new QPushButton("Cancelar", &form);
    cancel->setObjectName("BTNCANCELAR");
    ui::ButtonGlyphs().AssignTo(confirm, 8);
    ui::ButtonGlyphs().AssignTo(cancel, 3);
    for (auto* b : {confirm, cancel}) {
        // Otherwise Enter pressed in the input could trigger one of the buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    form.ConnectClick(cancel, [&form] { form.Close(); });
    // Keeps the window at the size its contents ask for, so the user cannot resize it.
    root->setSizeConstraint(QLayout::SetFixedSize);
    return {panel, confirm, cancel};
}


bool QtInputQuery(const std::string& title, const std::string& prompt, std::string& value) {
    bool ok = false;
    QString text = QInputDialog::getText(nullptr, QString::fromStdString(title), QString::fromStdString(prompt),
                                         QLineEdit::Normal, QString::fromStdString(value), &ok);
    // Confirming an empty box counts as an answer: the result is true and the value becomes empty.
    if (ok) value = text.toStdString();
    return ok;
}

}  // namespace qk::registry
