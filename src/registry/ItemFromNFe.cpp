/*
 * Turns one fiscal-document item into the column values of a new stock product. Fill first copies
 * the plain columns, then settles the tax situations, and last searches the four lists for the
 * rate, unit, group and location. The tax steps depend on their order, since each later one can
 * override or complete what an earlier one wrote. Saving the row is left to the caller.
 */
#include "registry/ItemFromNFe.h"

#include <algorithm>
#include <iterator>

#include "platform/db/Dataset.h"
#include "platform/text/Strings.h"
#include "registry/RegistryCommon.h"

namespace qk::registry {

namespace {

// CST and CSOSN of a resold document item (ST situations become CST 60).
struct TaxSituation {
    const char* given;
    const char* cst;
    const char* csosn;
};
constexpr TaxSituation kStCsts[] = {{"10", "60", "500"}, {"30", "60", "500"}, {"70", "60", "500"}};
constexpr const char* kStCsosns[] = {"500", "201", "202", "203"};

}  // namespace

// The item must already be in a state that accepts writes. Although the method is const, it moves
// the cursors of the lists, which are held by reference, and does not restore them.
void ItemFromNFe::Fill(db::Dataset& item, const NFeItem& source) const {
    auto f = [&](const char* n) -> db::Field& { return item.FieldByName(n); };
    if (!source.code.empty()) f("CODIGO_PRODUTO").SetAsString(source.code);
    f("NOME").SetAsString(UpperAZ(source.name));
    f("CODIGO_BARRAS").SetAsString(qk::OnlyDigits(source.ean));
    f("CODIGO_BARRAS_TRIB").SetAsString(qk::OnlyDigits(source.eanTrib));
    f("NCM").SetAsString(source.ncm);
    f("CEST").SetAsString(source.cest);
    // Codes of eight characters or fewer are ignored and leave the column as it was.
    if (qk::Utf8Length(source.anp) > 8) f("CODIGO_ANP").SetAsString(source.anp);
    f("CODIGO_BENEFFISCAL").SetAsString(source.benefit);
    f("ORIGEM").SetAsString(source.origin);
    f("VALOR_UNITARIO_CUSTO").SetAsCurrency(source.cost);
    f("VALOR_UNITARIO_VENDA").SetAsCurrency(source.price);
    f("ICMSSTRET_VALOR_BASE").SetAsCurrency(source.stRetBase);
    f("ICMSSTRET_VALOR").SetAsCurrency(source.stRetValue);

    bool st = false;
    for (auto& s : kStCsts)
        if (source.cst == s.given) {
            f("ICMS_TRIBUTACAO").SetAsString(s.cst);
            f("ICMSSN_TRIBUTACAO").SetAsString(s.csosn);
            st = true;
        }
    // A situation outside the table is copied as given, so "00" stays "00" while "10" has already
    // become "60".
    if (!st && !source.cst.empty()) f("ICMS_TRIBUTACAO").SetAsString(source.cst);
    // Comes after the table, so a CSOSN in the document replaces the "500" set there.
    if (!source.csosn.empty()) {
        f("ICMSSN_TRIBUTACAO").SetAsString(source.csosn);
        // Tests the column, not the document, so a CST already in the row also stays. With none,
        // CSOSN "202" gives "60" and "102" gives "00".
        if (f("ICMS_TRIBUTACAO").AsString().empty()) {
            const bool stCsosn =
                std::find(std::begin(kStCsosns), std::end(kStCsosns), source.csosn) != std::end(kStCsosns);
            f("ICMS_TRIBUTACAO").SetAsString(stCsosn ? "60" : "00");
        }
    }
    f("PIS_TRIBUTACAO").SetAsString(source.pisCst);
    f("COFINS_TRIBUTACAO").SetAsString(source.cofinsCst);
    f("PIS_ALIQUOTA").SetAsCurrency(source.pisRate);
    f("COFINS_ALIQUOTA").SetAsCurrency(source.cofinsRate);

    db::Dataset& rates = lists_.icmsRates;
    // Zero remains when no listed rate equals the document's. With duplicates the first one wins.
    f("ICMS_ID_ALIQUOTA").SetAsInteger(0);
    for (rates.First(); !rates.Eof(); rates.Next())
        if (rates.FieldByName("ICMS_ALIQUOTA").AsCurrency() == source.icmsRate) {
            f("ICMS_ID_ALIQUOTA").SetValue(rates.FieldByName("ID").GetValue());
            break;
        }
    f("ICMS_PERC_REDUC_BC").SetAsCurrency(source.icmsReduction);

    db::Dataset& units = lists_.units;
    // A single registered unit is taken whatever the document says. Otherwise the abbreviation is
    // matched as a prefix, ignoring case, so "un" can find "UNID". The second Locate runs only if
    // the first finds nothing, and the ID is read from the row where the successful one stopped.
    if (units.RecordCount() == 1) {
        units.First();
        f("ID_UNIDADE").SetValue(units.FieldByName("ID").GetValue());
    } else if ((!source.unit.empty() &&
                units.Locate("SIGLA", {db::Value(source.unit)}, {.CaseInsensitive = true, .PartialKey = true})) ||
               units.Locate("SIGLA", {db::Value("UNID")}, {.CaseInsensitive = true, .PartialKey = true})) {
        f("ID_UNIDADE").SetValue(units.FieldByName("ID").GetValue());
    }
    for (auto [list, column] : {std::pair{&lists_.groups, "ID_GRUPO"}, std::pair{&lists_.locations, "ID_LOCAL"}}) {
        if (list->RecordCount() == 1) {
            list->First();
            f(column).SetValue(list->FieldByName("ID").GetValue());
        } else if (list->Locate("ID", {db::Value(1)})) {
            // Reached only when row 1 exists. Failing that, the column keeps its value.
            f(column).SetAsInteger(1);
        }
    }
}

}  // namespace qk::registry
