/*
 * Service orders are driven here through the real form and the test database, once for typing,
 * saving and searching and once for printing. The numbering test runs several forms side by side
 * as separate stations and reads the committed rows to see what each save wrote. The printing
 * tests share a fixture that saves two orders through the form. They then load one, take the
 * preview's pages, save them as a PDF and search its text, so a failure can come from the form,
 * the report or the stored data.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <QImage>

#include "OperationsFixture.h"
#include "operations/FormOrdemServico.h"
#include "platform/report/Output.h"
#include "support/PdfTools.h"
#include "support/PreviewTaker.h"

using qk::operations::TFormOrdemServico;
using qk::ui::MsgButton;

namespace {

using FormOrdemServicoTest = qk::test::OperationsFixture;

// Forms a and b are open on the same database at once. Both show number 1 until one of them saves,
// so the ID on screen must not be passed on as final before BTNGRAVARClick has returned.
TEST_F(FormOrdemServicoTest, NumbersAreProvisionalUntilTheSaveAndOrdersNeedTheirCustomer) {
    TFormOrdemServico a, b;
    a.BTNINCLUSAOClick();
    b.BTNINCLUSAOClick();
    EXPECT_EQ(a.QRYSERVICO.FieldByName("ID").AsInteger(), 1);
    EXPECT_EQ(b.QRYSERVICO.FieldByName("ID").AsInteger(), 1) << "both stations see the same provisional number";
    EXPECT_EQ(a.QRYSERVICO.FieldByName("TIPO").AsString() + a.QRYSERVICO.FieldByName("SITUACAO").AsString(), "NN");
    EXPECT_FALSE(a.CanClose()) << "not while the order is typed";
    EXPECT_FALSE(a.BTNEXCLUSAO->isEnabled());

    // Cancelling a typed order asks for confirmation, so the answer has to be queued before the
    // click. GEN_ID with a step of 0 reads the generator without advancing it, which lets the
    // check look at the number without using one up.
    dialogs.answers = {MsgButton::Yes};
    b.BTNCANCELARClick();
    EXPECT_EQ(Committed("SELECT GEN_ID(GEN_SERVICO, 0) FROM RDB$DATABASE"), "0") << "cancelling takes no number";

    // The refused save leaves the order open for typing: the fields set next go into the same
    // record, and the second save succeeds.
    EXPECT_EQ(Failure([&] { a.BTNGRAVARClick(); }), "Selecione o Cliente!");
    a.QRYSERVICO.FieldByName("ID_CLIENTE").SetAsInteger(2);
    a.QRYSERVICO.FieldByName("OBS_PROBLEMA").SetAsString("Não liga\r\nFaz barulho");
    a.QRYSERVICO.FieldByName("VALOR_SERVICO").SetAsFloat(150.5);
    a.BTNGRAVARClick();
    EXPECT_TRUE(a.CanClose());
    EXPECT_TRUE(a.BTNIMPRIMIR->isEnabled());
    EXPECT_EQ(a.EditCLIENTE->text().toStdString(), "RS 111.444.777-35 CLIENTE UM");

    // Order 1 is committed by now, so the same form that showed 1 before its cancel shows 2.
    b.BTNINCLUSAOClick();
    EXPECT_EQ(b.QRYSERVICO.FieldByName("ID").AsInteger(), 2);
    b.QRYSERVICO.FieldByName("ID_CLIENTE").SetAsInteger(1);
    b.BTNGRAVARClick();
    // Each pair is order:customer, so "1:2,2:1" also proves that the two open forms did not mix up
    // their customers.
    EXPECT_EQ(Committed("SELECT LIST(ID || ':' || ID_CLIENTE) FROM SERVICO"), "1:2,2:1");

    // the search lists the newest first and loads the chosen one
    TFormOrdemServico c;
    // Nothing has been loaded into c yet, and printing needs a loaded order.
    EXPECT_EQ(Failure([&] { c.BTNIMPRIMIRClick(); }), "Selecione uma Ordem de Serviço!");
    // The callback takes the place of the modal search. Selecting before any search is refused;
    // after it the cursor is on order 2, and Next moves to order 1. Returning true accepts the
    // current row, so order 1 is the one loaded.
    c.RunSearch = [](qk::operations::TFormSelecionaOrdemServico& s) {
        EXPECT_EQ(Failure([&] { s.BTNSELECIONARClick(); }), "Selecione um Registro na Lista!");
        s.BTNBUSCAClick();
        EXPECT_EQ(s.QRY.FieldByName("ID").AsInteger(), 2);
        s.QRY.Next();
        return true;
    };
    c.BTNCONSULTAClick();
    EXPECT_EQ(c.QRYSERVICO.FieldByName("OBS_PROBLEMA").AsString(), "Não liga\r\nFaz barulho");
    c.BTNALTERACAOClick();
    c.QRYSERVICO.FieldByName("VALOR_SERVICO").SetAsFloat(99);
    c.BTNGRAVARClick();
    // The value is cast to an integer to keep decimals out of the comparison. 16 is the length of
    // a date and time without seconds, such as "2024-03-05 14:07".
    EXPECT_EQ(Committed("SELECT CAST(VALOR_SERVICO AS INTEGER) || ' ' || CHAR_LENGTH(ULTIMA_EDICAO) FROM SERVICO WHERE "
                        "ID = 1"),
              "99 16");
}

// Two saved orders: 1 for customer 2 with seller 3 and a two-line problem,
// 2 for person 3, who has no city.
struct PrintedServiceOrderTest : qk::test::OperationsFixture {
    void SetUp() override {
        OperationsFixture::SetUp();
        Exec("UPDATE PESSOA SET ENDERECO = 'RUA DAS FLORES', ENDER_NUMERO = '12', ENDER_BAIRRO = 'CENTRO', "
             "CONTATO_FONE1 = '5133334444', CONTATO_EMAIL1 = 'loja@exemplo.com.br' WHERE ID = 1");
        Exec("UPDATE PESSOA SET ENDERECO = 'AV CLIENTE', CONTATO_FONE1 = '51999990000' WHERE ID = 2");
        // Person 3 gets no ID_CIDADE on purpose. The same person serves as the seller of order 1
        // and the customer of order 2.
        Exec("INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, UF_CIDADE, ID_PAIS) "
             "VALUES (3, '2024-01-01 10:00', 'S', 'F', 'N', '52998224725', 'JOAO VENDEDOR', 'RS', 1058)");
        Exec("INSERT INTO VENDEDOR (ID_PESSOA, DATA_CADASTRO, ATIVO) VALUES (3, '2024-01-01 10:00', 'S')");
        // The company's address and contacts were changed in the rows above, so the company and
        // user are opened again before a form is created.
        ReopenCompanyUser();
        TFormOrdemServico form;
        Save(form, 2, "Não liga\r\nFaz barulho ao abrir a tampa", "Troca da fonte", 1234.5);
        // Save sets neither the seller nor the date, so order 1 is edited once more. The fixed
        // date makes the printed "05/03/2024 14:07" predictable. This has to come before the
        // second Save, which moves the form on to order 2.
        form.QRYSERVICO.Edit();
        form.QRYSERVICO.FieldByName("DATA_CADASTRO").SetAsString("2024-03-05 14:07");
        form.QRYSERVICO.FieldByName("ID_VENDEDOR").SetAsInteger(3);
        form.BTNGRAVARClick();
        Save(form, 3, "Tela quebrada", "", 80);
    }

    static void Save(TFormOrdemServico& form, int customer, const std::string& problem, const std::string& done,
                     double value) {
        form.BTNINCLUSAOClick();
        form.QRYSERVICO.FieldByName("ID_CLIENTE").SetAsInteger(customer);
        form.QRYSERVICO.FieldByName("OBS_PROBLEMA").SetAsString(problem);
        form.QRYSERVICO.FieldByName("OBS_SERVICO").SetAsString(done);
        form.QRYSERVICO.FieldByName("VALOR_SERVICO").SetAsFloat(value);
        form.BTNGRAVARClick();
    }

    // "Imprimir" on the loaded order; the preview's pages as pdftotext reads them.
    std::string Printed(int id, qk::report::PreparedReport* pages = nullptr) {
        // The taker has to exist before BTNIMPRIMIRClick, because it collects the pages the
        // preview would show.
        qk::test::PreviewTaker preview;
        TFormOrdemServico form;
        form.LoadOrder(id);
        form.BTNIMPRIMIRClick();
        EXPECT_EQ(preview.shown.size(), 1u);
        // EXPECT_EQ does not stop the function, so this return keeps shown[0] from being read in
        // an empty list.
        if (preview.shown.empty()) return {};
        const auto pdf = dir / ("os" + std::to_string(id) + ".pdf");
        qk::report::SavePDF(preview.shown[0], pdf.string());
        if (pages) *pages = preview.shown[0];
        return qk::test::PdfText(pdf);
    }

    static void ExpectHas(const std::string& text, std::initializer_list<const char*> pieces) {
        // The loop goes on after a missing piece, so one run reports all of them, each with the
        // full page text.
        for (const char* piece : pieces) EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    }
};

TEST_F(PrintedServiceOrderTest, TheOrderPrintsTheCompanyTheCustomerTheTextsAndTheTotal) {
    qk::report::PreparedReport pages;
    const std::string text = Printed(1, &pages);
    EXPECT_EQ(pages.JobTitle, "OrdemServico_1");
    ExpectHas(text, {"11.222.333/0001-81 LOJA EXEMPLO", "RUA DAS FLORES, 12 - CENTRO - PORTO ALEGRE / RS",
                     "5133334444", "loja@exemplo.com.br", "Ordem de Serviço Nº: 1", "Data Hora Cadastro: 05/03/2024 14:07",
                     "SEM VALIDADE FISCAL - USO INTERNO DO ESTABELECIMENTO", "Cliente: CLIENTE UM",
                     "CNPJ/CPF: 111.444.777-35", "Telefone: 51999990000", "Endereço: AV CLIENTE",
                     "Cidade: PORTO ALEGRE RS", "Vendedor: JOAO VENDEDOR", "Não liga", "Faz barulho ao abrir a tampa",
                     "Serviço realizado", "Troca da fonte", "Valor Total R$", "1.234,50"});
    EXPECT_TRUE(pages.pages.at(0).images.empty()) << "no logo is set";
}

TEST_F(PrintedServiceOrderTest, ACustomerWithoutCityLeavesTheCustomerBlockBlank) {
    const std::string text = Printed(2);
    ExpectHas(text, {"Ordem de Serviço Nº: 2", "Tela quebrada", "80,00"});
    // Order 2 was saved without a seller, so this name could only come from the customer block,
    // where person 3 is the customer.
    EXPECT_EQ(text.find("JOAO VENDEDOR"), std::string::npos) << text;
}

TEST_F(PrintedServiceOrderTest, TheLogoOfThePrintingSettingsPrintsWhenItsFileIsThere) {
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(QString::fromStdString((dir / "logo.png").string())));
    // One file exists and the other was never written, so the page must hold 1 image and then 0.
    // The settings file is rewritten before Printed creates its form, and the order's text has to
    // print in both cases.
    for (auto [file, images] : {std::pair{dir / "logo.png", 1u}, {dir / "sem_logo.png", 0u}}) {
        qk::test::WriteFile(dir / "ConfigDA.ini", "[ConfigDA]\r\nedtLogoTipo=" + file.string() + "\r\n");
        qk::report::PreparedReport pages;
        ExpectHas(Printed(1, &pages), {"LOJA EXEMPLO", "Troca da fonte"});
        EXPECT_EQ(pages.pages.at(0).images.size(), images) << file;
    }
}

TEST_F(PrintedServiceOrderTest, ALongDescriptionGoesOnOverThePages) {
    std::string problem;
    for (int i = 1; i <= 120; ++i) problem += "linha " + std::to_string(i) + " do relato\r\n";
    Exec("UPDATE SERVICO SET OBS_PROBLEMA = '" + problem + "' WHERE ID = 1");
    qk::report::PreparedReport pages;
    const std::string text = Printed(1, &pages);
    EXPECT_GE(pages.pages.size(), 2u);
    ExpectHas(text, {"linha 1 do relato", "linha 120 do relato", "Troca da fonte", "1.234,50"});
}

}  // namespace
