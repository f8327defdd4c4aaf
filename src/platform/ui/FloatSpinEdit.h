#pragma once

#include <QDoubleSpinBox>

namespace qk::ui {

// A decimal spin box that writes and reads "1234,56" by the program's own
// number texts ("." is taken as the separator too), whatever the machine's
// locale.
class FloatSpinEdit : public QDoubleSpinBox {
public:
    explicit FloatSpinEdit(QWidget* parent = nullptr);

    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
};

}  // namespace qk::ui
