// A note's items: a code typed or scanned becomes a filled item row, and the
// row's total and taxes are computed from it.

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "app/DM.h"
#include "invoicing/NotaEngine.h"
#include "invoicing/NotaRows.h"
#include "platform/text/Rounding.h"
#include "platform/text/Strings.h"
#include "platform/text/Validators.h"
#include "registry/ItemLookup.h"
#include "platform/ui/Dialogs.h"

namespace qk::invoicing {

using namespace rows;

namespace {

// The item's columns copied from the product as they stand.
constexpr const char* kCopied[] = {"ORIGEM", "ICMS_TRIBUTACAO", "CFOP", "NCM", "CEST", "CODIGO_ANP",
                                   "CODIGO_BENEFFISCAL", "PIS_TRIBUTACAO", "COFINS_TRIBUTACAO"};
// Rates and per-unit amounts, copied as four-decimal values.
constexpr const char* kCopiedAmounts[] = {"ICMS_PERC_REDUC_BC",         "ICMS_PERC_DIFERIDO",
                                          "PIS_ALIQUOTA",               "COFINS_ALIQUOTA",
                                          "ICMSEFET_PERC_REDUC_BC",     "ICMSEFET_ALIQUOTA"};
// These go over as raw field values, without the pass through Amount and SetAsCurrency that the
// list above gets.
constexpr const char* kCopiedFloats[] = {"FCP_ALIQUOTA",   "FCPST_ALIQUOTA",
                                         "ICMSSTRET_VALOR_BASE", "ICMSSTRET_VALOR",
                                         "ICMSSTRET_ALIQUOTA_SUPORTADA", "ICMSSTRET_VALOR_SUBSTITUTO"};

// Origins of imported goods, or with more than 40 % imported content.
bool ImportedOrigin(const std::string& origin) {
    // Decides the 4 % interstate rate in step 10 of CalculateItemTaxes. Origins 3 and 8 are also
    // in the list below: such goods take the 4 % rate and still use the national tax burden
    // column.
    return origin == "1" || origin == "2" || origin == "3" || origin == "8";
}
// Picks the column that TRIBUTOS_ALIQUOTA is filled from: ALIQNAC for these origins, ALIQIMP for
// the others, a blank origin included.
bool NationalRateOrigin(const std::string& origin) {
    return origin == "0" || origin == "3" || origin == "4" || origin == "5" || origin == "8";
}

// The comparison is exact, so the caller has to trim the code first; a blank state matches nothing
// in the lists used here.
bool OneOf(const std::string& uf, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(), [&](const char* s) { return uf == s; });
}

// A percentage as the four-decimal rate it is applied as.
Money Rate(Money percent) { return percent / 100; }

// Brings a product of doubles into Money before Cents rounds it; a tie goes to the even digit.
Money ToCurrency(double v) { return Money::FromDouble(v, RoundMode::HalfEven); }

}  // namespace

// Answers from products_ when the product was met before and queries the database otherwise. The
// LEFT JOIN matters: a product without a group still returns its row, so its PIS and COFINS unit
// bases are not lost with the group's flags.
const NotaEngine::ProductBasis& NotaEngine::BasisOf(int itemId) {
    if (auto it = products_.find(itemId); it != products_.end()) return it->second;
    db::Query q(dm_.CONEXAO, dm_.Trans, "QRYCALCULA", "FormNOTA");
    q.SQL.Add("SELECT E.PIS_VALOR_BASE, E.COFINS_VALOR_BASE, G.BCICMS_DESCONTO, G.BCICMS_SOMAFRETE,");
    q.SQL.Add("G.BCICMS_SOMASEGURO, G.BCICMS_SOMAOUTROS FROM ESTOQUE_ITEM E");
    q.SQL.Add("LEFT JOIN ESTOQUE_GRUPO G ON G.ID = E.ID_GRUPO WHERE E.ID = :ID");
    q.ParamByName("ID").SetAsInteger(itemId);
    q.Open();
    // The result is kept even when the product has no row, so the next calculation does not query
    // again. LookupItem overwrites the entry each time the product is looked up.
    return products_[itemId] = ReadBasis(q);
}

// Reads from two different queries, the one in BasisOf and the product search in LookupItem, so
// both must supply these six columns. Only a trimmed capital S turns a flag on.
NotaEngine::ProductBasis NotaEngine::ReadBasis(const db::Dataset& q) {
    ProductBasis b;
    if (q.IsEmpty()) return b;
    auto flag = [&](const char* column) { return Trim(Text(q, column)) == "S"; };
    b.discountOffBase = flag("BCICMS_DESCONTO");
    b.freightInBase = flag("BCICMS_SOMAFRETE");
    b.insuranceInBase = flag("BCICMS_SOMASEGURO");
    b.othersInBase = flag("BCICMS_SOMAOUTROS");
    b.pisUnitBase = Amount(q, "PIS_VALOR_BASE");
    b.cofinsUnitBase = Amount(q, "COFINS_VALOR_BASE");
    return b;
}

// Works in two halves: the checks that can throw come first, and the item row is written only
// after them, so a refused product leaves the row as it was. Totals and taxes are not computed
// here; CalculateItemTaxes does that from the columns filled in.
void NotaEngine::LookupItem(const std::string& typed, double quantity) {
    db::Query& item = QRYNOTA_ITEM;
    const std::string code = Trim(typed);
    // Only a row being inserted takes a product from a code. A row merely being edited, a blank
    // code and a code that finds nothing all return without a message.
    if (item.State() != db::DatasetState::Insert || code.empty()) return;

    db::Query& p = QRYBUSCAITEM;
    const registry::ItemCode itemCode(code);
    const std::optional<registry::ItemMatch> match = registry::FindItem(p, itemCode);
    if (!match) return;
    const bool byLabel = *match == registry::ItemMatch::ScaleLabel;

    const std::string productCode = Text(p, "CODIGO_PRODUTO");
    const std::string crt = Trim(Text(QRYNOTA, "EMITENTE_CRT"));
    if (p.FieldByName("ICMS_ID_ALIQUOTA").AsInteger() <= 0)
        throw std::runtime_error("Item necessita Ajustar Alíquota!\r\nCódigo: " + productCode);
    // The CSOSN is demanded only of an issuer whose CRT is 1, the same test that later decides
    // whether the column is copied to the item.
    if (crt == "1" && Trim(Text(p, "ICMSSN_TRIBUTACAO")).empty())
        throw std::runtime_error("CSOSN não informado no Item!\r\nCódigo: " + productCode);
    const std::string scaleMode = Trim(Text(p, "BALANCA_INTEGRACAO"));
    const Money price = Amount(p, "VALOR_UNITARIO_VENDA");
    // In mode V the unit price goes into working out the label's quantity, so a zero or negative
    // price has to be refused before Quantity is called.
    if (byLabel && scaleMode == "V" && price <= Money())
        throw std::runtime_error("Produto sem Preço de Venda!\r\nCódigo: " + productCode);

    const int quantityDecimals = p.FieldByName("DECIMAIS_QUANTIDADE").AsInteger();
    // The decimals only grow here, because the setting applies to the field and not to one row:
    // after items with 2, 3 and 2 decimals the column still shows 3, and the second item is not
    // cut short.
    MaxQuantityDecimals = std::max(MaxQuantityDecimals, quantityDecimals);
    MaxUnitPriceDecimals = std::max(MaxUnitPriceDecimals, p.FieldByName("DECIMAIS_VALORUNITARIO").AsInteger());
    dm_.SetFloatDecimals(item.FieldByName("QUANTIDADE_COM"), MaxQuantityDecimals);
    dm_.SetFloatDecimals(item.FieldByName("VALOR_COM_UNITARIO"), MaxUnitPriceDecimals);

    const int itemId = p.FieldByName("ID").AsInteger();
    // Refreshes the cached basis from the row just read, which also spares BasisOf its query when
    // the taxes are calculated.
    products_[itemId] = ReadBasis(p);
    // Forgets the last calculation. Otherwise looking up the same product again in the same row,
    // with the same quantity and price, would count as unchanged and keep the old PIS and COFINS
    // figures.
    computed_ = {};

    item.FieldByName("ID_ITEM").SetAsInteger(itemId);
    item.FieldByName("ID_UNIDADE").SetValue(p.FieldByName("ID_UNIDADE").GetValue());
    Set(item, "CODIGO_PRODUTO", productCode);
    // the registered GTIN, whichever way the product was found (its own code may pass as a GTIN too):
    // a barcode search matches only that GTIN, and the EFD's 0200 carries it
    Set(item, "CODIGO_BARRAS", Trim(Text(p, "CODIGO_BARRAS")));
    Set(item, "NOME_PRODUTO", Text(p, "NOME"));
    Set(item, "UNIDADE_COM", Text(p, "SIGLA"));
    Set(item, "UNIDADE_TRIB", Text(p, "SIGLATRIB"));

    auto setQuantity = [&](Money q) { item.FieldByName("QUANTIDADE_COM").SetAsFloat(q.ToDouble()); };
    auto setPrice = [&] { item.FieldByName("VALOR_COM_UNITARIO").SetValue(p.FieldByName("VALOR_UNITARIO_VENDA").GetValue()); };
    // Label() is dereferenced only when the code matched as a scale label. Three outcomes follow:
    // an ordinary code or mode N takes the caller's quantity, a label that yields a quantity uses
    // that one, and a label that yields none leaves quantity and price unwritten.
    const std::optional<Money> labelQuantity = byLabel ? itemCode.Label()->Quantity(scaleMode, price) : std::nullopt;
    if (!byLabel || scaleMode == "N") {
        item.FieldByName("QUANTIDADE_COM").SetAsFloat(quantity);
        setPrice();
    } else if (labelQuantity) {
        setPrice();
        // qCom carries four decimals at most
        const int decimals = quantityDecimals > 0 ? std::min(quantityDecimals, 4) : 4;
        // Only mode V is rounded, since its quantity is worked out with the price. A product with
        // 3 decimals rounds to 3, one with 6 is held to 4, and one with 0 configured also gets 4.
        // Other modes use the label's quantity as it comes.
        setQuantity(scaleMode == "V" ? labelQuantity->Round(decimals, RoundMode::Abnt5891) : *labelQuantity);
    }

    for (const char* column : kCopied) item.FieldByName(column).SetValue(p.FieldByName(column).GetValue());
    item.FieldByName("ICMS_ALIQUOTA").SetAsCurrency(Amount(p, "ICMS_ALIQUOTA"));
    for (const char* column : kCopiedAmounts) item.FieldByName(column).SetAsCurrency(Amount(p, column));
    if (crt == "1") item.FieldByName("ICMSSN_TRIBUTACAO").SetValue(p.FieldByName("ICMSSN_TRIBUTACAO").GetValue());
    // A null here leaves the item's own value standing instead of blanking it; the PIS and COFINS
    // bases below follow the same rule.
    if (!p.FieldByName("ICMS_MODBC").IsNull())
        item.FieldByName("ICMS_MODBC").SetValue(p.FieldByName("ICMS_MODBC").GetValue());
    // What is copied is the product's base for one unit. When the tax has a rate, the next
    // CalculateItemTaxes puts the base for the whole quantity in its place.
    for (const char* column : {"PIS_VALOR_BASE", "COFINS_VALOR_BASE"})
        if (!p.FieldByName(column).IsNull()) item.FieldByName(column).SetAsCurrency(Amount(p, column));
    for (const char* column : kCopiedFloats) item.FieldByName(column).SetValue(p.FieldByName(column).GetValue());
    for (const char* column : {"FCP_VALOR_BASE", "FCP_VALOR", "FCPSTRET_VALOR_BASE", "FCPSTRET_ALIQUOTA",
                               "FCPSTRET_VALOR", "ICMSEFET_VALOR_BASE", "ICMSEFET_VALOR", "TRIBUTOS_VALOR"})
        item.FieldByName(column).SetAsFloat(0);

    item.FieldByName("CODIGO_BARRAS_TRIB").SetValue(p.FieldByName("CODIGO_BARRAS_TRIB").GetValue());
    const std::string taxableUnit = Text(p, "SIGLATRIB");
    // A taxable unit that differs from the commercial one brings the product's conversion factor
    // with it; a blank or equal one becomes the commercial unit with factor 1. Step 9 of
    // CalculateItemTaxes relies on this pair to decide whether to convert.
    if (!Trim(taxableUnit).empty() && taxableUnit != Text(item, "UNIDADE_COM")) {
        Set(item, "UNIDADE_TRIB", taxableUnit);
        item.FieldByName("VALOR_TRIB_UNITARIO").SetAsFloat(0);
        item.FieldByName("TRIB_CONVERTE").SetValue(p.FieldByName("TRIB_CONVERTE").GetValue());
    } else {
        Set(item, "UNIDADE_TRIB", Text(item, "UNIDADE_COM"));
        // Reads the price back from the item, so this has to come after setPrice has run.
        item.FieldByName("VALOR_TRIB_UNITARIO").SetValue(item.FieldByName("VALOR_COM_UNITARIO").GetValue());
        item.FieldByName("TRIB_CONVERTE").SetAsFloat(1);
    }
    item.FieldByName("QUANTIDADE_TRIB").SetAsFloat(0);

    db::Query& ncm = dm_.QRYNCM_IBPT;
    // The query object belongs to the data module and is reused, so its old text is cleared first;
    // Add would otherwise append to it.
    ncm.Close();
    ncm.SQL.Clear();
    ncm.SQL.Add("SELECT CODIGO, ALIQNAC, ALIQIMP, ALIQEST, ALIQMUN FROM NCM_IBPT WHERE CODIGO = :CODIGO");
    ncm.ParamByName("CODIGO").SetAsString(Text(item, "NCM"));
    ncm.Open();
    const bool rated = !ncm.IsEmpty();
    // An NCM that is not in the table gives zero for all the rates, and step 13 then leaves the
    // tax burden at zero.
    auto rateOf = [&](const char* column) { return rated ? Amount(ncm, column) : Money(); };
    item.FieldByName("TRIBUTOS_ALIQUOTA")
        .SetAsCurrency(rateOf(NationalRateOrigin(Trim(Text(item, "ORIGEM"))) ? "ALIQNAC" : "ALIQIMP"));
    item.FieldByName("TRIBUTOS_ALIQEST").SetAsCurrency(rateOf("ALIQEST"));
    item.FieldByName("TRIBUTOS_ALIQMUN").SetAsCurrency(rateOf("ALIQMUN"));
    ncm.Close();
}

// Recomputes the row being edited from its own columns, and the order of the steps matters: the
// total feeds the later steps, step 2 clears rates that steps 3 and 7 read, step 4 sets the code
// that step 5 tests, and step 10 needs the base from step 3. The row is changed but not posted.
void NotaEngine::CalculateItemTaxes() {
    db::Query& i = QRYNOTA_ITEM;
    if (!i.IsEditing()) return;
    auto amount = [&](const char* column) { return Amount(i, column); };
    auto put = [&](const char* column, Money m) { i.FieldByName(column).SetAsCurrency(m); };
    auto zero = [&](std::initializer_list<const char*> columns) {
        for (const char* c : columns) i.FieldByName(c).SetAsFloat(0);
    };
    const std::string crt = Trim(Text(QRYNOTA, "EMITENTE_CRT"));
    const std::string companyUf = Trim(Text(QRYNOTA, "EMITENTE_UF"));
    const std::string cfop1 = Trim(Text(QRYNOTA, "CFOP1"));
    const std::string destination = Trim(Text(QRYNOTA, "CODIGO_DESTINO"));
    std::string recipientUf, recipientIe;
    if (!QRYNOTA_DESTINATARIO.IsEmpty()) {
        // Only the first recipient counts. With none, state and registration stay blank, which
        // rules out the deferral in step 4.
        QRYNOTA_DESTINATARIO.First();
        recipientUf = Trim(Text(QRYNOTA_DESTINATARIO, "UF_CIDADE"));
        recipientIe = Trim(Text(QRYNOTA_DESTINATARIO, "IE"));
    }
    const int itemId = i.FieldByName("ID_ITEM").AsInteger();
    const ProductBasis basis = itemId > 0 ? BasisOf(itemId) : ProductBasis{};

    // 1. the item total, in cents
    const double quantity = i.FieldByName("QUANTIDADE_COM").AsFloat();
    const double price = i.FieldByName("VALOR_COM_UNITARIO").AsFloat();
    // Three units at 2.50 give 7.50. Quantity and price stay doubles because step 9 divides by the
    // quantity and computed_ compares both with the next run.
    const Money total = Cents(ToCurrency(quantity * price));
    put("VALOR_COM_TOTAL", total);

    // 2. what the regime does not tax
    const std::string csosn = Trim(Text(i, "ICMSSN_TRIBUTACAO"));
    // With CRT 1 only CSOSN 900 keeps its ICMS; under other regimes only code 60 loses it. The
    // rates themselves are cleared in the row, so steps 3 and 7 then fall into their zero
    // branches.
    if ((crt == "1" && csosn != "900") || (crt != "1" && Trim(Text(i, "ICMS_TRIBUTACAO")) == "60"))
        zero({"ICMS_ALIQUOTA", "ICMS_PERC_REDUC_BC", "ICMS_VALOR_BASE", "ICMS_VALOR", "FCP_ALIQUOTA",
              "FCP_VALOR_BASE", "FCP_VALOR"});

    // 3. ICMS
    const Money icmsRate = amount("ICMS_ALIQUOTA");
    if (icmsRate <= Money()) {
        zero({"ICMS_PERC_REDUC_BC", "ICMS_VALOR_BASE", "ICMS_VALOR"});
    } else {
        // The product group decides which amounts enter the base. With a total of 100.00, a
        // discount of 10.00 and freight of 5.00, both flagged, the base is 95.00; a 20 % reduction
        // leaves 76.00, and a rate of 18 gives 13.68.
        Money base = total;
        if (basis.discountOffBase && amount("VALOR_DESCONTO") > Money()) base -= amount("VALOR_DESCONTO");
        if (basis.freightInBase && amount("VALOR_FRETE") > Money()) base += amount("VALOR_FRETE");
        if (basis.insuranceInBase && amount("VALOR_SEGURO") > Money()) base += amount("VALOR_SEGURO");
        if (basis.othersInBase && amount("VALOR_OUTRO") > Money()) base += amount("VALOR_OUTRO");
        const Money reduction = amount("ICMS_PERC_REDUC_BC");
        if (reduction > Money()) base = PercentOf(base, Money::FromInt(100) - reduction);
        // Rounded before the tax is taken, so the stored value follows from the stored base.
        base = Cents(base);
        put("ICMS_VALOR_BASE", base);
        put("ICMS_VALOR", Cents(base * Rate(icmsRate)));
    }

    // 4. the deferral of RS sales inside the state to a registered contributor
    const Money deferred = amount("ICMS_PERC_DIFERIDO");
    // Turning code 00 into 51 must come before step 5, which then splits the tax in the same run.
    // On later runs the code is already 51, so this test fails but step 5 still applies.
    if ((cfop1 == "5102" || cfop1 == "5405") && companyUf == "RS" && crt != "1" && destination == "1" &&
        Trim(Text(QRYNOTA, "CODIGO_CONSFINAL")) == "0" && Trim(Text(i, "ICMS_TRIBUTACAO")) == "00" &&
        deferred > Money() && !recipientIe.empty())
        Set(i, "ICMS_TRIBUTACAO", "51");
    // 5. the deferred part
    if (Trim(Text(i, "ICMS_TRIBUTACAO")) == "51" && deferred > Money() && amount("ICMS_VALOR") > Money()) {
        // Step 3 has just written the full tax again, so a repeated calculation does not defer an
        // amount already reduced. With 12.00 and a 25 % deferral, 3.00 is deferred and 9.00
        // remains.
        const Money operation = amount("ICMS_VALOR");
        const Money part = Cents(operation * Rate(deferred));
        put("ICMS_VALOR_DIFERIDO", part);
        put("ICMS_VALOR_DIFOPER", operation);
        // The remainder is subtracted, not rounded on its own, so the two parts always add up to
        // the operation's tax.
        put("ICMS_VALOR", operation - part);
    }

    // 6. effective ICMS of goods whose ST was withheld earlier
    if (Trim(Text(i, "ICMS_TRIBUTACAO")) == "60") {
        const Money reduction = amount("ICMSEFET_PERC_REDUC_BC");
        // Starts from the item total, without the discount and freight of step 3: 200.00 reduced
        // by 10 % is 180.00, and an effective rate of 17 gives 30.60.
        const Money base = Cents(reduction > Money() ? PercentOf(total, Money::FromInt(100) - reduction) : total);
        put("ICMSEFET_VALOR_BASE", base);
        put("ICMSEFET_VALOR", Cents(base * Rate(amount("ICMSEFET_ALIQUOTA"))));
    }

    // 7. the poverty fund
    if (amount("FCP_ALIQUOTA") > Money()) {
        put("FCP_VALOR_BASE", total);
        put("FCP_VALOR", Cents(total * Rate(amount("FCP_ALIQUOTA"))));
    } else {
        zero({"FCP_VALOR_BASE", "FCP_ALIQUOTA", "FCP_VALOR"});
    }

    // 8. whether the approximate tax burden is computed
    zero({"TRIBUTOS_VALOR"});
    // Decided here and used in step 13. It takes an outgoing note whose CFOP is in QRYCFOP and
    // flagged S; a CFOP that is not a number is searched as -1.
    bool approximate = false;
    if (!cfop1.empty() && Trim(Text(QRYNOTA, "ES")) == "S") {
        QRYCFOP.First();
        approximate = QRYCFOP.Locate("CFOP", {db::Value(AsIntegerOr(cfop1, -1))}) &&
                      Trim(Text(QRYCFOP, "DE_OLHO_NO_IMPOSTO")) == "S";
    }

    // 9. the taxable unit
    zero({"QUANTIDADE_TRIB", "VALOR_TRIB_UNITARIO"});
    const double factor = i.FieldByName("TRIB_CONVERTE").AsFloat();
    const std::string taxableUnit = Trim(Text(i, "UNIDADE_TRIB"));
    if (quantity > 0 && factor > 0 && !taxableUnit.empty() && taxableUnit != Trim(Text(i, "UNIDADE_COM"))) {
        // Five boxes with factor 12 and a total of 120.00 become 60 taxable units at 2.00.
        // Dividing the rounded total keeps quantity times price equal to it, and the test above
        // keeps the divisor over zero.
        const double taxableQuantity = factor * quantity;
        i.FieldByName("QUANTIDADE_TRIB").SetAsFloat(taxableQuantity);
        i.FieldByName("VALOR_TRIB_UNITARIO").SetAsFloat(total.ToDouble() / taxableQuantity);
    }

    // 10. the destination state's share of an interstate sale
    zero({"ICMSUFDEST_VALOR_BASE", "ICMSUFDEST_ALIQUOTA", "ICMSUFDEST_ALIQUOTA_INTER", "ICMSUFDEST_VALOR",
          "FCPUFDEST_VALOR_BASE", "FCPUFDEST_ALIQUOTA", "FCPUFDEST_VALOR"});
    // Read after step 3, so an item left without an ICMS base has no share to compute.
    const Money icmsBase = amount("ICMS_VALOR_BASE");
    if (destination == "2" && icmsBase > Money()) {
        put("ICMSUFDEST_VALOR_BASE", icmsBase);
        db::Query& rates = QRYCALCULA;
        rates.Close();
        rates.ParamByName("UFDEST").SetAsString(recipientUf);
        rates.Open();
        // A state without configured rates only warns: the base already written stays, the rates
        // and values stay zero, and the calculation goes on to PIS and COFINS.
        if (rates.IsEmpty()) {
            rates.Close();
            ui::ShowMessage("ATENÇÃO\r\n\r\nAlíquota de ICMS Não configurada para a UF de Destino: " + recipientUf);
        } else {
            const Money destRate = Amount(rates, "ICMS_ALIQUOTA"), fundRate = Amount(rates, "FCP_ALIQUOTA");
            rates.Close();
            put("ICMSUFDEST_ALIQUOTA", destRate);
            put("FCPUFDEST_ALIQUOTA", fundRate);
            if (destRate > Money()) {
                // 12 is the default and imported origin is tested first. From SP to BA, origin 0
                // gives 7 and origin 1 gives 4; from SP to RJ it stays 12, because RJ is not in
                // the destination list.
                Money inter = Money::FromInt(12);
                if (ImportedOrigin(Trim(Text(i, "ORIGEM")))) inter = Money::FromInt(4);
                else if (OneOf(companyUf, {"RS", "SC", "PR", "SP", "MG", "RJ"}) &&
                         OneOf(recipientUf, {"AC", "AM", "RR", "RO", "PA", "AP", "TO", "BA", "SE", "AL", "PE",
                                             "PB", "RN", "CE", "PI", "MA", "MS", "MT", "GO", "DF", "ES"}))
                    inter = Money::FromInt(7);
                // With a base of 100.00, a destination rate of 18 and an interstate rate of 7, the
                // share is 11.00.
                put("ICMSUFDEST_ALIQUOTA_INTER", inter);
                // no schema takes a negative share: a destination rate below the inter rate owes nothing
                put("ICMSUFDEST_VALOR", std::max(Money(), Cents(PercentOf(icmsBase, destRate - inter))));
            }
            // The fund does not depend on the destination's ICMS rate, so it is computed even when
            // that rate is zero.
            if (fundRate > Money()) {
                put("FCPUFDEST_VALOR_BASE", icmsBase);
                put("FCPUFDEST_VALOR", Cents(icmsBase * Rate(fundRate)));
            }
        }
    }

    // 11, 12. PIS and COFINS: recomputed whenever quantity or price changed; a
    // figure typed on the item stays otherwise
    const bool sameRow = computed_.valid && computed_.recNo == i.RecNo() && computed_.itemId == itemId;
    // Exact comparison of doubles works here because both sides were read from the same two fields
    // with no arithmetic between.
    const bool unchanged = computed_.quantity == quantity && computed_.price == price;
    auto contribution = [&](const std::string& tax, Money unitBase) {
        const std::string baseColumn = tax + "_VALOR_BASE", valueColumn = tax + "_VALOR";
        const Money rate = amount((tax + "_ALIQUOTA").c_str());
        const Money base = amount(baseColumn.c_str()), value = amount(valueColumn.c_str());
        // Without a rate nothing is calculated: a base above zero stays with its value, and
        // otherwise base, quantity and value are cleared together.
        if (rate <= Money()) {
            if (base <= Money()) zero({baseColumn.c_str(), (tax + "_QUANTIDADE").c_str(), valueColumn.c_str()});
            return;
        }
        // A product with a unit base is taxed by quantity, so 0.50 for 12 units gives 6.00; one
        // without uses the item total.
        const Money expected = unitBase > Money() ? Cents(ToCurrency(unitBase.ToDouble() * quantity)) : total;
        // a row met for the first time keeps figures that still fit its quantity and price
        const bool keep = !value.IsZero() && (sameRow ? unchanged : base == expected);
        if (keep) return;
        put(baseColumn.c_str(), expected);
        put(valueColumn.c_str(), Cents(expected * Rate(rate)));
    };
    contribution("PIS", basis.pisUnitBase);
    contribution("COFINS", basis.cofinsUnitBase);

    // 13. the approximate tax burden
    const Money federal = amount("TRIBUTOS_ALIQUOTA"), state = amount("TRIBUTOS_ALIQEST"),
                local = amount("TRIBUTOS_ALIQMUN");
    if (approximate && (federal > Money() || state > Money() || local > Money())) {
        // The parts are added before the single rounding: 40.00 at 13.45 and 18 is 5.38 plus 7.20,
        // so 12.58.
        Money burden = PercentOf(total, federal);
        if (state > Money()) burden += PercentOf(total, state);
        if (local > Money()) burden += PercentOf(total, local);
        put("TRIBUTOS_VALOR", Cents(burden));
    }
    // Must stay last, since the contributions above compare against the previous run's figures.
    computed_ = {true, i.RecNo(), itemId, quantity, price};
}

// Called with the column prefix, PIS or COFINS. Only the value is rewritten, so a typed base of
// 80.00 at 1.65 gives 1.32 and the base stays. CalculateItemTaxes then keeps a nonzero value while
// the row's quantity and price do not change.
void NotaEngine::ContributionBaseLeft(const std::string& tax) {
    db::Query& i = QRYNOTA_ITEM;
    if (!i.IsEditing()) return;
    const Money rate = Amount(i, (tax + "_ALIQUOTA").c_str());
    const Money base = Amount(i, (tax + "_VALOR_BASE").c_str());
    i.FieldByName(tax + "_VALOR").SetAsCurrency(Cents(base * Rate(rate)));
}

}  // namespace qk::invoicing
