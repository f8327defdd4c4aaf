// An item's total and taxes as the engine computes them, against the same
// figures recomputed by item_taxes.py (exact decimals, the rounding rule
// written out by hand) and against the figures the rules are known by.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "invoicing/NoteFixture.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

using namespace qk;

namespace {

// An aggregate whose defaults describe a plain sale of one unit at 10 inside RS, so a case names
// only what differs. Designated initialisers must follow the order of declaration: a field moved
// here breaks the cases that name it together with its neighbours.
struct TaxCase {
    const char* name;
    // the note
    std::string crt = "3", uf = "RS", cfop1 = "5102", destination = "1", finalConsumer = "0", es = "S";
    // With recipientUf empty, Computed adds no recipient row at all, and recipientIe is then not
    // looked at.
    std::string recipientUf, recipientIe;
    // the item
    double quantity = 1, price = 10;
    // Both codes reach the item in every case; crt decides which regime the case is about, so
    // csosn stays empty in the cases that leave crt at 3.
    std::string cst = "00", csosn, origin = "0";
    double icmsRate = 0, reduction = 0, deferral = 0, fcpRate = 0, efetReduction = 0, efetRate = 0;
    double discount = 0, freight = 0, insurance = 0, others = 0;
    // These two are not columns of the item: Computed writes them to the stock group as S or N,
    // while the script receives them as booleans with the item.
    bool discountOffBase = false, freightInBase = false;
    // The rates go to the note's item, but the unit bases go to the stock item, as an amount per
    // unit. With a unit base of 2 and quantity 3 the contribution base is 6, whatever the price.
    double pisRate = 0, pisUnitBase = 0, cofinsRate = 0, cofinsUnitBase = 0;
    double federal = 0, state = 0, local = 0;
    // the figures the rule is known by
    std::map<std::string, std::string> known;
};

// Internal rates by destination state: ICMS and poverty fund.
const std::map<std::string, std::pair<double, double>> kDestinationRates = {
    {"BA", {19, 2}}, {"SP", {18, 0}}, {"AM", {5, 0}}, {"SC", {17, 1}}};

// The figures in known are written by hand and cover a few columns; a case without them, such as
// the item's FCP, rests on the script alone. The order matters, because results are matched to
// cases by position.
std::vector<TaxCase> Cases() {
    std::vector<TaxCase> v;
    // 1 x 0.125 lies exactly between 0.12 and 0.13, and the even last digit wins. Rounding half up
    // would give 0.13 and fail here.
    v.push_back({.name = "a tie goes to the even cent", .price = 0.125, .known = {{"VALOR_COM_TOTAL", "0.12"}}});
    // Between 0.13 and 0.14 the even digit is the 4, so the same rule now goes up. Together the
    // two cases tell rounding to even from plain truncation and from rounding half up.
    v.push_back({.name = "a tie to the odd cent goes up", .price = 0.135, .known = {{"VALOR_COM_TOTAL", "0.14"}}});
    // 3 x 0.3333 = 0.9999, which rounds to 1.00. Rounding the unit price to cents first would give
    // 3 x 0.33 = 0.99.
    v.push_back({.name = "three thirds", .quantity = 3, .price = 0.3333, .known = {{"VALOR_COM_TOTAL", "1.00"}}});
    // The rates are filled in on purpose: on a total of 100 they would give 17 and 2, so the zeros
    // can only come from the CSOSN.
    v.push_back({.name = "Simples CSOSN 102 clears ICMS and FCP", .crt = "1", .quantity = 2, .price = 50,
                 .csosn = "102", .icmsRate = 17, .fcpRate = 2, .known = {{"ICMS_VALOR", "0"}, {"FCP_VALOR", "0"}}});
    v.push_back({.name = "Simples CSOSN 900 computes ICMS", .crt = "1", .quantity = 2, .price = 50, .csosn = "900",
                 .icmsRate = 17, .known = {{"ICMS_VALOR_BASE", "100"}, {"ICMS_VALOR", "17"}}});
    // The total of 100 less the 10% reduction leaves an effective base of 90, and 18% of it is
    // 16.20. The ordinary ICMS is zero although its rate is 18 too.
    v.push_back({.name = "CST 60 clears ICMS and computes the effective one", .quantity = 2, .price = 50,
                 .cst = "60", .icmsRate = 18, .fcpRate = 2, .efetReduction = 10, .efetRate = 18,
                 .known = {{"ICMS_VALOR", "0"}, {"ICMSEFET_VALOR_BASE", "90"}, {"ICMSEFET_VALOR", "16.20"}}});
    // 18% of 1000 is 180, the tax of the operation. 33.33% of that is 59.994, deferred as 59.99,
    // and 180 - 59.99 leaves 120.01 due. The item enters with CST 00 and must come out with 51.
    v.push_back({.name = "RS deferral", .recipientUf = "RS", .recipientIe = "0960000019", .price = 1000,
                 .icmsRate = 18, .deferral = 33.33,
                 .known = {{"ICMS_TRIBUTACAO", "51"}, {"ICMS_VALOR_DIFERIDO", "59.99"},
                           {"ICMS_VALOR_DIFOPER", "180"}, {"ICMS_VALOR", "120.01"}}});
    // The previous case less the IE: the deferral percentage is still on the item, yet the CST
    // stays 00 and the whole 180 is due.
    v.push_back({.name = "no deferral without the recipient's IE", .recipientUf = "RS", .price = 1000,
                 .icmsRate = 18, .deferral = 33.33, .known = {{"ICMS_TRIBUTACAO", "00"}, {"ICMS_VALOR", "180"}}});
    // No hand-written figures here: several adjustments meet in one base, starting from 4 x 25.37
    // = 101.48, and the script's result is what the engine is held to.
    v.push_back({.name = "discount off, freight into the base, reduced", .quantity = 4, .price = 25.37,
                 .icmsRate = 12, .reduction = 33.33, .discount = 3.1, .freight = 7.77, .discountOffBase = true,
                 .freightInBase = true});
    // CFOP 6102, destination 2 and final consumer 1 together make this an interstate sale to a
    // consumer. BA has its internal rates in kDestinationRates, which the destination's share
    // needs.
    v.push_back({.name = "SP to BA, domestic: inter rate 7", .uf = "SP", .cfop1 = "6102", .destination = "2",
                 .finalConsumer = "1", .recipientUf = "BA", .price = 333.33, .icmsRate = 7,
                 .known = {{"ICMSUFDEST_ALIQUOTA_INTER", "7"}}});
    v.push_back({.name = "BA to SP: inter rate 12", .uf = "BA", .cfop1 = "6102", .destination = "2",
                 .finalConsumer = "1", .recipientUf = "SP", .price = 199.99, .icmsRate = 12,
                 .known = {{"ICMSUFDEST_ALIQUOTA_INTER", "12"}}});
    // Same states as the domestic case above, where the rate is 7; only the origin, with the ICMS
    // rate that goes with it, makes it 4.
    v.push_back({.name = "imported: inter rate 4", .uf = "SP", .cfop1 = "6102", .destination = "2",
                 .finalConsumer = "1", .recipientUf = "BA", .price = 80, .origin = "1", .icmsRate = 4,
                 .known = {{"ICMSUFDEST_ALIQUOTA_INTER", "4"}}});
    // AM has an internal rate of 5 against an inter rate of 7. The difference would be -2 points,
    // and the amount must stop at 0 instead of going negative.
    v.push_back({.name = "a destination rate below the inter rate owes nothing", .uf = "SP", .cfop1 = "6102",
                 .destination = "2", .finalConsumer = "1", .recipientUf = "AM", .price = 80, .icmsRate = 7,
                 .known = {{"ICMSUFDEST_VALOR", "0"}}});
    // icmsRate is left at its default of 0. BA does have rates configured, so the zeros come from
    // the item's own rate and not from a missing row.
    v.push_back({.name = "ICMS rate 0: no interstate amounts", .uf = "SP", .cfop1 = "6102", .destination = "2",
                 .finalConsumer = "1", .recipientUf = "BA", .price = 80, .reduction = 10,
                 .known = {{"ICMS_VALOR_BASE", "0"}, {"ICMSUFDEST_VALOR", "0"}}});
    v.push_back({.name = "FCP of the item", .quantity = 3, .price = 12.34, .icmsRate = 17, .fcpRate = 2});
    // PIS takes 3 x 2 = 6 as its base, and 1.65% of it is 0.099, rounded to 0.10. COFINS has no
    // unit base, so it falls back to the total, 3 x 7.5 = 22.50.
    v.push_back({.name = "PIS per unit, COFINS on the total", .quantity = 3, .price = 7.5, .pisRate = 1.65,
                 .pisUnitBase = 2, .cofinsRate = 7.6,
                 .known = {{"PIS_VALOR_BASE", "6"}, {"PIS_VALOR", "0.10"}, {"COFINS_VALOR_BASE", "22.50"}}});
    v.push_back({.name = "approximate tax burden", .quantity = 7, .price = 17.63, .federal = 13.45, .state = 18,
                 .local = 2.17});
    // The CFOP is still 5102, which carries the burden on a sale; the E alone must bring it to
    // zero.
    v.push_back({.name = "no burden on an entry note", .es = "E", .quantity = 7, .price = 17.63, .federal = 13.45,
                 .known = {{"TRIBUTOS_VALOR", "0"}}});
    return v;
}

// The keys are the contract with item_taxes.py and must change on both sides together. Codes
// travel as strings so that a CST such as 00 keeps its leading zero.
QJsonObject ToJson(const TaxCase& c) {
    QJsonObject item{{"quantity", c.quantity},     {"price", c.price},
                     {"cst", c.cst.c_str()},       {"csosn", c.csosn.c_str()},
                     {"origin", c.origin.c_str()}, {"icms_rate", c.icmsRate},
                     {"reduction", c.reduction},   {"deferral", c.deferral},
                     {"fcp_rate", c.fcpRate},      {"efet_reduction", c.efetReduction},
                     {"efet_rate", c.efetRate},    {"discount", c.discount},
                     {"freight", c.freight},       {"insurance", c.insurance},
                     {"others", c.others},         {"discount_off_base", c.discountOffBase},
                     {"freight_in_base", c.freightInBase}, {"pis_rate", c.pisRate},
                     {"pis_unit_base", c.pisUnitBase}, {"cofins_rate", c.cofinsRate},
                     {"cofins_unit_base", c.cofinsUnitBase}, {"federal", c.federal},
                     {"state", c.state},           {"local", c.local}};
    // CFOP 5102 carries the approximate tax burden, the interstate one does not
    return QJsonObject{{"crt", c.crt.c_str()},
                       {"uf", c.uf.c_str()},
                       {"cfop1", c.cfop1.c_str()},
                       {"destination", c.destination.c_str()},
                       {"final_consumer", c.finalConsumer.c_str()},
                       {"es", c.es.c_str()},
                       {"recipient_uf", c.recipientUf.c_str()},
                       {"recipient_ie", c.recipientIe.c_str()},
                       {"burden", c.cfop1 == "5102"},
                       {"item", item}};
}

// What the script gives for every case, column by column.
std::vector<std::map<std::string, std::string>> Recomputed(const std::vector<TaxCase>& cases,
                                                           const test::TempDir& dir) {
    // All the cases go to the script in one run, and its answer is read as an array in the same
    // order.
    QJsonArray list;
    for (const TaxCase& c : cases) list.append(ToJson(c));
    // The table that SetUp inserts into the database also goes to the script, so the two
    // computations cannot differ because of their rates.
    QJsonObject rates;
    for (const auto& [uf, r] : kDestinationRates) rates[uf.c_str()] = QJsonArray{r.first, r.second};
    const auto input = dir / "casos.json";
    test::WriteFile(input, QJsonDocument(QJsonObject{{"cases", list}, {"destination_rates", rates}})
                               .toJson()
                               .toStdString());
    const auto script = test::SourceDir() / "tests" / "invoicing" / "item_taxes.py";
    const auto run = test::RunCommand("python3 '" + script.string() + "' < '" + input.string() + "'");
    // An ASSERT returns without a value and so does not compile in a function that returns one. If
    // the run fails, text that is not a JSON array parses to an empty list, and the caller's size
    // check stops the test.
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<std::map<std::string, std::string>> out;
    for (const auto& v : QJsonDocument::fromJson(QByteArray::fromStdString(run.output)).array()) {
        std::map<std::string, std::string> row;
        const QJsonObject o = v.toObject();
        // The script has to print its figures as JSON strings: toString() gives an empty string
        // for a JSON number, and strings keep the decimals exact on the way.
        for (auto it = o.begin(); it != o.end(); ++it) row[it.key().toStdString()] = it.value().toString().toStdString();
        out.push_back(row);
    }
    return out;
}

struct ItemTaxes : test::NoteFixture {
    void SetUp() override {
        NoteFixture::SetUp();
        // PE is deliberately absent from these rates; the test of a state without rates depends on
        // it.
        for (const auto& [uf, r] : kDestinationRates)
            Exec("INSERT INTO ALIQUOTA_UFDEST (ID, DATA_CADASTRO, ATIVO, UF_DESTINO, ICMS_ALIQUOTA, FCP_ALIQUOTA) "
                 "VALUES (GEN_ID(GEN_ALIQUOTA_UFDEST, 1), '2024-01-01 10:00', 'S', '" + uf + "', " +
                 std::to_string(r.first) + ", " + std::to_string(r.second) + ")");
        // DE_OLHO_NO_IMPOSTO is N for 6102, which must agree with the burden flag that ToJson
        // derives from the CFOP.
        Exec("INSERT INTO NATUREZA_OPERACAO (ID, DATA_CADASTRO, ATIVO, CFOP, DESCRICAO, FIN_DEVOLUCAO, FIN_AJUSTE, "
             "EXP_ESTOQUE, GERA_DUPLICATA, INC_VENDA_VISTAPRAZO, DE_OLHO_NO_IMPOSTO) VALUES (3, '2024-01-01 10:00', "
             "'S', 6102, 'VENDA INTERESTADUAL', 'N', 'N', 'S', 'S', 'N', 'N')");
    }

    // A new note holding the case's item, in edit state, its taxes computed.
    db::Query& Computed(const TaxCase& c) {
        // Group 1 and stock item 1 serve every case, so both updates run even for default values;
        // otherwise one case's settings would carry over into the next.
        Exec(std::string("UPDATE ESTOQUE_GRUPO SET BCICMS_DESCONTO = '") + (c.discountOffBase ? "S" : "N") +
             "', BCICMS_SOMAFRETE = '" + (c.freightInBase ? "S" : "N") + "' WHERE ID = 1");
        Exec("UPDATE ESTOQUE_ITEM SET PIS_VALOR_BASE = " + std::to_string(c.pisUnitBase) +
             ", COFINS_VALOR_BASE = " + std::to_string(c.cofinsUnitBase) + " WHERE ID = 1");
        engine->NewNote();
        db::Query& n = engine->QRYNOTA;
        // Only the first element names std::pair; the bare braces after it take their type from
        // that one, so it has to stay spelled out.
        for (auto [column, value] : {std::pair{"EMITENTE_CRT", c.crt}, {"EMITENTE_UF", c.uf}, {"CFOP1", c.cfop1},
                                     {"CODIGO_DESTINO", c.destination}, {"CODIGO_CONSFINAL", c.finalConsumer},
                                     {"ES", c.es}})
            n.FieldByName(column).SetAsString(value);
        if (!c.recipientUf.empty()) {
            db::Query& d = engine->QRYNOTA_DESTINATARIO;
            d.Append();
            d.FieldByName("UF_CIDADE").SetAsString(c.recipientUf);
            // The column is left unset when the case has no IE, which is the whole difference
            // between the two RS deferral cases.
            if (!c.recipientIe.empty()) d.FieldByName("IE").SetAsString(c.recipientIe);
            d.Post();
        }
        AddLine(*engine, 1, {1, c.quantity, c.price, c.cst});
        db::Query& i = engine->QRYNOTA_ITEM;
        // CalculateItemTaxes leaves a row in browse state alone, so the line has to be in edit
        // before the call. It is handed back unposted, and the caller can change fields and
        // compute again.
        i.Edit();
        i.FieldByName("ICMSSN_TRIBUTACAO").SetAsString(c.csosn);
        i.FieldByName("ORIGEM").SetAsString(c.origin);
        for (auto [column, value] :
             {std::pair{"ICMS_ALIQUOTA", c.icmsRate}, {"ICMS_PERC_REDUC_BC", c.reduction},
              {"ICMS_PERC_DIFERIDO", c.deferral}, {"FCP_ALIQUOTA", c.fcpRate},
              {"ICMSEFET_PERC_REDUC_BC", c.efetReduction}, {"ICMSEFET_ALIQUOTA", c.efetRate},
              {"VALOR_DESCONTO", c.discount}, {"VALOR_FRETE", c.freight}, {"VALOR_SEGURO", c.insurance},
              {"VALOR_OUTRO", c.others}, {"PIS_ALIQUOTA", c.pisRate}, {"COFINS_ALIQUOTA", c.cofinsRate},
              {"TRIBUTOS_ALIQUOTA", c.federal}, {"TRIBUTOS_ALIQEST", c.state}, {"TRIBUTOS_ALIQMUN", c.local}})
            i.FieldByName(column).SetAsFloat(value);
        engine->CalculateItemTaxes();
        return i;
    }

    // Amounts are compared as money turned into plain text, with Normal treating the expected side
    // the same way, so 17 and 17.00 do not differ by their spelling. The CST is a code and stays
    // text, since 00 would lose its meaning as an amount.
    static std::string Column(const db::Query& i, const std::string& column) {
        if (column == "ICMS_TRIBUTACAO") return i.FieldByName(column).AsString();
        return i.FieldByName(column).AsCurrency().ToDecimal().ToPlainText();
    }
    static std::string Normal(const std::string& column, const std::string& value) {
        if (column == "ICMS_TRIBUTACAO") return value;
        return Money::Parse(value).ToDecimal().ToPlainText();
    }
};

}  // namespace

TEST_F(ItemTaxes, EveryCaseGivesWhatTheIndependentRecomputationGives) {
    const std::vector<TaxCase> cases = Cases();
    const auto expected = Recomputed(cases, dir);
    // The loop indexes both lists with the same k, so a shorter answer has to stop the test here.
    ASSERT_EQ(expected.size(), cases.size());
    for (size_t k = 0; k < cases.size(); ++k) {
        const db::Query& i = Computed(cases[k]);
        // The script decides which columns are compared: one it does not return goes unchecked
        // unless it is among the known figures.
        for (const auto& [column, value] : expected[k])
            EXPECT_EQ(Column(i, column), Normal(column, value)) << cases[k].name << ": " << column;
        // The known figures catch a mistake that the engine and the script might share.
        for (const auto& [column, value] : cases[k].known)
            EXPECT_EQ(Column(i, column), Normal(column, value)) << cases[k].name << ": " << column << " (known)";
        // The item is dropped before the note that holds it, and nothing is posted, so the next
        // case starts with a new note.
        engine->QRYNOTA_ITEM.Cancel();
        engine->QRYNOTA.Cancel();
    }
}

TEST_F(ItemTaxes, PerUnitContributionsFollowAQuantityChangeAndKeepATypedValueOtherwise) {
    TaxCase c{.name = "PIS per unit", .quantity = 3, .price = 7.5, .pisRate = 1.65, .pisUnitBase = 2};
    // The same row stays in edit through the whole test, so each step builds on the values the
    // previous one left.
    db::Query& i = Computed(c);
    EXPECT_EQ(Column(i, "PIS_VALOR_BASE"), Normal("", "6"));
    EXPECT_EQ(Column(i, "PIS_VALOR"), Normal("", "0.10"));
    // 4 x 2 = 8, and 1.65% of 8 is 0.132, rounded to 0.13.
    i.FieldByName("QUANTIDADE_COM").SetAsFloat(4);
    engine->CalculateItemTaxes();
    EXPECT_EQ(Column(i, "PIS_VALOR_BASE"), Normal("", "8"));
    EXPECT_EQ(Column(i, "PIS_VALOR"), Normal("", "0.13"));
    // typed by the user: stays while quantity and price stay, as the ICMS rate is left
    i.FieldByName("PIS_VALOR").SetAsFloat(0.5);
    i.FieldByName("ICMS_ALIQUOTA").SetAsFloat(17);
    engine->CalculateItemTaxes();
    EXPECT_EQ(Column(i, "PIS_VALOR"), Normal("", "0.5"));
    // A new price counts as a change even though PIS per unit does not depend on it: the base is
    // still 8, and the typed 0.50 gives way to 0.13.
    i.FieldByName("VALOR_COM_UNITARIO").SetAsFloat(8);
    engine->CalculateItemTaxes();
    EXPECT_EQ(Column(i, "PIS_VALOR"), Normal("", "0.13"));
    // leaving the PIS base recomputes the value in cents
    i.FieldByName("PIS_VALOR_BASE").SetAsFloat(6.06);
    engine->ContributionBaseLeft("PIS");
    EXPECT_EQ(Column(i, "PIS_VALOR"), Normal("", "0.10"));
}

TEST_F(ItemTaxes, ARowInBrowseStateIsLeftAsItIs) {
    NewNoteWith({{1, 2, 5}});
    engine->QRYNOTA_ITEM.First();
    const std::string before = Column(engine->QRYNOTA_ITEM, "VALOR_COM_TOTAL");
    // The call must neither open the row for editing nor fail; the two checks below cover its
    // state and its total.
    engine->CalculateItemTaxes();
    EXPECT_FALSE(engine->QRYNOTA_ITEM.IsEditing());
    EXPECT_EQ(Column(engine->QRYNOTA_ITEM, "VALOR_COM_TOTAL"), before);
}

TEST_F(ItemTaxes, AnInterstateSaleToAStateWithoutRatesSaysSoAndKeepsTheBase) {
    TaxCase c{.name = "no rates", .uf = "RS", .cfop1 = "6102", .destination = "2", .finalConsumer = "1",
              .recipientUf = "PE", .price = 100, .icmsRate = 12};
    const db::Query& i = Computed(c);
    // The whole list is compared, so the warning must appear exactly once and with no other
    // message beside it.
    ASSERT_EQ(dialogs.Texts(),
              std::vector<std::string>{"ATENÇÃO\r\n\r\nAlíquota de ICMS Não configurada para a UF de Destino: PE"});
    // The missing rate does not undo the rest of the calculation: the base of 100 is filled in and
    // only the amount stays 0.
    EXPECT_EQ(Column(i, "ICMSUFDEST_VALOR_BASE"), Normal("", "100"));
    EXPECT_EQ(Column(i, "ICMSUFDEST_VALOR"), Normal("", "0"));
}
