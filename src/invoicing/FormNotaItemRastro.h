#pragma once

#include "platform/ui/DataSource.h"
#include "platform/ui/Form.h"

class QGroupBox;
class QPushButton;

namespace qk::ui {
class DBGrid;
}

namespace qk::invoicing {

class NotaEngine;

// "Lote / Rastreabilidade do Produto": the batch rows of the item being
// edited, in the owner's cached traceability query; they reach the database
// with the note.
class TFormNotaItemRastro : public ui::Form {
public:
    explicit TFormNotaItemRastro(NotaEngine& owner, QWidget* parent = nullptr);

    ui::DataSource DTSNOTA_ITEM_RASTRO2;
    ui::DBGrid* DBGridRASTRO = nullptr;
    QGroupBox* GroupBoxLOTE = nullptr;

    QPushButton* Button(const char* name) const;

    void BTNINCLUSAO_RASTROClick();
    void BTNALTERACAO_RASTROClick();
    void BTNCANCELAR_RASTROClick();
    void BTNGRAVAR_RASTROClick();
    void BTNEXCLUSAO_RASTROClick();
    // The batch list of the row's stock item; the chosen batch fills the row.
    void BTNBUSCAESTOQUEMOVRASTROClick();

protected:
    bool CanClose() override;

private:
    void StateChanged();
    // The rows of other items, and removed ones, stay out of the list.
    void ShowOwnRows();
    int ItemRowId() const;

    NotaEngine& owner_;
};

}  // namespace qk::invoicing
