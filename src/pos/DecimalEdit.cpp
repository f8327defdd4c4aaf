/*
 * A line edit for amounts that filters each typed character and converts between its text and
 * Money.
 */
#include "pos/DecimalEdit.h"

#include <QKeyEvent>

#include "app/Funcoes.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/KeyPress.h"

namespace qk::pos {

DecimalEdit::DecimalEdit(QWidget* parent) : QLineEdit(parent) {}

std::optional<Money> DecimalEdit::Value() const {
    Money m;
    if (!Money::TryParse(Trim(text().toStdString()), m)) return std::nullopt;
    return m;
}

void DecimalEdit::SetValue(Money v) { setText(QString::fromStdString(FormatFloat("0.00", v))); }

void DecimalEdit::keyPressEvent(QKeyEvent* e) {
    static const auto filter = ui::AsciiKeyFilter(&Funcoes::FilterDecimalKey);
    // control keys (Delete, Enter) are no typing
    const QString typed = e->text();
    // Arrows carry no text, Enter and Backspace give codes below 0x20, and Delete gives 0x7F;
    // these skip the filter.
    if (typed.isEmpty() || typed.front().unicode() < 0x20 || typed.front().unicode() == 0x7F) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    const ui::KeyPressResult r = ui::RunKeyPress(filter, *e);
    if (!r.pass) {
        // Accepting without calling the base class swallows the character; an ignored event would
        // travel on to the parent widget.
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

}  // namespace qk::pos
