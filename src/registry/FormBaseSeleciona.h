#pragma once
#include <string>

#include "platform/db/Query.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Form.h"

class QFormLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace qk::ui {
class DBGrid;
}

namespace qk::registry {

// The base of the dialogs that search a table and let the user pick one row.
// The caller shows the dialog modally and, on the OK result, reads the chosen
// row from QRY. The dialogs never write to the database.
class TFormBaseSeleciona : public ui::Form {
public:
    explicit TFormBaseSeleciona(const std::string& formName, QWidget* parent = nullptr);
    ~TFormBaseSeleciona() override;

    db::Query QRY;
    ui::DataSource DTS;

    QLabel* Panel1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QPushButton* BTNBUSCA = nullptr;
    ui::DBGrid* DBGrid1 = nullptr;
    QPushButton* BTNSELECIONAR = nullptr;
    QPushButton* BTNCANCELAR = nullptr;

    // The header's title text.
    void SetHeaderText(const std::string& text);

    virtual void BTNBUSCAClick();
    void BTNSELECIONARClick();
    void BTNCANCELARClick();

protected:
    void DBGrid1DblClick();

    // The descendant's search controls, inside GroupBox1, and the place below
    // the grid.
    QFormLayout* SearchLayout = nullptr;
    QVBoxLayout* BelowGrid = nullptr;

private:
    void FormCreate();
};

}  // namespace qk::registry
