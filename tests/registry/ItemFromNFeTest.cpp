// A document's item mapped onto a new product without a window, on the
// reference lists of a real database: units 1 "UN" and 2 "UNID", group 1,
// location 1, ICMS rates 1 (17 %) and 2 (17.5 %).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MasterDataFixture.h"
#include "platform/db/Query.h"
#include "registry/ItemFromNFe.h"

namespace qk::registry {
namespace {

// Adds to the shared database fixture the two helpers the tests use: one opens a query, the other
// runs the mapping on an unposted row, so the tests check field values on that row rather than
// stored data.
struct ItemFromNFeTest : test::MasterDataFixture {
    // The caller owns the returned query, which is already open on the fixture's connection and
    // transaction.
    std::unique_ptr<db::Query> Open(const std::string& sql) {
        auto q = std::make_unique<db::Query>(dm->CONEXAO, dm->Trans, "Q");
        q->SQL.Add(sql);
        q->Open();
        return q;
    }
    // A new row filled from `source` with the lists chosen by the given conditions.
    std::unique_ptr<db::Query> Mapped(const NFeItem& source, const std::string& units = "",
                                      const std::string& groups = "") {
        // The query supplies the columns of ESTOQUE_ITEM; Insert then starts a new row in it,
        // which must exist before Fill writes to its fields. It is never posted here.
        item = Open("SELECT * FROM ESTOQUE_ITEM WHERE ID = 0");
        item->Insert();
        rates = Open("SELECT ID, ICMS_ALIQUOTA FROM ALIQUOTA ORDER BY ID");
        // The condition is spliced in before ORDER BY, so it must be empty or a whole WHERE
        // clause: "WHERE ID = 1" leaves a list of one unit.
        unitList = Open("SELECT ID, SIGLA FROM UNIDADE_MEDIDA " + units + " ORDER BY ID");
        groupList = Open("SELECT ID FROM ESTOQUE_GRUPO " + groups + " ORDER BY ID");
        locationList = Open("SELECT ID FROM ESTOQUE_LOCAL ORDER BY ID");
        // All four lists must be open by now, since they are dereferenced here.
        ItemFromNFe({*rates, *unitList, *groupList, *locationList}).Fill(*item, source);
        // A member is not moved implicitly on return and a unique_ptr cannot be copied, hence the
        // explicit move. It leaves item null until the next call assigns it again.
        return std::move(item);
    }
    // As members, the lists stay open after Mapped returns, until the next call replaces them.
    std::unique_ptr<db::Query> item, rates, unitList, groupList, locationList;
};

// CST 10, 30 and 70 become 60, with CSOSN 500 filled in when none was given. A given CSOSN is
// kept: 201 alone yields CST 60, 102 alone yields 00, and 10 with 102 yields 60 and 102.
TEST_F(ItemFromNFeTest, TheResoldTaxSituationFollowsTheDocumentsCstOrCsosn) {
    struct Case {
        const char* cst;
        const char* csosn;
        const char* wantCst;
        const char* wantCsosn;
    } cases[] = {
        {"10", "", "60", "500"},  {"30", "", "60", "500"},   {"70", "", "60", "500"},  {"00", "", "00", ""},
        {"", "201", "60", "201"}, {"", "500", "60", "500"}, {"", "102", "00", "102"}, {"10", "102", "60", "102"},
        {"20", "101", "20", "101"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cst) + "/" + c.csosn);
        // Each case gets a fresh row, so no value carries over from the case before.
        auto row = Mapped({.cst = c.cst, .csosn = c.csosn});
        EXPECT_EQ(row->FieldByName("ICMS_TRIBUTACAO").AsString(), c.wantCst);
        EXPECT_EQ(row->FieldByName("ICMSSN_TRIBUTACAO").AsString(), c.wantCsosn);
    }
}

TEST_F(ItemFromNFeTest, RateUnitGroupAndLocationAreChosenFromTheLists) {
    Exec("INSERT INTO ESTOQUE_GRUPO (ID, DATA_CADASTRO, ATIVO, NOME, PERC_LUCRO, BLOQUEIO_SALDO, MOVIMENTA_PEDIDO, "
         "MOVIMENTA_NOTA, BCICMS_SOMAFRETE, BCICMS_SOMAOUTROS, BCICMS_SOMASEGURO, BCICMS_DESCONTO) VALUES "
         "(2, '2024-01-01 10:00', 'S', 'OUTRO', 0, 'N', 'N', 'S', 'N', 'N', 'N', 'N')");
    // With this third group, "WHERE ID > 1" lists groups 2 and 3; with a single one left, it would
    // be chosen as the only group.
    Exec("INSERT INTO ESTOQUE_GRUPO (ID, DATA_CADASTRO, ATIVO, NOME, PERC_LUCRO, BLOQUEIO_SALDO, MOVIMENTA_PEDIDO, "
         "MOVIMENTA_NOTA, BCICMS_SOMAFRETE, BCICMS_SOMAOUTROS, BCICMS_SOMASEGURO, BCICMS_DESCONTO) VALUES "
         "(3, '2024-01-01 10:00', 'S', 'MAIS UM', 0, 'N', 'N', 'S', 'N', 'N', 'N', 'N')");
    // A missing match shows differently by column: the rate becomes "0", while the group stays
    // empty. In the second case 17,5 finds rate 2 and CX falls back to unit 2; in the last, UNID
    // is filtered out, so unit 1 is taken.
    struct Case {
        const char* rate;
        const char* unit;
        const char* units;   // condition on the unit list
        const char* groups;  // condition on the group list
        const char* wantRate;
        const char* wantUnit;
        const char* wantGroup;
    } cases[] = {
        {"17", "un", "", "", "1", "1", "1"},             // the abbreviation, whatever its case
        {"17,5", "CX", "", "WHERE ID = 2", "2", "2", "2"},  // unknown unit: "UNID"; the only group
        {"12", "", "", "WHERE ID > 1", "0", "2", ""},     // no rate of 12 %; several groups without 1
        {"17", "CX", "WHERE ID = 1", "", "1", "1", "1"},   // the only unit, whatever was given
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rate) + " " + c.unit + " " + c.units + " " + c.groups);
        auto row = Mapped({.unit = c.unit, .icmsRate = Money::Parse(c.rate)}, c.units, c.groups);
        EXPECT_EQ(row->FieldByName("ICMS_ID_ALIQUOTA").AsString(), c.wantRate);
        EXPECT_EQ(row->FieldByName("ID_UNIDADE").AsString(), c.wantUnit);
        EXPECT_EQ(row->FieldByName("ID_GRUPO").AsString(), c.wantGroup);
        // The location list is never narrowed and holds one entry, so the expectation is the same
        // for every case.
        EXPECT_EQ(row->FieldByName("ID_LOCAL").AsString(), "1");
    }
}

TEST_F(ItemFromNFeTest, TextsAreCleanedAndAmountsKeptExact) {
    auto row = Mapped({.code = "X1", .name = "café torrado 500g", .ean = "789-1000.315507", .eanTrib = " 17891 ",
                       .ncm = "09012100", .cest = "1700100", .anp = "210203001", .benefit = "RS052000",
                       .origin = "2", .pisCst = "01", .cofinsCst = "01", .cost = Money::Parse("8,1234"),
                       .price = Money::Parse("12,75"), .icmsReduction = Money::Parse("10,1235"),
                       .stRetBase = Money::Parse("1,01"), .stRetValue = Money::Parse("0,1818"),
                       .pisRate = Money::Parse("1,65"), .cofinsRate = Money::Parse("7,6")});
    // Captures row by reference, so it reads whatever the row holds at the time of the call.
    auto text = [&](const char* column) { return row->FieldByName(column).AsString(); };
    EXPECT_EQ(text("CODIGO_PRODUTO"), "X1");
    EXPECT_EQ(text("NOME"), "CAFé TORRADO 500G") << "only a to z are upper-cased";
    // Hyphen, dot and surrounding blanks are dropped from both barcodes, leaving 13 digits here.
    EXPECT_EQ(text("CODIGO_BARRAS"), "7891000315507");
    EXPECT_EQ(text("CODIGO_BARRAS_TRIB"), "17891");
    EXPECT_EQ(text("NCM") + " " + text("CEST") + " " + text("CODIGO_BENEFFISCAL") + " " + text("ORIGEM"),
              "09012100 1700100 RS052000 2");
    EXPECT_EQ(text("CODIGO_ANP"), "210203001");
    EXPECT_EQ(text("PIS_TRIBUTACAO") + text("COFINS_TRIBUTACAO"), "0101");
    struct Amount {
        const char* column;
        const char* value;
    };
    // Only the first element names Amount; the list's type is deduced from it and the braced pairs
    // after it convert. The comparison is exact, so a value such as 8,1234 must keep all four
    // decimals.
    for (auto [column, value] : {Amount{"VALOR_UNITARIO_CUSTO", "8,1234"}, {"VALOR_UNITARIO_VENDA", "12,75"},
                                 {"ICMS_PERC_REDUC_BC", "10,1235"}, {"ICMSSTRET_VALOR_BASE", "1,01"},
                                 {"ICMSSTRET_VALOR", "0,1818"}, {"PIS_ALIQUOTA", "1,65"}, {"COFINS_ALIQUOTA", "7,6"}})
        EXPECT_EQ(row->FieldByName(column).AsCurrency(), Money::Parse(value)) << column;

    // an ANP code of 8 characters or fewer is not a product's code; an empty code keeps the row's own
    auto other = Mapped({.name = "a", .anp = "21020300"});
    // This code has 8 characters and is dropped, whereas the 9 characters of 210203001 above were
    // kept.
    EXPECT_EQ(other->FieldByName("CODIGO_ANP").AsString(), "");
    EXPECT_EQ(other->FieldByName("CODIGO_PRODUTO").AsString(), "");
}

}  // namespace
}  // namespace qk::registry
