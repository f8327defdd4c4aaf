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

class PdvSale;

// "Item da Nota Fiscal": the sale's current item, which the sale screen has
// put in edit state; it posts on OK and cancels otherwise.
class TFormPDVItem : public ui::Form {
public:
    explicit TFormPDVItem(PdvSale& owner, QWidget* parent = nullptr);

    ui::DataSource DTSNOTA_ITEM;
    ui::DBEdit* DBEditQUANTIDADE_COM = nullptr;
    ui::DBEdit* DBEditVALOR_COM_UNITARIO = nullptr;
    ui::DBEdit* DBEditVALOR_OUTRO = nullptr;
    ui::DBEdit* DBEditVALOR_DESCONTO = nullptr;
    ui::DBEdit* DBEditVALOR_FRETE = nullptr;
    QPushButton* BOTAODESCONTOPERCENTO = nullptr;
    QPushButton* BTNGRAVAR = nullptr;
    QPushButton* BTNCANCELAR = nullptr;

    // Up, "+": one more; Down, "-": one less while above 1.
    void StepQuantity(int step);
    void BOTAODESCONTOPERCENTOClick();
    void BTNGRAVARClick();
    void BTNCANCELARClick();

    // The percentage prompt, replaceable so that a test answers it.
    std::function<bool(const std::string& title, const std::string& prompt, std::string& value)> AskValue;

protected:
    void FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;

private:
    void Recalculate();
    PdvSale& owner_;
};

}  // namespace qk::pos
