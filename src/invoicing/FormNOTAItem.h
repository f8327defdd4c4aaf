#pragma once
#include <string>

#include "platform/ui/DataSource.h"
#include "platform/ui/Form.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace qk::ui {
class DBEdit;
}

namespace qk::invoicing {

class NotaEngine;

// "Item / Produto da Nota Fiscal": one item of the engine's note, in the
// state the caller put the item query in (insert, edit, or browse to view).
// It never posts or cancels the row: the caller does, by the modal result.
class TFormNOTAItem : public ui::Form {
public:
    explicit TFormNOTAItem(NotaEngine& owner, QWidget* parent = nullptr);

    ui::DataSource DTSNOTA_ITEM, DTSNOTA_ITEM_ARMA, DTSNOTA_ITEM_RASTRO;

    QLineEdit* EDITCODIGO_PRODUTO = nullptr;
    QPushButton* BTNBUSCAESTOQUEITEM = nullptr;
    QPushButton* BTNGRAVAR = nullptr;
    QPushButton* BTNCANCELAR = nullptr;
    QPushButton* BTNLOTE = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetINTERESTADUAL = nullptr;
    QGroupBox* GroupBoxSIMPLES = nullptr;
    ui::DBEdit* DBEditQUANTIDADE_COM = nullptr;
    ui::DBEdit* DBEditICMS_VALOR_BASE = nullptr;

    // The product search; on OK its code goes into the code box.
    void BTNBUSCAESTOQUEITEMClick();
    // The batch rows of the item being edited.
    void BTNLOTEClick();
    void BTNGRAVARClick();
    void BTNCANCELARClick();

protected:
    void FormShow() override;
    void FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildHeader(QWidget* parent);
    void BuildPages();
    void CodeLeft();
    // Up, +: one more; Down, -: one less while above 1.
    void StepQuantity(int key);

    NotaEngine& owner_;
};

}  // namespace qk::invoicing
