/*
 * Builds a dialog with a coloured status strip above a text box for the answer, and lets callers
 * change the two separately. Text and colour of the strip are independent, so a caller that
 * changes the outcome sets both; a new window starts red with a waiting text. Escape hides the
 * window, while the close handler also empties the answer.
 */
#include "registry/FormStatus1.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

#include "platform/ui/MemoText.h"
#include "platform/ui/ProgramImages.h"

namespace qk::registry {

TFormStatus1::TFormStatus1() {
    setObjectName("FormStatus1");
    setCaption("Comunicação");
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // Showing the window leaves keyboard focus where the user is working.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setObjectName("Image1");
    ui::WindowImages().AssignTo(picture, 31);
    lblStatus = new QLabel("Aguardando resposta...", this);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setAutoFillBackground(true);
    QFont bold = lblStatus->font();
    bold.setBold(true);
    lblStatus->setFont(bold);
    top->addWidget(picture);
    top->addWidget(lblStatus, 1);
    root->addLayout(top);
    MemoResposta = new QPlainTextEdit(this);
    MemoResposta->setObjectName("MemoResposta");
    MemoResposta->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    root->addWidget(MemoResposta, 1);
    ShowStatusRed();
    resize(600, 400);
}

void TFormStatus1::SetStatusText(const std::string& text) { lblStatus->setText(QString::fromStdString(text)); }

void TFormStatus1::ShowStatusRed() { lblStatus->setStyleSheet("background: red; color: white; padding: 6px;"); }

void TFormStatus1::ShowStatusGreen() { lblStatus->setStyleSheet("background: green; color: white; padding: 6px;"); }

// The cursor goes back to the start so that a long answer is read from its first line.
void TFormStatus1::SetResponseText(const std::string& text) {
    MemoResposta->clear();
    ui::SetMemoText(*MemoResposta, text);
    MemoResposta->moveCursor(QTextCursor::Start);
}

// The base handler runs first and may change the key, which is passed by reference. Setting it to
// 0 marks Escape as used up.
void TFormStatus1::FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
    Form::FormKeyDown(key, modifiers);
    if (key != Qt::Key_Escape) return;
    key = 0;
    hide();
}

void TFormStatus1::FormClose() {
    MemoResposta->clear();
    Form::FormClose();
}

}  // namespace qk::registry
