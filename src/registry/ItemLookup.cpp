/*
 * Resolves a typed or scanned code to a product with one query. ItemCode classifies the text once,
 * as plain code, GTIN or scale label; Condition and Preference supply the SQL, and Bind its
 * parameters. FindItem opens the query and reads the first row, which the ordering makes the best
 * match, and MatchOf tells how it was reached. Condition, Preference, AddParams and MatchOf must
 * stay in step, as they share parameter names and ranking.
 */
#include "registry/ItemLookup.h"

#include <stdexcept>

#include "platform/text/Strings.h"
#include "platform/text/Validators.h"

namespace qk::registry {

// "2000123012506" gives product "123" and digits "01250"; the final 6 is the check digit. The
// length is tested first, so reading the first character is valid even for an empty text.
std::optional<ScaleLabel> ReadScaleLabel(const std::string& code) {
    if (code.size() != 13 || code[0] != '2' || qk::OnlyDigits(code) != code || !IsValidGTIN(code)) return std::nullopt;
    std::string product = code.substr(1, 6);
    // With six zeros the search returns npos and erase removes everything, leaving the empty code
    // that FindItem reports.
    product.erase(0, product.find_first_not_of('0'));
    return ScaleLabel{product, code.substr(7, 5)};
}

// Digits "01250" mean 01,250, a quantity of 1.25, under "Q". Under "V" they mean 012,50, and at a
// price of 25.00 the quantity is 0.5.
std::optional<qk::Money> ScaleLabel::Quantity(std::string_view integration, qk::Money price) const {
    if (integration == "Q") return qk::Money::Parse(digits.substr(0, 2) + "," + digits.substr(2, 3));
    if (integration == "V") {
        if (price.IsZero())
            throw std::runtime_error(
                "Etiqueta de Balança com Valor para um Produto sem Preço de Venda!\r\r"
                "Informe o Preço de Venda do Produto para calcular a Quantidade.");
        const qk::Money value = qk::Money::Parse(digits.substr(0, 3) + "," + digits.substr(3, 2));
        return value.Div(price, qk::RoundMode::HalfEven);
    }
    return std::nullopt;
}

// Members are initialised in the order the class declares them, so code_ must stay declared before
// the two that read it.
ItemCode::ItemCode(const std::string& typed)
    : code_(qk::Trim(typed)), gtin_(IsValidGTIN(code_)), label_(ReadScaleLabel(code_)) {}

// The outer parentheses keep the ORs together when the text follows an AND, as in
// AddItemCodeFilter.
std::string ItemCode::Condition(const std::string& alias) {
    const std::string a = alias.empty() ? "" : alias + ".";
    return "(" + a + "CODIGO_PRODUTO = :CODIGO OR " + a + "CODIGO_BARRAS = :BARRAS OR " + a +
           "CODIGO_PRODUTO = :ETIQUETA)";
}

std::string ItemCode::Preference(const std::string& alias) {
    const std::string a = alias.empty() ? "" : alias + ".";
    return "ORDER BY CASE WHEN " + a + "CODIGO_PRODUTO = :CODIGO THEN 0 WHEN " + a +
           "CODIGO_BARRAS = :BARRAS THEN 1 ELSE 2 END";
}

void ItemCode::AddParams(Params& params) const {
    // a parameter left null matches nothing: a barcode only for a GTIN, a
    // label's product only for a label that names one
    params.emplace_back("CODIGO", code_);
    params.emplace_back("BARRAS", gtin_ ? db::Value(code_) : db::Value());
    params.emplace_back("ETIQUETA", label_ && !label_->productCode.empty() ? db::Value(label_->productCode) : db::Value());
}

void ItemCode::Bind(db::Query& q) const {
    Params params;
    AddParams(params);
    for (const auto& [name, value] : params) q.ParamByName(name).SetValue(value);
}

// Tests in the same order as Preference. The last answer is reached by elimination, so it holds
// only for a row this code's query returned.
ItemMatch ItemCode::MatchOf(const db::Dataset& row) const {
    if (qk::Trim(row.FieldByName("CODIGO_PRODUTO").AsString()) == code_) return ItemMatch::Code;
    if (gtin_ && qk::Trim(row.FieldByName("CODIGO_BARRAS").AsString()) == code_) return ItemMatch::Barcode;
    return ItemMatch::ScaleLabel;
}

std::optional<ItemMatch> FindItem(db::Query& q, const ItemCode& code) {
    // Closing first means an empty code leaves no earlier result open.
    q.Close();
    if (code.Code().empty()) return std::nullopt;
    code.Bind(q);
    q.Open();
    if (q.IsEmpty() || q.FieldByName("ID").IsNull()) {
        // Raised only after the search fails, so a product registered with that whole label as its
        // code or barcode is still found.
        if (code.Label() && code.Label()->productCode.empty())
            throw std::runtime_error("Etiqueta de Balança sem Código de Produto!\r\r"
                                     "As posições 2 a 7 da etiqueta " + code.Code() + " estão zeradas.");
        return std::nullopt;
    }
    return code.MatchOf(q);
}

// Adds its own WHERE and ORDER BY, so the head lines must contain neither.
std::optional<ItemMatch> FindItem(db::Query& q, const std::vector<std::string>& head, const std::string& alias,
                                  const ItemCode& code) {
    q.Close();
    q.SQL.Clear();
    for (const std::string& line : head) q.SQL.Add(line);
    q.SQL.Add("WHERE " + ItemCode::Condition(alias));
    q.SQL.Add(ItemCode::Preference(alias));
    return FindItem(q, code);
}

// The line starts with AND, so the text before it needs a WHERE already. No ranking is added, and
// all matching products are listed.
void AddItemCodeFilter(std::vector<std::string>& lines, Params& params, const std::string& alias,
                       const std::string& typed) {
    const ItemCode code(typed);
    if (code.Code().empty()) return;
    lines.push_back("AND " + ItemCode::Condition(alias));
    code.AddParams(params);
}

}  // namespace qk::registry
