#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Query.h"
#include "platform/text/Money.h"
#include "registry/RegistryCommon.h"

// The product a typed or scanned code names, one rule for every screen that
// takes a code: the NF-e and the till, the orders, the counter orders, the
// stock searches.
namespace qk::registry {

// What a weighing-scale label (EAN-13 "2" + product code + quantity or value)
// carries; nothing for any other code.
struct ScaleLabel {
    std::string productCode;  // characters 2-7 without leading zeros; empty when they are all zeros
    std::string digits;       // characters 8-12
    // The quantity the label stands for, by the unit's BALANCA_INTEGRACAO:
    // "Q" the digits as 99,999; "V" the digits as a value 999,99 over the
    // price; nothing for other units. A value label of an item priced 0
    // raises in Portuguese.
    std::optional<qk::Money> Quantity(std::string_view integration, qk::Money price) const;
};
std::optional<ScaleLabel> ReadScaleLabel(const std::string& code);

// How a code found its product.
enum class ItemMatch { Code, Barcode, ScaleLabel };

// A typed or scanned code read once: the product whose own code it is comes
// first (a code may pass as a GTIN too), then the one whose registered
// barcode it is when it passes as a GTIN, then the product of a scale label.
class ItemCode {
public:
    explicit ItemCode(const std::string& typed);

    const std::string& Code() const { return code_; }
    const std::optional<ScaleLabel>& Label() const { return label_; }

    // The condition on the columns of `alias` (parameters CODIGO, BARRAS,
    // ETIQUETA) and the ordering that puts the better match first.
    static std::string Condition(const std::string& alias);
    static std::string Preference(const std::string& alias);
    void Bind(db::Query& q) const;
    void AddParams(Params& params) const;

    // How the row of a product this code found was matched.
    ItemMatch MatchOf(const db::Dataset& row) const;

private:
    std::string code_;
    bool gtin_ = false;
    std::optional<ScaleLabel> label_;
};

// Opens q, whose `head` lines select from ESTOQUE_ITEM under `alias` (with
// its ID, CODIGO_PRODUTO and CODIGO_BARRAS), on the product of `code`;
// nothing when none matches (an empty code finds none).
// A label whose product part is all zeros names no product and raises.
std::optional<ItemMatch> FindItem(db::Query& q, const std::vector<std::string>& head, const std::string& alias,
                                  const ItemCode& code);
// The same on a query whose text was built once from Condition and Preference.
std::optional<ItemMatch> FindItem(db::Query& q, const ItemCode& code);

// The condition a search screen adds for a code typed in its code box.
void AddItemCodeFilter(std::vector<std::string>& lines, Params& params, const std::string& alias,
                       const std::string& typed);

}  // namespace qk::registry
