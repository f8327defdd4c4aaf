// The accounts and stock reports and the consent term on a real database.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "app/DM.h"
#include "operations/BusinessReports.h"
#include "operations/OperationsFixture.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "support/PreviewTaker.h"
#include "support/TestCertificates.h"

namespace qk::operations {
namespace {

// Flattens a prepared report into one string, page after page and one text to a line, so a test
// can look for a phrase and can also compare two find offsets to learn which text comes first.
std::string AllText(const report::PreparedReport& r) {
    std::string all;
    for (const auto& p : r.pages)
        for (const auto& t : p.Texts()) all += t + "\n";
    return all;
}

struct BusinessReportsTest : test::OperationsFixture {
    // Puts one item's balance for a month straight into ESTOQUE_SALDO, active and with its average
    // cost, so the report has a quantity and a cost to multiply.
    void Balance(int id, int item, int year, int month, double balance, double average) {
        Exec("INSERT INTO ESTOQUE_SALDO (ID, DATA_CADASTRO, ATIVO, ID_ITEM, ANO, MES, SALDO, VALOR_CUSTO_MEDIO) VALUES (" +
             std::to_string(id) + ", '2024-01-01 10:00', 'S', " + std::to_string(item) + ", " + std::to_string(year) +
             ", " + std::to_string(month) + ", " + std::to_string(balance) + ", " + std::to_string(average) + ")");
    }
};

TEST_F(BusinessReportsTest, TheConsentTermNamesTheCompanyAndLeavesTheRepresentativeBlank) {
    // The taker has to stand before PreviewReport runs, since the prepared report is read back
    // from its shown list.
    test::PreviewTaker previews;
    TFormReportLGPDTermoConsentimento1 term(*dm, 2);
    term.PreviewReport();
    ASSERT_EQ(previews.shown.size(), 1u);
    const std::string text = AllText(previews.shown[0]);
    EXPECT_NE(text.find("TERMO DE CONSENTIMENTO PARA TRATAMENTO DE DADOS PESSOAIS"), std::string::npos);
    EXPECT_NE(text.find(dm->QRYUSUARIO.FieldByName("NOME").AsString()), std::string::npos) << text;
    EXPECT_NE(text.find("CLIENTE UM, inscrito(a) CPF nº 111.444.777-35"), std::string::npos) << text;
    EXPECT_NE(text.find("PARÁGRAFO QUARTO - SEGURANÇA DOS DADOS"), std::string::npos);
    EXPECT_EQ(text.find("NONONONONON"), std::string::npos) << "no sample controller";
    // An id with no row is refused by Prepare with a message. The form is a temporary that lives
    // just for this call.
    EXPECT_EQ(test::MessageOf([&] { TFormReportLGPDTermoConsentimento1(*dm, 999).Prepare(); }),
              "Nenhum registro encontrado!");
}

TEST_F(BusinessReportsTest, StockReportAsksForTheMonthAndGroupsByNcm) {
    // The NCM codes run against the ids, 30303030 for item 12 and 10101010 for item 13, so a
    // report listed by id would fail the order checks below.
    AddItem(12, "C12", "ITEM C", "", "30303030");
    AddItem(13, "D13", "ITEM D", "", "10101010");
    Balance(1, 10, 2024, 3, 2, 1.5);
    Balance(2, 12, 2024, 3, 3, 4);
    Balance(3, 13, 2024, 3, -1, 2);
    TFormRelatEstoque1 form(*dm);
    form.show();
    // The maximum is raised before the value is set, because a QSpinBox clamps a value above its
    // range.
    form.SpinEditANO->setMaximum(2099);
    form.SpinEditANO->setValue(2024);
    EXPECT_EQ(test::MessageOf([&] { form.Prepare(); }), "Selecione o MÊS!");
    // The combo counts from zero: index 1 is February, which has no balance, and index 2 is March,
    // the 3 at the end of the job title.
    form.ComboBoxMES->setCurrentIndex(1);
    EXPECT_EQ(test::MessageOf([&] { form.Prepare(); }), "Nenhum registro encontrado!");
    form.ComboBoxMES->setCurrentIndex(2);
    form.RadioGroupGRUPO->setItemIndex(1);
    form.RadioGroupVALOR->setItemIndex(2);
    form.Prepare();
    EXPECT_EQ(form.JobTitle, "RelatorioEstoque_2024_3");
    EXPECT_EQ(form.FilterLine, "Competência: Março de 2024  | Custo Médio");
    const std::string text = AllText(form.Pages);
    const auto at = [&](const char* t) { return text.find(t); };
    // groups in NCM order, items by name inside
    EXPECT_LT(at("NCM: 00"), at("NCM: 10101010"));
    EXPECT_LT(at("NCM: 10101010"), at("NCM: 30303030"));
    EXPECT_LT(at("ITEM A"), at("ITEM D"));
    EXPECT_NE(at("Qtde. Itens: 3"), std::string::npos) << text;
    // 2 × 1,50 + 3 × 4,00 − 1 × 2,00
    EXPECT_NE(at("13,00"), std::string::npos) << text;

    // Index 3 keeps the negative balances, so item 13 with -1 stays and item 10 with 2 drops out.
    form.RadioGroupSALDO->setItemIndex(3);
    form.RadioGroupGRUPO->setItemIndex(0);
    form.Prepare();
    const std::string negative = AllText(form.Pages);
    EXPECT_NE(negative.find("ITEM D"), std::string::npos);
    EXPECT_EQ(negative.find("ITEM A"), std::string::npos);
}

TEST_F(BusinessReportsTest, AccountsReportListsTheReceivablesWithTheirTotals) {
    // Two open receivables of person 2, due on 1 and 2 June 2024. The id also serves as the parcel
    // number and the last digit of the due date. At 1234.50 each they total 2469, printed as
    // 2.469,00.
    for (int id : {1, 2})
        Exec("INSERT INTO CONTA (ID, DATA_CADASTRO, ATIVO, ID_PESSOA, PR, SITUACAO, FATURA, PARCELA, DATA_EMISSAO, "
             "DATA_VENCIMENTO, DATA_QUITADO, VALOR_CONTA, VALOR_JUROS, VALOR_MULTA, PERC_DESCONTO, VALOR_DESCONTO, "
             "VALOR_PARCIAL, VALOR_QUITADO, VALOR_DESC_VENCIMENTO) VALUES (" + std::to_string(id) +
             ", '2025-01-01 10:00', 'S', 2, 'R', 'A', 'NF 7', " + std::to_string(id) +
             ", '2024-05-01', '2024-06-0" + std::to_string(id) + "', NULL, 1234.5, 0, 0, 0, 0, 0, 0, 0)");
    TFormRelatContas1 form(*dm);
    form.RadioGroupTIPOCONTA->setItemIndex(1);
    form.RadioGroupSITUACAO->setItemIndex(1);
    form.Prepare();
    const std::string text = AllText(form.Pages);
    EXPECT_NE(text.find("Relatorio Contas a RECEBER"), std::string::npos);
    EXPECT_NE(text.find("02/06/2024"), std::string::npos) << text;
    EXPECT_NE(text.find("2.469,00"), std::string::npos) << text;
    EXPECT_NE(text.find("CLIENTE UM"), std::string::npos) << text;
    form.RadioGroupTIPOCONTA->setItemIndex(0);
    EXPECT_EQ(test::MessageOf([&] { form.Prepare(); }), "Nenhum registro encontrado!") << "no payables";
}

TEST_F(BusinessReportsTest, AccountsFilterLineAndTitle) {
    TFormRelatContas1 form(*dm);
    form.RadioGroupTIPOCONTA->setItemIndex(1);
    form.SetTitle(1);
    EXPECT_EQ(form.Title, "Relatorio Contas a RECEBER");
    // The first argument is the situation and the last one picks the date field, with the start
    // and end dates between them.
    form.SetFilters(1, DateTime(), DateTime::FromDate(2024, 5, 31), 1);
    EXPECT_EQ(form.FilterLine, "Situação: Em aberto | ") << "an end date alone is no date filter";
    form.IdPessoa = 2;
    form.EDTPESSOA->setText("RS 111.444.777-35 CLIENTE UM");
    form.SetFilters(0, DateTime::FromDate(2024, 5, 1), DateTime::FromDate(2024, 5, 31), 1);
    EXPECT_EQ(form.FilterLine,
              "DATA_VENCIMENTO entre 01/05/2024 e 31/05/2024 | Cliente: RS 111.444.777-35 CLIENTE UM | Situação: Todas | ");
    // A situation of -1 leaves that part out of the line, a start date without an end becomes an
    // equality, and -1 as the last argument picks DATA_EMISSAO where 1 picked DATA_VENCIMENTO.
    form.SetFilters(-1, DateTime::FromDate(2024, 5, 1), DateTime(), -1);
    EXPECT_EQ(form.FilterLine, "DATA_EMISSAO = 01/05/2024 | Cliente: RS 111.444.777-35 CLIENTE UM | ");
    form.RadioGroupSITUACAO->setItemIndex(0);
    EXPECT_EQ(test::MessageOf([&] { form.Prepare(); }), "Nenhum registro encontrado!");
}

}  // namespace
}  // namespace qk::operations
