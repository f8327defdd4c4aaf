/*
 * Edits one order item in place: the fields are bound to the caller's row, and the dialog
 * recomputes VALOR_TOTAL but leaves posting or cancelling to the caller, who reads the modal
 * result. Saving and the percentage discount both push the typed text into the row first and
 * recompute second, so they work on current values.
 */
#include "pos/FormPEDIDOPDVItem.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "invoicing/EditorButtons.h"
#include "operations/FormParts.h"
#include "operations/OperationsCommon.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "pos/PdvSale.h"
#include "registry/InputPrompt.h"

namespace qk::pos {

using operations::NewButton;

// The row is held by reference, both here and in the data source, so the dataset has to outlive
// the dialog.
TFormPEDIDOPDVItem::TFormPEDIDOPDVItem(db::Dataset& items, QWidget* parent)
    : ui::Form(parent), DTSPEDIDO_ITEM(&items), AskValue(&registry::QtInputQuery), items_(items) {
    setObjectName("FormPEDIDOPDVItem");
    setCaption("Item do Pedido");
    auto* layout = new QFormLayout(this);
    auto edit = [&](const char* label, const char* field) {
        return operations::FieldEdit(&DTSPEDIDO_ITEM, layout, this, label, field);
    };
    edit("Código Produto", "CALC_ITEM_CODIGO")->setReadOnly(true);
    edit("Código Barras", "CODIGO_BARRAS")->setReadOnly(true);
    edit("Nome / Descrição Produto", "NOME_ITEM")->setReadOnly(true);
    edit("Unidade", "CALC_ITEM_UNIDADE")->setReadOnly(true);
    DBEditQUANTIDADE = edit("Quantidade", "QUANTIDADE");
    DBEditVALOR_UNITARIO = edit("Valor Unitário R$", "VALOR_UNITARIO");
    edit("Outras Despesas (+) R$", "VALOR_OUTRO");
    edit("Desconto (-) R$", "VALOR_DESCONTO");
    BOTAODESCONTOPERCENTO = NewButton(this, "BOTAODESCONTOPERCENTO", "%");
    BOTAODESCONTOPERCENTO->setToolTip("Desconto em Percentual (%)");
    layout->addRow("", BOTAODESCONTOPERCENTO);
    edit("Frete (+) R$", "VALOR_FRETE");
    DBEditVALOR_TOTAL = edit("Valor Total R$", "VALOR_TOTAL");
    DBEditVALOR_TOTAL->setReadOnly(true);
    auto* obs = new ui::DBMemo(&DTSPEDIDO_ITEM, "OBS_ITEM", this);
    obs->setObjectName("DBMemoOBS_ITEM");
    obs->setMaximumHeight(60);
    layout->addRow("Observações", obs);
    // the total follows what is typed: the order's totals are summed from it
    for (ui::DBEdit* e : {DBEditQUANTIDADE, DBEditVALOR_UNITARIO}) e->OnExit = [this] { RecalculateItem(); };
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    invoicing::AddSaveCancel(*this, buttons, BTNGRAVAR, BTNCANCELAR, [this] { BTNGRAVARClick(); },
                             [this] { BTNCANCELARClick(); });
    layout->addRow(buttons);
    ConnectClick(BOTAODESCONTOPERCENTO, [this] { BOTAODESCONTOPERCENTOClick(); });
}

// Only unit value and quantity enter the total; discount, freight and other expenses stay in their
// own fields. Outside edit state it does nothing, since a field can be written only while the row
// is being edited.
void TFormPEDIDOPDVItem::RecalculateItem() {
    if (!items_.IsEditing()) return;
    items_.FieldByName("VALOR_TOTAL")
        .SetAsFloat(operations::TotalValue(items_.FieldByName("VALOR_UNITARIO").AsFloat(),
                                           items_.FieldByName("QUANTIDADE").AsFloat()));
}

void TFormPEDIDOPDVItem::BOTAODESCONTOPERCENTOClick() {
    if (!items_.IsEditing()) return;
    // The percentage is applied on VALOR_TOTAL, so pending text must reach the row and the total
    // be renewed before asking. With a quantity just changed from 1 to 3 at 10.00, the base has to
    // be 30.00 and not the old 10.00.
    DTSPEDIDO_ITEM.UpdateRecord();
    RecalculateItem();
    std::string answer;
    if (!AskValue("Desconto", "Informe Percentual (%) de Desconto:", answer)) return;
    // An answer that yields no percentage leaves the discount as it was.
    if (const std::optional<Money> p = DiscountPercent(answer)) ApplyDiscount(items_, "VALOR_TOTAL", *p);
}

void TFormPEDIDOPDVItem::BTNGRAVARClick() {
    // These three steps must keep their order: leave the control, write its text to the row, then
    // total. Closing first would let the caller post a row without the last input.
    ClearFocusedControl();
    DTSPEDIDO_ITEM.UpdateRecord();
    RecalculateItem();
    SetModalResult(ui::ModalResult::Ok);
}

// Values already written to the row are not undone here; the caller drops them by cancelling the
// edit.
void TFormPEDIDOPDVItem::BTNCANCELARClick() { SetModalResult(ui::ModalResult::Cancel); }

}  // namespace qk::pos
