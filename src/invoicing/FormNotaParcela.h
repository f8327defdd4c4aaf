#pragma once

#include "platform/ui/DataSource.h"
#include "platform/ui/Form.h"

class QPushButton;

namespace qk::invoicing {

class NotaEngine;

// "Parcela": one instalment of the owner's note, in the state the caller put
// it; the caller posts on OK and cancels otherwise.
class TFormNotaParcela : public ui::Form {
public:
    explicit TFormNotaParcela(NotaEngine& owner, QWidget* parent = nullptr);

    ui::DataSource DTSNOTA_PARCELA1;
    QPushButton* BTNGRAVAR = nullptr;
    QPushButton* BTNCANCELAR = nullptr;

    void BTNGRAVARClick();
    void BTNCANCELARClick();

private:
    NotaEngine& owner_;
};

}  // namespace qk::invoicing
