/*
 * Replaces the spin box's text conversions, which Qt calls as the user types and steps. Typed text
 * is stripped of prefix and suffix, checked and parsed; text left unacceptable gives way to the
 * current value.
 */
#include "platform/ui/FloatSpinEdit.h"

#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::ui {

namespace {
// The number part of the box's text, without prefix, suffix and blanks.
std::string NumberPart(const QDoubleSpinBox& box, const QString& text) {
    QString t = text;
    if (!box.prefix().isEmpty() && t.startsWith(box.prefix())) t.remove(0, box.prefix().size());
    if (!box.suffix().isEmpty() && t.endsWith(box.suffix())) t.chop(box.suffix().size());
    return qk::Trim(t.toStdString());
}
}  // namespace

FloatSpinEdit::FloatSpinEdit(QWidget* parent) : QDoubleSpinBox(parent) {}

QString FloatSpinEdit::textFromValue(double value) const {
    return QString::fromStdString(qk::FormatDecimalComma(value, decimals()));
}

double FloatSpinEdit::valueFromText(const QString& text) const {
    double v = 0;
    qk::TryParseDecimal(NumberPart(*this, text), v);
    return v;
}

// Intermediate lets typing go on: with a maximum of 100, "150" stays in the box but isn't
// accepted, while "12x" is Invalid and the keystroke is refused.
QValidator::State FloatSpinEdit::validate(QString& text, int&) const {
    std::string n = NumberPart(*this, text);
    for (char c : n)
        if (!(c >= '0' && c <= '9') && c != ',' && c != '.' && c != '-' && c != '+') return QValidator::Invalid;
    double v = 0;
    if (!qk::TryParseDecimal(n, v)) return QValidator::Intermediate;
    return v >= minimum() && v <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

// Prefix and suffix are added because this text replaces the box's whole content, not just the
// number.
void FloatSpinEdit::fixup(QString& text) const { text = prefix() + textFromValue(value()) + suffix(); }

}  // namespace qk::ui
