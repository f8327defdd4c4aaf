/*
 * Edits one item of a sale in a modal form whose edits are bound straight to the sale's items
 * query, so typed values end up in that query's current record and the form keeps no copy. Leaving
 * an amount field, applying a percentage discount or saving has the sale recompute the item's
 * taxes on that record. The form neither starts the edit nor posts it: the record must already be
 * in edit state, and the caller acts on the modal result.
 */
#include "pos/FormPDVItem.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "invoicing/NotaRows.h"
#include "invoicing/EditorButtons.h"
#include "operations/FormParts.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBEdit.h"
#include "pos/PdvSale.h"
#include "registry/InputPrompt.h"

namespace qk::pos {

using operations::NewButton;

TFormPDVItem::TFormPDVItem(PdvSale& owner, QWidget* parent)
    : ui::Form(parent), DTSNOTA_ITEM(&owner.GetItemsQuery()), AskValue(&registry::QtInputQuery), owner_(owner) {
    setObjectName("FormPDVItem");
    setCaption("Item da Nota Fiscal");
    auto* layout = new QFormLayout(this);
    auto edit = [&](const char* label, const char* field) {
        return operations::FieldEdit(&DTSNOTA_ITEM, layout, this, label, field);
    };
    edit("Código Produto", "CODIGO_PRODUTO")->setReadOnly(true);
    edit("Código Barras", "CODIGO_BARRAS")->setReadOnly(true);
    edit("Nome / Descrição Produto", "NOME_PRODUTO")->setReadOnly(true);
    edit("Unidade", "UNIDADE_COM")->setReadOnly(true);
    DBEditQUANTIDADE_COM = edit("Quantidade", "QUANTIDADE_COM");
    DBEditVALOR_COM_UNITARIO = edit("Valor Unitário R$", "VALOR_COM_UNITARIO");
    DBEditVALOR_OUTRO = edit("Outras Despesas (+) R$", "VALOR_OUTRO");
    DBEditVALOR_DESCONTO = edit("Desconto (-) R$", "VALOR_DESCONTO");
    BOTAODESCONTOPERCENTO = NewButton(this, "BOTAODESCONTOPERCENTO", "%");
    BOTAODESCONTOPERCENTO->setToolTip("Desconto em Percentual (%)");
    layout->addRow("", BOTAODESCONTOPERCENTO);
    DBEditVALOR_FRETE = edit("Frete (+) R$", "VALOR_FRETE");
    edit("Valor Total R$", "VALOR_COM_TOTAL")->setReadOnly(true);
    // the taxes follow every amount that enters their bases, not only the
    // quantity and the price
    for (ui::DBEdit* e : {DBEditQUANTIDADE_COM, DBEditVALOR_COM_UNITARIO, DBEditVALOR_OUTRO, DBEditVALOR_DESCONTO,
                          DBEditVALOR_FRETE})
        e->OnExit = [this] { Recalculate(); };
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    invoicing::AddSaveCancel(*this, buttons, BTNGRAVAR, BTNCANCELAR, [this] { BTNGRAVARClick(); },
                             [this] { BTNCANCELARClick(); });
    layout->addRow(buttons);
    ConnectClick(BOTAODESCONTOPERCENTO, [this] { BOTAODESCONTOPERCENTOClick(); });
}

// The edit-state test matters because a field can lose focus while the record is not being edited,
// and the calculation works on the record.
void TFormPDVItem::Recalculate() {
    if (owner_.GetItemsQuery().IsEditing()) owner_.CalculateItemTaxes();
}

void TFormPDVItem::StepQuantity(int step) {
    db::Query& item = owner_.GetItemsQuery();
    if (!item.IsEditing() || step == 0) return;
    // what is being typed counts first
    DTSNOTA_ITEM.UpdateRecord();
    db::Field& quantity = item.FieldByName("QUANTIDADE_COM");
    // The pos:: qualifier is needed: inside the class the plain name finds this member, which
    // takes only the step. Taxes are not recomputed here; that waits until the field is left or
    // the item is saved.
    quantity.SetAsCurrency(pos::StepQuantity(quantity.AsCurrency(), step));
}

void TFormPDVItem::BOTAODESCONTOPERCENTOClick() {
    db::Query& item = owner_.GetItemsQuery();
    if (!item.IsEditing()) return;
    DTSNOTA_ITEM.UpdateRecord();
    std::string answer;
    if (!AskValue("Desconto", "Informe Percentual (%) de Desconto:", answer)) return;
    // An answer that yields no percentage ends here with the discount and taxes untouched.
    const std::optional<Money> p = DiscountPercent(answer);
    if (!p) return;
    ApplyDiscount(item, "VALOR_COM_TOTAL", *p);
    // Must follow the discount, which is one of the amounts entering the tax bases.
    owner_.CalculateItemTaxes();
}

void TFormPDVItem::BTNGRAVARClick() {
    // The order counts: pending text reaches the record first, the taxes are then computed from
    // it, and only then does the result tell the caller that the item can be taken.
    ClearFocusedControl();
    DTSNOTA_ITEM.UpdateRecord();
    Recalculate();
    SetModalResult(ui::ModalResult::Ok);
}

void TFormPDVItem::BTNCANCELARClick() { SetModalResult(ui::ModalResult::Cancel); }

void TFormPDVItem::FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
    // Step keys count only while the quantity has focus, so a minus typed in another field stays
    // ordinary input. Zeroing the key before the step keeps it consumed even if the step fails.
    if (focusWidget() == DBEditQUANTIDADE_COM) {
        const int step = QuantityStep(key);
        if (step != 0) {
            key = 0;
            ui::Guarded([&] { StepQuantity(step); });
            return;
        }
    }
    ui::Form::FormKeyDown(key, modifiers);
}

}  // namespace qk::pos
