#pragma once
#include <optional>
#include <string>

#include "operations/Orders.h"
#include "platform/text/Money.h"

namespace qk::app {
class TDM;
}

namespace qk::pos {

// What leaving the code field found.
struct CodeLookup {
    bool found = false;
    std::string name;
    Money price;
    // A weighed label: the item goes in at once, by its product code, with
    // the label's quantity.
    bool addNow = false;
    std::string productCode;
    Money quantity;
};

// Orders, quotations and returns taken at the counter: the order tables'
// engine driven the counter's way. Nothing is written before Save.
class CounterOrders {
public:
    explicit CounterOrders(app::TDM& dm);

    operations::Orders Order;

    // An order is being typed.
    bool InProgress() const;
    // A new order of the type dialog's choice, dropping the one in progress;
    // false for a choice that starts none (the purchase order).
    bool Start(int type);
    // The product of a code, barcode or scale label; nothing for a label of
    // a unit whose mode the counter does not know. A value label of a
    // product without a price is refused.
    std::optional<CodeLookup> LookupCode(const std::string& code);
    // The item of the code with the quantity (default 1) and unit value
    // (default 0) typed; "Informe o Código do Produto!". A code that matches
    // nothing adds nothing and says "Produto Não Encontrado!"; false then.
    bool AddItem(const std::string& code, const std::string& quantityText, const std::string& unitText);
    // The current item leaves the order.
    void DeleteItem();
    // Every item discounted by a percentage that acts (0 < P <= 100); others do nothing.
    void DiscountAll(const std::string& answer);
    void SetCustomer(int personId);
    // True when a customer was set and is now cleared.
    bool ClearCustomer();
    // "Selecione pelo menos um Produto!"; then the order, its items and their
    // stock written in one commit; a failure leaves the order as typed.
    int Save();
    // The order in progress dropped.
    void Cancel();

private:
    app::TDM& dm_;
    db::Query QRYBUSCA;
};

}  // namespace qk::pos
