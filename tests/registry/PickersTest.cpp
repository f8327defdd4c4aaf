/*
 * Drives the two selection forms, one for stock items and one for NCM codes, through their own
 * widgets and button handlers, and reads what they found from the form's QRY dataset. The rows go
 * into the database before a form is built; the search tests then fill the search fields, call
 * BTNBUSCAClick and compare ids or codes. Search results are sorted before they are compared, so
 * the tests do not depend on the order the query returns.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "MasterDataFixture.h"
#include "platform/ui/DBText.h"
#include "registry/FormSelecionaEstoqueItem.h"
#include "registry/FormSelecionaNCM.h"

using namespace qk::registry;

namespace {

using PickerFixture = qk::test::MasterDataFixture;

// Reads from the first row to Eof, so the dataset's position is lost; a caller that needs one
// particular row afterwards has to Locate it.
std::vector<std::string> Column(qk::db::Dataset& q, const char* field) {
    std::vector<std::string> out;
    for (q.First(); !q.Eof(); q.Next()) out.push_back(q.FieldByName(field).AsString());
    return out;
}

// The digits that are item 1's product code are also item 2's barcode, so a single search text can
// match through either column.
TEST_F(PickerFixture, ItemSearchByCodeBarcodeNameAndGroup) {
    AddItem(1, "7891000315507", "CAFE TORRADO");
    AddItem(2, "22", "CAFE SOLUVEL", "7891000315507");
    AddItem(3, "123", "ACUCAR", "7891000053508");
    Exec("INSERT INTO ESTOQUE_SALDO (ID, DATA_CADASTRO, ATIVO, ID_ITEM, ANO, MES, SALDO, VALOR_CUSTO_MEDIO) "
         "VALUES (1, '2024-01-01 10:00', 'S', 2, 2024, 12, 7, 1)");
    // The newer balance has the lower month number: January 2025 with 5 against December 2024 with
    // 7. Choosing by month without the year would give 7.
    Exec("INSERT INTO ESTOQUE_SALDO (ID, DATA_CADASTRO, ATIVO, ID_ITEM, ANO, MES, SALDO, VALOR_CUSTO_MEDIO) "
         "VALUES (2, '2024-01-01 10:00', 'S', 2, 2025, 1, 5, 1)");
    TFormSelecionaEstoqueItem f;
    struct Case {
        const char* code;
        const char* name;
        const char* group;
        std::vector<std::string> ids;
    } cases[] = {
        {"7891000315507", "", "", {"1", "2"}},  // a valid EAN: product code or barcode
        {"7891000315508", "", "", {}},          // not a valid EAN: product codes only
        {"123", "", "", {"3"}},
        {"", "cafe", "", {"1", "2"}},
        {"", "", "ger", {"1", "2", "3"}},
        {"", "", "OUTRO", {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "|" + c.name + "|" + c.group);
        // All three fields are set for each case, empty ones included, so no filter is left over
        // from the case before.
        f.EDTPESQUISACOD->setText(c.code);
        f.EDTPESQUISANOME->setText(c.name);
        f.EDTPESQUISAGRUPO->setText(c.group);
        f.BTNBUSCAClick();
        auto ids = Column(f.QRY, "ID");
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids);
    }
    f.EDTPESQUISACOD->clear();
    f.EDTPESQUISANOME->clear();
    f.EDTPESQUISAGRUPO->clear();
    f.BTNBUSCAClick();
    ASSERT_TRUE(f.QRY.Locate("ID", {qk::db::Value(2)}));
    EXPECT_EQ(f.QRY.FieldByName("CALC_SALDO").AsFloat(), 5) << "the latest month";
    EXPECT_EQ(f.QRY.FieldByName("SIGLA_UNIDADE").AsString(), "UN");
    // Item 3 has no ESTOQUE_SALDO row, and its calculated balance must read 0. The dataset also
    // stays on this row for the selection below.
    ASSERT_TRUE(f.QRY.Locate("ID", {qk::db::Value(3)}));
    EXPECT_EQ(f.QRY.FieldByName("CALC_SALDO").AsFloat(), 0);
    f.BTNSELECIONARClick();
    EXPECT_EQ(f.GetModalResult(), qk::ui::ModalResult::Ok);
    EXPECT_EQ(f.QRY.FieldByName("CODIGO_PRODUTO").AsString(), "123") << "the caller reads the chosen row";
}

TEST_F(PickerFixture, TheCsosnLineShowsOnlyForSimplesNacional) {
    // The company user is reopened after the UPDATE and the form is built after that, so each pass
    // starts from the regime just stored.
    for (int regime : {1, 3}) {
        Exec("UPDATE USUARIO SET REGIME_TRIBUTARIO = " + std::to_string(regime));
        ReopenCompanyUser();
        TFormSelecionaEstoqueItem f;
        // In Qt a child counts as visible only while its window is shown, so without this call
        // both labels would report false for regime 1 too.
        f.show();
        EXPECT_EQ(f.LabelTituloCSOSN->isVisible(), regime == 1);
        EXPECT_EQ(f.DBTextCSOSN->isVisible(), regime == 1);
    }
}

TEST_F(PickerFixture, NcmSearchByDescriptionCodeAndChapter) {
    for (const char* sql : {
             "INSERT INTO NCM_CAPITULO (CODIGO, NOME) VALUES ('01', 'Animais vivos')",
             "INSERT INTO NCM_CAPITULO (CODIGO, NOME) VALUES ('02', 'Carnes e miudezas')",
             "INSERT INTO NCM_IBPT (CODIGO, DESCRICAO, VIGENCIA_INI, VIGENCIA_FIM) "
             "VALUES ('02011000', 'Carnes de bovino, em carcaças', 20250101, 20250630)",
             "INSERT INTO NCM_IBPT (CODIGO, DESCRICAO, VIGENCIA_INI, VIGENCIA_FIM) "
             "VALUES ('16025000', 'carne bovina preparada', 0, 0)",
             "INSERT INTO NCM_IBPT (CODIGO, DESCRICAO) VALUES ('01012100', 'Cavalos reprodutores')",
         })
        Exec(sql);
    TFormSelecionaNCM f;
    f.show();
    // Only the two NCM_CAPITULO rows are listed. Code 16025000 belongs to a chapter with no row,
    // yet the searches below must still find it.
    ASSERT_EQ(f.ComboBoxCAPITULO->count(), 2);
    struct Case {
        const char* name;
        const char* code;
        const char* chapter;
        std::vector<std::string> codes;
    } cases[] = {
        {"CARNE", "", "", {"02011000", "16025000"}},
        {"carne", "", "02", {"02011000"}},
        {"", "0101", "", {"01012100"}},
        {"", "", "0", {"01012100", "02011000"}},
        {"", "", "", {"01012100", "02011000", "16025000"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "|" + c.code + "|" + c.chapter);
        f.EDTPESQUISANOME->setText(c.name);
        f.EDTPESQUISACOD->setText(c.code);
        f.ComboBoxCAPITULO->setEditText(c.chapter);
        f.BTNBUSCAClick();
        auto codes = Column(f.QRY, "CODIGO");
        std::sort(codes.begin(), codes.end());
        EXPECT_EQ(codes, c.codes);
    }
    // Both chapters begin with 0, and the label shows the typed text followed by the name of the
    // first one, 01.
    f.ComboBoxCAPITULO->setEditText("0");
    EXPECT_EQ(f.LabelNOMECAPITULO->text().toStdString(), "0 Animais vivos");
    f.ComboBoxCAPITULO->setEditText("");
    EXPECT_EQ(f.LabelNOMECAPITULO->text().toStdString(), "");

    f.ComboBoxCAPITULO->setEditText("");
    // The plural occurs only in the description of 02011000, so one row is left, and its
    // whole-number dates are shown as day, month and year: 20250630 becomes 30/06/2025.
    f.EDTPESQUISANOME->setText("CARNES");
    f.BTNBUSCAClick();
    ASSERT_EQ(f.QRY.RecordCount(), 1);
    EXPECT_EQ(f.QRY.FieldByName("CALC_VIGENCIA_DATAINI").AsString(), "01/01/2025");
    EXPECT_EQ(f.QRY.FieldByName("CALC_VIGENCIA_DATAFIM").AsString(), "30/06/2025");
    // "CARNE BOV" occurs as written only in "carne bovina preparada", the row whose two dates are
    // 0.
    f.EDTPESQUISANOME->setText("CARNE BOV");
    f.BTNBUSCAClick();
    EXPECT_EQ(f.QRY.FieldByName("CALC_VIGENCIA_DATAINI").AsString(), "") << "dates stored as 0 show empty";
}

}  // namespace
