#pragma once
#include <functional>
#include <string>

#include "platform/ui/DataSource.h"
#include "platform/ui/Form.h"

class QPushButton;

namespace qk::ui {
class DBEdit;
}

namespace qk::pos {

// The current item of a counter order, which the screen has put in edit
// state; it posts on OK and cancels otherwise.
class TFormPEDIDOPDVItem : public ui::Form {
public:
    explicit TFormPEDIDOPDVItem(db::Dataset& items, QWidget* parent = nullptr);

    ui::DataSource DTSPEDIDO_ITEM;
    ui::DBEdit* DBEditQUANTIDADE = nullptr;
    ui::DBEdit* DBEditVALOR_UNITARIO = nullptr;
    ui::DBEdit* DBEditVALOR_TOTAL = nullptr;
    QPushButton* BOTAODESCONTOPERCENTO = nullptr;
    QPushButton* BTNGRAVAR = nullptr;
    QPushButton* BTNCANCELAR = nullptr;

    // VALOR_TOTAL from the quantity and unit value typed, as the totals use it.
    void RecalculateItem();
    void BOTAODESCONTOPERCENTOClick();
    void BTNGRAVARClick();
    void BTNCANCELARClick();

    std::function<bool(const std::string& title, const std::string& prompt, std::string& value)> AskValue;

private:
    db::Dataset& items_;
};

}  // namespace qk::pos
