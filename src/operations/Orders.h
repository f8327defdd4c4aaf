#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/Query.h"
#include "platform/text/DateTime.h"
#include "platform/text/Money.h"
#include "registry/ItemLookup.h"

namespace qk::app {
class TDM;
}

namespace qk::operations {

// One choice of the order-type dialog.
struct OrderType {
    std::string_view text;
    std::string_view ES;
    std::string_view TIPO_PEDIDO;
};
inline constexpr OrderType kOrderTypes[] = {
    {"Saída - Pedidos / Orçamentos / Pré-venda", "S", "P"},
    {"Saída - Devolução para Fornecedor", "S", "D"},
    {"Entrada - Devolução de Cliente", "E", "D"},
    {"Entrada - Pedido de Compra de Fornecedor", "E", "C"},
};

// What adding an item that matches no product raises.
inline constexpr std::string_view kProductNotFound = "Produto Não Encontrado!";

// The sales orders, returns and purchase orders (PEDIDO, PEDIDO_ITEM) as the
// order screen keeps them: the order and its items stay in the cached
// queries until Save writes them with their stock movements in one commit.
class Orders {
public:
    explicit Orders(app::TDM& dm);

    db::Query QRYPEDIDO;
    db::Query QRYPEDIDO_ITEM;  // with the calculated item columns

    // Order 0 is the empty one.
    void LoadOrder(int id);
    // A new order of kOrderTypes[type], in insert state, with the provisional
    // number the generator would give next.
    void NewOrder(int type);
    void EditOrder();

    // Adds an item by product code, barcode or scale label; the quantity
    // defaults to 1, the price to the item's sale price when not given.
    // kProductNotFound when nothing matches.
    void AddItem(const std::string& code, std::optional<qk::Money> quantity = {},
                 std::optional<qk::Money> price = {});
    // Opens q on the product of the code with what an order item takes of it
    // (ID, CODIGO_PRODUTO, CODIGO_BARRAS, NOME, VALOR_UNITARIO_VENDA, SIGLA,
    // BALANCA_INTEGRACAO).
    static std::optional<registry::ItemMatch> FindProduct(db::Query& q, const registry::ItemCode& code);
    // Marks the current item removed: it no longer counts and is saved so.
    void RemoveItem();
    void RecalculateTotals();

    // Spreads a discount over the active items by the percentage it makes of
    // their total; the rounding rest goes to the last item, so that the item
    // discounts add up to the value.
    void DiscountByValue(qk::Money value);
    void DiscountByPercent(qk::Money percent);

    // Writes the order and its items, moves the stock of the items whose
    // group moves stock on orders, commits, loads the order saved and
    // rebuilds those items' balances, every one of them (the ones another
    // station kept rebuilding are told in one warning); the order's ID. A
    // failure before the commit rolls everything back and leaves the order
    // and its items as they were before, to be saved again.
    int Save();
    void Cancel();

    // The items' balances are rebuilt after the commit through this.
    std::function<void(int year, int month, int itemId)> RecalculateBalance;
    std::function<qk::DateTime()> Now = &qk::DateTime::Now;

private:
    void FillItemCalcs(db::Dataset& d);
    app::TDM& dm_;
    db::Query QRYBUSCA;
    db::Query QRYCALCULA;
    db::Query QRYGRAVA;
    db::Query QRYGRAVA_ITEM;
};

}  // namespace qk::operations
