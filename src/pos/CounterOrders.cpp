/*
 * Drives the shared order engine the way the counter needs it. Start drops whatever is being typed
 * and opens a new order, LookupCode and AddItem turn a typed or scanned code into a product or an
 * item, and Save hands the order to the engine. The lookup, item, discount and customer methods
 * ask InProgress first, so before Start they change nothing.
 */
#include "pos/CounterOrders.h"

#include <stdexcept>
#include <typeinfo>

#include "app/DM.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/Dialogs.h"
#include "pos/PdvSale.h"
#include "registry/FormHelpers.h"
#include "registry/ItemLookup.h"
#include "registry/RegistryCommon.h"

namespace qk::pos {

namespace {

// Text that does not parse gives nothing instead of an error, so each caller picks its own
// default: AddItem takes 1 for the quantity and 0 for the unit value.
std::optional<Money> Number(const std::string& text) {
    Money m;
    if (!Money::TryParse(Trim(text), m)) return std::nullopt;
    return m;
}

}  // namespace

CounterOrders::CounterOrders(app::TDM& dm)
    : Order(dm), dm_(dm), QRYBUSCA(dm.CONEXAO, dm.Trans, "QRYBUSCA", "FormPEDIDOPDV") {}

bool CounterOrders::InProgress() const { return Order.QRYPEDIDO.State() == db::DatasetState::Insert; }

bool CounterOrders::Start(int type) {
    // the counter takes exits and returns; a purchase order is the order form's
    if (type < 0 || type > 2) return false;
    Cancel();
    Order.NewOrder(type);
    return true;
}

std::optional<CodeLookup> CounterOrders::LookupCode(const std::string& code) {
    CodeLookup r;
    if (!InProgress() || Trim(code).empty()) return std::nullopt;
    // The query closes on every way out of this function, so the fields must be copied into the
    // result before returning.
    registry::ClosesOnExit closes(QRYBUSCA);
    const registry::ItemCode itemCode(code);
    const std::optional<registry::ItemMatch> match = operations::Orders::FindProduct(QRYBUSCA, itemCode);
    if (!match) return r;
    r.found = true;
    r.name = QRYBUSCA.FieldByName("NOME").AsString();
    r.price = QRYBUSCA.FieldByName("VALOR_UNITARIO_VENDA").AsCurrency();
    const std::string mode = UpperCase(Trim(QRYBUSCA.FieldByName("BALANCA_INTEGRACAO").AsString()));
    // Only a scale label of a product whose mode is not "N" goes on to be added at once; any other
    // match returns name and price with addNow still false.
    if (*match != registry::ItemMatch::ScaleLabel || mode == "N") return r;
    const registry::ScaleLabel& label = *itemCode.Label();
    const std::optional<Money> q = label.Quantity(mode, r.price);
    // An empty result means the label could not be used; a code that matches no product returns a
    // result with found false instead.
    if (!q) return std::nullopt;
    r.addNow = true;
    r.productCode = label.productCode;
    r.quantity = *q;
    return r;
}

bool CounterOrders::AddItem(const std::string& code, const std::string& quantityText, const std::string& unitText) {
    if (Trim(code).empty()) throw std::runtime_error("Informe o Código do Produto!");
    if (!InProgress()) return false;
    try {
        Order.AddItem(code, Number(quantityText).value_or(Money::FromInt(1)), Number(unitText).value_or(Money()));
    } catch (const std::runtime_error& e) {
        // at the counter a code that matches nothing is told, not a failure
        if (typeid(e) != typeid(std::runtime_error) || e.what() != operations::kProductNotFound) throw;
        // The type must be exactly runtime_error to get here; a derived exception is thrown on to
        // the caller.
        ui::ShowMessage(e.what());
        return false;
    }
    return true;
}

void CounterOrders::DeleteItem() {
    db::Query& items = Order.QRYPEDIDO_ITEM;
    if (items.IsEmpty()) return;
    // A pending edit is dropped before the row goes, and the totals follow once it is gone.
    if (items.IsEditing()) items.Cancel();
    items.Delete();
    Order.RecalculateTotals();
}

void CounterOrders::DiscountAll(const std::string& answer) {
    if (!InProgress() || Order.QRYPEDIDO_ITEM.IsEmpty()) return;
    if (const std::optional<Money> p = DiscountPercent(answer)) Order.DiscountByPercent(*p);
}

void CounterOrders::SetCustomer(int personId) {
    if (InProgress()) Order.QRYPEDIDO.FieldByName("ID_CLIENTE").SetAsInteger(personId);
}

bool CounterOrders::ClearCustomer() {
    db::Field& customer = Order.QRYPEDIDO.FieldByName("ID_CLIENTE");
    if (!InProgress() || customer.IsNull()) return false;
    customer.Clear();
    return true;
}

int CounterOrders::Save() {
    if (Order.QRYPEDIDO_ITEM.IsEmpty()) throw std::runtime_error("Selecione pelo menos um Produto!");
    return Order.Save();
}

void CounterOrders::Cancel() {
    Order.Cancel();
    Order.LoadOrder(0);
}

}  // namespace qk::pos
