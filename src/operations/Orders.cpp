/*
 * Keeps one order and its items in memory while they are typed, and writes them with their stock
 * movements in a single transaction. NewOrder or EditOrder opens the header for editing; AddItem,
 * RemoveItem and the discounts then change item rows and end in RecalculateTotals, which carries
 * the sums to the header. Save copies the typed rows into a second pair of queries, commits, and
 * reloads the order. Removed items stay in the list marked ATIVO = "N" until then, so loops over
 * the items have to take them into account.
 */
#include "operations/Orders.h"

#include <stdexcept>

#include "app/DM.h"
#include "app/Funcoes.h"
#include "operations/OperationsCommon.h"
#include "operations/StockMovements.h"
#include "operations/Tables.h"
#include "platform/db/TransactionScope.h"
#include "platform/text/Format.h"
#include "platform/text/Validators.h"
#include "registry/StockBalance.h"
#include "registry/FormHelpers.h"

namespace qk::operations {

namespace {


// Only "N" counts as removed; an empty ATIVO is an active item.
bool IsRemoved(const db::Dataset& d) { return qk::Trim(d.FieldByName("ATIVO").AsString()) == "N"; }

qk::Money MoneyOf(const db::Dataset& d, const char* column) { return AsMoney(d.FieldByName(column).AsFloat()); }

void SetMoney(db::Dataset& d, const char* column, qk::Money value) { d.FieldByName(column).SetAsFloat(value.ToDouble()); }

}  // namespace

Orders::Orders(app::TDM& dm)
    : QRYPEDIDO(dm.CONEXAO, dm.Trans, "QRYPEDIDO", "FormPEDIDO"),
      QRYPEDIDO_ITEM(dm.CONEXAO, dm.Trans, "QRYPEDIDO_ITEM", "FormPEDIDO"),
      dm_(dm),
      QRYBUSCA(dm.CONEXAO, dm.Trans, "QRYBUSCA", "FormPEDIDO"),
      QRYCALCULA(dm.CONEXAO, dm.Trans, "QRYCALCULA", "FormPEDIDO"),
      QRYGRAVA(dm.CONEXAO, dm.Trans, "QRYGRAVA", "FormPEDIDO"),
      QRYGRAVA_ITEM(dm.CONEXAO, dm.Trans, "QRYGRAVA_ITEM", "FormPEDIDO") {
    // Each screen query and its writing twin get the same columns, because Save copies values
    // across by field name.
    for (db::Query* q : {&QRYPEDIDO, &QRYGRAVA}) {
        q->AddFields(tables::PEDIDO);
        dm.BuildInsertSQL(*q, "PEDIDO");
        dm.BuildUpdateSQL(*q, "PEDIDO", "ID");
    }
    for (db::Query* q : {&QRYPEDIDO_ITEM, &QRYGRAVA_ITEM}) {
        q->AddFields(tables::PEDIDO_ITEM);
        dm.BuildInsertSQL(*q, "PEDIDO_ITEM");
        dm.BuildUpdateSQL(*q, "PEDIDO_ITEM", "ID");
    }
    using db::FieldKind;
    using db::FieldType;
    // These fields exist on the screen query alone, not on QRYGRAVA_ITEM. Save copies only
    // DataFields, so a real table column belongs in tables::PEDIDO_ITEM instead of here.
    QRYPEDIDO_ITEM.AddField("CALC_ITEM_CODIGO", FieldType::String, 100, false, FieldKind::Calculated);
    QRYPEDIDO_ITEM.AddField("CALC_ITEM_UNIDADE", FieldType::String, 10, false, FieldKind::Calculated);
    QRYPEDIDO_ITEM.AddField("CALC_ITEM_ID_UNIDADE", FieldType::Integer, 0, false, FieldKind::Calculated);
    QRYPEDIDO_ITEM.AddField("CALC_GRUPO_MOVIMENTA", FieldType::String, 1, false, FieldKind::Calculated);
    QRYPEDIDO_ITEM.AddField("CALC_VALOR_LIQUIDO", FieldType::Float, 0, false, FieldKind::Calculated);
    // The callback holds this, so the object has to stay at the same address while the query
    // lives.
    QRYPEDIDO_ITEM.OnCalcFields = [this](db::Dataset& d) { FillItemCalcs(d); };
    dm.SetMoneyFormats(QRYPEDIDO);
    dm.SetMoneyFormats(QRYPEDIDO_ITEM);
    dm.SetFloatDecimals(QRYPEDIDO_ITEM.FieldByName("QUANTIDADE"), 4);
    // Save calls this after its commit and skips it when the function is empty, so it can be
    // replaced or switched off.
    RecalculateBalance = [](int year, int month, int itemId) {
        registry::TFormEstoqueSaldo().RecalculateItemBalance(year, month, itemId);
    };
    LoadOrder(0);
}

// Looks the item up in the stock tables on a query of its own, so that a recalculation cannot
// disturb the QRYBUSCA row AddItem is copying from. The joins need both a unit and a group;
// without them the four looked-up fields are not set here. The net value is worked out even with
// no item: total 100, discount 10, freight 8 and other 5 give 103.
void Orders::FillItemCalcs(db::Dataset& d) {
    const db::Value item = d.FieldByName("ID_ITEM").GetValue();
    if (!item.IsNull()) {
        ClosesOnExit closes(QRYCALCULA);
        Reopen(QRYCALCULA,
               {"SELECT EI.CODIGO_PRODUTO, EI.NOME, EI.ID_UNIDADE, ", " U.SIGLA, G.MOVIMENTA_PEDIDO", "FROM ESTOQUE_ITEM EI",
                " JOIN UNIDADE_MEDIDA U ON (U.ID = EI.ID_UNIDADE)", " JOIN ESTOQUE_GRUPO  G ON (G.ID = EI.ID_GRUPO)",
                "WHERE EI.ID = :ID"},
               {{"ID", item}});
        if (!QRYCALCULA.IsEmpty()) {
            d.FieldByName("CALC_ITEM_CODIGO").SetAsString(QRYCALCULA.FieldByName("CODIGO_PRODUTO").AsString());
            d.FieldByName("CALC_ITEM_UNIDADE").SetAsString(QRYCALCULA.FieldByName("SIGLA").AsString());
            d.FieldByName("CALC_ITEM_ID_UNIDADE").SetValue(QRYCALCULA.FieldByName("ID_UNIDADE").GetValue());
            d.FieldByName("CALC_GRUPO_MOVIMENTA").SetAsString(QRYCALCULA.FieldByName("MOVIMENTA_PEDIDO").AsString());
        }
    }
    SetMoney(d, "CALC_VALOR_LIQUIDO",
             MoneyOf(d, "VALOR_TOTAL") - MoneyOf(d, "VALOR_DESCONTO") + MoneyOf(d, "VALOR_FRETE") +
                 MoneyOf(d, "VALOR_OUTRO"));
}

// Id 0 serves as the order that has no rows: it opens both queries empty but ready for Append.
// Items removed in an earlier save are not loaded.
void Orders::LoadOrder(int id) {
    Reopen(QRYPEDIDO, {"SELECT * FROM PEDIDO", "WHERE ID = :ID"}, {{"ID", id}});
    Reopen(QRYPEDIDO_ITEM, {"SELECT * FROM PEDIDO_ITEM", "WHERE ID_PEDIDO = :IDPEDIDO", "AND ATIVO = 'S' "},
           {{"IDPEDIDO", id}});
}

// type is used directly as an index into kOrderTypes, so the caller must pass a valid position.
// Loading order 0 first clears the previous order's items from the list.
void Orders::NewOrder(int type) {
    const OrderType& t = kOrderTypes[type];
    LoadOrder(0);
    QRYPEDIDO.Append();
    QRYPEDIDO.FieldByName("ATIVO").SetAsString("S");
    QRYPEDIDO.FieldByName("DATA_CADASTRO").SetAsString(qk::FormatDateTime("yyyy-mm-dd hh:nn", Now()));
    QRYPEDIDO.FieldByName("TIPO_PEDIDO").SetAsString(std::string(t.TIPO_PEDIDO));
    QRYPEDIDO.FieldByName("ES").SetAsString(std::string(t.ES));
    QRYPEDIDO.FieldByName("SITUACAO").SetAsString("N");
    // This number is provisional, for the screen; Save asks for the final one, which can differ.
    QRYPEDIDO.FieldByName("ID").SetAsInteger(dm_.NextId("PEDIDO", 0) + 1);
    QRYPEDIDO.FieldByName("DATA_EMISSAO").SetAsDateTime(Now().Date());
    QRYPEDIDO.FieldByName("HORA_EMISSAO").SetAsString(qk::FormatDateTime("hh:nn", Now()));
    dm_.ZeroEmptyFloatFields(QRYPEDIDO, false);
}

void Orders::EditOrder() {
    QRYPEDIDO.Edit();
    QRYPEDIDO.FieldByName("ULTIMA_EDICAO").SetAsString(qk::FormatDateTime("yyyy-mm-dd hh:nn", Now()));
}

std::optional<registry::ItemMatch> Orders::FindProduct(db::Query& q, const registry::ItemCode& code) {
    return registry::FindItem(
        q,
        {"SELECT I.ID, I.CODIGO_PRODUTO, I.CODIGO_BARRAS, I.NOME, I.VALOR_UNITARIO_VENDA, ", " U.SIGLA, U.BALANCA_INTEGRACAO",
         "FROM ESTOQUE_ITEM I", "JOIN UNIDADE_MEDIDA U ON (U.ID = I.ID_UNIDADE)"},
        "I", code);
}

// Finds the product before touching the list, so an unknown code throws and leaves the items as
// they were. A missing quantity means 1 and a missing price means the product's sale price.
void Orders::AddItem(const std::string& code, std::optional<qk::Money> quantity, std::optional<qk::Money> price) {
    qk::Money qty = quantity.value_or(qk::Money::FromInt(1));
    ClosesOnExit closes(QRYBUSCA);
    const registry::ItemCode itemCode(code);
    const std::optional<registry::ItemMatch> match = FindProduct(QRYBUSCA, itemCode);
    if (!match) throw std::runtime_error(std::string(kProductNotFound));
    std::string barcode;
    qk::Money unit;
    // A scale label uses the registered price and ignores a typed one. The quantity read from the
    // label replaces the typed one; if the label yields none, the typed quantity or the default 1
    // stays.
    if (*match == registry::ItemMatch::ScaleLabel) {
        unit = AsMoney(QRYBUSCA.FieldByName("VALOR_UNITARIO_VENDA").AsFloat());
        if (auto q = itemCode.Label()->Quantity(qk::Trim(QRYBUSCA.FieldByName("BALANCA_INTEGRACAO").AsString()), unit))
            qty = *q;
        barcode = itemCode.Code();
    } else {
        if (*match == registry::ItemMatch::Barcode) barcode = itemCode.Code();
        unit = price.value_or(AsMoney(QRYBUSCA.FieldByName("VALOR_UNITARIO_VENDA").AsFloat()));
    }
    QRYPEDIDO_ITEM.Append();
    dm_.ZeroEmptyFloatFields(QRYPEDIDO_ITEM, false);
    // ID 0 marks a row not yet stored; Save gives it a number and fills in the real ID_PEDIDO.
    QRYPEDIDO_ITEM.FieldByName("ID").SetAsInteger(0);
    QRYPEDIDO_ITEM.FieldByName("ID_PEDIDO").SetAsInteger(0);
    QRYPEDIDO_ITEM.FieldByName("ID_ITEM").SetValue(QRYBUSCA.FieldByName("ID").GetValue());
    QRYPEDIDO_ITEM.FieldByName("NOME_ITEM").SetAsString(QRYBUSCA.FieldByName("NOME").AsString());
    QRYPEDIDO_ITEM.FieldByName("ATIVO").SetAsString("S");
    QRYPEDIDO_ITEM.FieldByName("DATA_CADASTRO").SetAsString(qk::FormatDateTime("yyyy-mm-dd hh:nn", Now()));
    if (!barcode.empty()) QRYPEDIDO_ITEM.FieldByName("CODIGO_BARRAS").SetAsString(barcode);
    SetMoney(QRYPEDIDO_ITEM, "QUANTIDADE", qty);
    SetMoney(QRYPEDIDO_ITEM, "VALOR_UNITARIO", unit);
    QRYPEDIDO_ITEM.FieldByName("VALOR_TOTAL").SetAsFloat(unit.ToDouble() * qty.ToDouble());
    QRYPEDIDO_ITEM.Post();
    RecalculateTotals();
}

// The row is marked, not deleted, because Save must still see it to delete its stock movement.
void Orders::RemoveItem() {
    if (QRYPEDIDO_ITEM.IsEmpty()) return;
    QRYPEDIDO_ITEM.Edit();
    QRYPEDIDO_ITEM.FieldByName("ATIVO").SetAsString("N");
    QRYPEDIDO_ITEM.FieldByName("ULTIMA_EDICAO").SetAsString(qk::FormatDateTime("yyyy-mm-dd hh:nn", Now()));
    QRYPEDIDO_ITEM.Post();
    RecalculateTotals();
}

// Sums the active items into the header, and does nothing unless the header is being edited or
// inserted. The total is items - discount + other + freight. Walking the rows moves the cursor, so
// the current row is restored afterwards; otherwise the user's selected item would change.
void Orders::RecalculateTotals() {
    if (!QRYPEDIDO.IsEditing()) return;
    qk::Money items, discount, other, freight;
    const int at = QRYPEDIDO_ITEM.RecNo();
    for (QRYPEDIDO_ITEM.First(); !QRYPEDIDO_ITEM.Eof(); QRYPEDIDO_ITEM.Next()) {
        if (IsRemoved(QRYPEDIDO_ITEM)) continue;
        items += MoneyOf(QRYPEDIDO_ITEM, "VALOR_TOTAL");
        discount += MoneyOf(QRYPEDIDO_ITEM, "VALOR_DESCONTO");
        other += MoneyOf(QRYPEDIDO_ITEM, "VALOR_OUTRO");
        freight += MoneyOf(QRYPEDIDO_ITEM, "VALOR_FRETE");
    }
    if (at > 0) QRYPEDIDO_ITEM.SetRecNo(at);
    SetMoney(QRYPEDIDO, "VALOR_TOTAL_ITENS", items);
    SetMoney(QRYPEDIDO, "VALOR_TOTAL_DESCONTO", discount);
    SetMoney(QRYPEDIDO, "VALOR_TOTAL_OUTRO", other);
    SetMoney(QRYPEDIDO, "VALOR_TOTAL_FRETE", freight);
    SetMoney(QRYPEDIDO, "VALOR_TOTAL_PEDIDO", items - discount + other + freight);
}

// Spreads the value over the items as a percentage and settles the rounding on one item. With
// three items of 10 and a discount of 10, the percentage is 33.3333 and each item gets 3.3333,
// together 9.9999; the last active item then becomes 3.3334. The header must be in edit, since the
// amount given is read back from its total.
void Orders::DiscountByValue(qk::Money value) {
    RecalculateTotals();
    const qk::Money items = MoneyOf(QRYPEDIDO, "VALOR_TOTAL_ITENS");
    if (QRYPEDIDO_ITEM.IsEmpty()) throw std::runtime_error("Não há Itens!");
    // This check also protects the division below: when the items total zero, no value passes it.
    if (value <= qk::Money() || value > items)
        throw std::runtime_error("Valor de Desconto é inválido!\r\rNão pode ser maior que o Valor Total de Produtos.");
    DiscountByPercent((value * qk::Money::FromInt(100)) / items);
    // The rest of the roundings goes to the last active item.
    qk::Money given = MoneyOf(QRYPEDIDO, "VALOR_TOTAL_DESCONTO");
    if (given == value) return;
    for (QRYPEDIDO_ITEM.Last(); !QRYPEDIDO_ITEM.Bof(); QRYPEDIDO_ITEM.Prior()) {
        if (IsRemoved(QRYPEDIDO_ITEM)) continue;
        QRYPEDIDO_ITEM.Edit();
        SetMoney(QRYPEDIDO_ITEM, "VALOR_DESCONTO", MoneyOf(QRYPEDIDO_ITEM, "VALOR_DESCONTO") + value - given);
        QRYPEDIDO_ITEM.Post();
        break;
    }
    RecalculateTotals();
}

// Each active item's discount is replaced, not added to, so applying 10% twice still gives 10%.
void Orders::DiscountByPercent(qk::Money percent) {
    if (QRYPEDIDO_ITEM.IsEmpty()) throw std::runtime_error("Não há Itens!");
    if (percent <= qk::Money() || percent > qk::Money::FromInt(100))
        throw std::runtime_error("Percentual (%) inválido!\r\rInforme um número entre ZERO e CEM.");
    for (QRYPEDIDO_ITEM.First(); !QRYPEDIDO_ITEM.Eof(); QRYPEDIDO_ITEM.Next()) {
        if (IsRemoved(QRYPEDIDO_ITEM)) continue;
        QRYPEDIDO_ITEM.Edit();
        SetMoney(QRYPEDIDO_ITEM, "VALOR_DESCONTO", (MoneyOf(QRYPEDIDO_ITEM, "VALOR_TOTAL") * percent) / qk::Money::FromInt(100));
        QRYPEDIDO_ITEM.Post();
    }
    RecalculateTotals();
}

// Returns the saved order's ID, taking a new number only when the header is in insert state. The
// header is read while still in edit and is not posted, so after a failed save its state still
// tells a new order from an old one.
int Orders::Save() {
    if (QRYPEDIDO_ITEM.IsEmpty()) throw std::runtime_error("Selecione pelo menos UM Item do Estoque !");
    RecalculateTotals();
    const bool isNew = QRYPEDIDO.State() == db::DatasetState::Insert;
    const std::string es = qk::Trim(QRYPEDIDO.FieldByName("ES").AsString());
    const qk::DateTime emission = QRYPEDIDO.FieldByName("DATA_EMISSAO").AsDateTime();

    // The screen's rows are written through queries of their own, so that a
    // save undone by the database leaves them exactly as typed: no ID,
    // order or movement of the undone save is kept for the next try.
    registry::MovedItems moved;
    int orderId = 0;
    {
        db::TransactionScope work(dm_.Trans);
        orderId = isNew ? dm_.NextId("PEDIDO", 1) : int(QRYPEDIDO.FieldByName("ID").AsInteger());
        ClosesOnExit closesOrder(QRYGRAVA), closesItems(QRYGRAVA_ITEM);
        // A new order looks for ID 0, finds nothing and is appended; an existing one is read again
        // and edited.
        Reopen(QRYGRAVA, {"SELECT * FROM PEDIDO", "WHERE ID = :ID"}, {{"ID", isNew ? 0 : orderId}});
        if (QRYGRAVA.IsEmpty()) QRYGRAVA.Append();
        else QRYGRAVA.Edit();
        for (db::Field* f : QRYPEDIDO.DataFields()) QRYGRAVA.FieldByName(f->FieldName).SetValue(f->GetValue());
        // This must follow the copy, which brings the provisional number along.
        QRYGRAVA.FieldByName("ID").SetAsInteger(orderId);
        QRYGRAVA.Post();
        QRYGRAVA.ApplyUpdates();

        // Unlike LoadOrder, this reads the order's removed items too.
        Reopen(QRYGRAVA_ITEM, {"SELECT * FROM PEDIDO_ITEM", "WHERE ID_PEDIDO = :ID"}, {{"ID", isNew ? 0 : orderId}});
        StockMovements moves(dm_);
        for (QRYPEDIDO_ITEM.First(); !QRYPEDIDO_ITEM.Eof(); QRYPEDIDO_ITEM.Next()) {
            const db::Dataset& row = QRYPEDIDO_ITEM;
            const int id = int(row.FieldByName("ID").AsInteger());
            // A typed row with an ID updates its stored row when there is one; a row with ID 0 is
            // appended and numbered below.
            if (id > 0 && QRYGRAVA_ITEM.Locate("ID", {id})) QRYGRAVA_ITEM.Edit();
            else QRYGRAVA_ITEM.Append();
            for (db::Field* f : row.DataFields()) QRYGRAVA_ITEM.FieldByName(f->FieldName).SetValue(f->GetValue());
            if (id <= 0) QRYGRAVA_ITEM.FieldByName("ID").SetAsInteger(dm_.NextId("PEDIDO_ITEM", 1));
            QRYGRAVA_ITEM.FieldByName("ID_PEDIDO").SetAsInteger(orderId);

            // Stock moves only for items whose group has MOVIMENTA_PEDIDO = "S". A removed item
            // has its linked movement deleted, an item with no link gets a new movement whose ID
            // is kept in ID_MOVIMENTO, and a linked item has its movement updated.
            if (qk::Trim(row.FieldByName("CALC_GRUPO_MOVIMENTA").AsString()) == "S") {
                const int item = int(row.FieldByName("ID_ITEM").AsInteger());
                const int unit = int(row.FieldByName("CALC_ITEM_ID_UNIDADE").AsInteger());
                const double qty = row.FieldByName("QUANTIDADE").AsFloat();
                const double price = row.FieldByName("VALOR_UNITARIO").AsFloat();
                const db::Field& link = row.FieldByName("ID_MOVIMENTO");
                if (IsRemoved(row)) {
                    if (!link.IsNull())
                        if (auto before = moves.DeleteMovement(int(link.AsInteger())))
                            moved.Add(before->IdItem, before->DataMovimento);
                } else if (link.IsNull() || link.AsInteger() <= 0) {
                    QRYGRAVA_ITEM.FieldByName("ID_MOVIMENTO").SetAsInteger(moves.InsertMovement(
                        {.ES = es, .IdItem = item, .IdUnidade = unit, .Quantidade = qty, .ValorUnitario = price,
                         .DataMovimento = emission}));
                } else if (auto before = moves.UpdateMovement({.Id = int(link.AsInteger()), .Quantidade = qty,
                                                               .ValorUnitario = price, .ES = es, .IdItem = item,
                                                               .IdUnidade = unit, .DataMovimento = emission})) {
                    // The item and date handed back by the update are noted besides the current
                    // ones below, so when an order's date goes from March to April both months can
                    // be recalculated.
                    moved.Add(before->IdItem, before->DataMovimento);
                }
                moved.Add(item, emission);
            }
            QRYGRAVA_ITEM.Post();
        }
        QRYGRAVA_ITEM.ApplyUpdates();
        work.Commit();
    }
    // The rows are already stored through the other queries, so the screen's pending changes are
    // dropped before the reload; kept, they would still wait to be applied.
    Cancel();
    LoadOrder(orderId);
    // Balances are recalculated after the commit, so a failure here leaves the order saved.
    if (RecalculateBalance) moved.RecalculateBalances(RecalculateBalance);
    return orderId;
}

// An open edit is cancelled before the cached changes are dropped, on the items first and then on
// the header. Nothing is reloaded.
void Orders::Cancel() {
    if (QRYPEDIDO_ITEM.IsEditing()) QRYPEDIDO_ITEM.Cancel();
    QRYPEDIDO_ITEM.CancelUpdates();
    if (QRYPEDIDO.IsEditing()) QRYPEDIDO.Cancel();
    QRYPEDIDO.CancelUpdates();
}

}  // namespace qk::operations
