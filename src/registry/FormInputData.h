/*
 * Declares the date prompt: the caller constructs it, shows it modally and, after Ok, reads the
 * answer with GetDate.
 */
#pragma once
#include <string>

#include "platform/text/DateTime.h"
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace qk::ui {
class DateEdit;
}

namespace qk::registry {

// A modal prompt for one date.
class TFormInputData : public ui::Form {
public:
    // The date given is the one shown first.
    TFormInputData(const std::string& title, const qk::DateTime& date);

    QLabel* PanelTITULO = nullptr;
    ui::DateEdit* DateEdit1 = nullptr;
    QPushButton* BTNCONFIRMAR = nullptr;
    QPushButton* BTNCANCELAR = nullptr;

    qk::DateTime GetDate() const;

    void BTNCONFIRMARClick();
};

}  // namespace qk::registry
