#pragma once
#include <optional>

#include <QLineEdit>

#include "platform/text/Money.h"

namespace qk::pos {

// An amount typed at the counter: digits, backspace and the decimal comma
// only.
class DecimalEdit : public QLineEdit {
public:
    explicit DecimalEdit(QWidget* parent = nullptr);

    // The text as an amount; nothing when it reads as none.
    std::optional<Money> Value() const;
    // Written with "0.00" (decimal comma).
    void SetValue(Money v);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace qk::pos
