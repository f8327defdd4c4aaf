// A shop's first day through the program's own windows, as a new user goes
// through it: the first start on the empty database, the wizard with the
// company's certificate, the login, a customer and a product. Every window
// and message box that comes up is judged with its frame on a 1366x768
// screen and pictured.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "User.h"
#include "app/DM.h"
#include "app/ExceptionHandler.h"
#include "app/FormAssistUsuario.h"
#include "app/FormSenha.h"
#include "app/ProgramEntry.h"
#include "platform/db/Query.h"
#include "platform/ui/RadioGroup.h"
#include "registry/FormEstoqueItem.h"
#include "registry/FormPESSOA.h"
#include "shell/FormMenu.h"
#include "shell/Program.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

namespace qk::shell {

// What Qt warned of during the run (kept by the program's entry below).
std::vector<std::string>& QtWarnings();

namespace {

namespace fs = std::filesystem;
using Button = QMessageBox::StandardButton;

fs::path Pictures() {
    const char* folder = std::getenv("QK_WALK_PICTURES");
    return folder ? fs::path(folder) : fs::current_path() / "telas";
}

// What the program's database holds now, as the first column of the first row.
std::string Held(const std::string& sql) {
    db::Query q(app::DM->CONEXAO, app::DM->Trans, "QRYTESTE");
    q.SQL.Add(sql);
    q.Open();
    return q.Fields(0).AsString();
}

// Chooses an entry of a list as a user does, so that the form hears of it.
void Choose(QComboBox* list, const QString& text) {
    const int i = list->findText(text);
    ASSERT_GE(i, 0) << text.toStdString() << " not offered in " << list->objectName().toStdString();
    list->setCurrentIndex(i);
    Q_EMIT list->activated(i);
}

struct FirstDay : ::testing::Test {
    test::TempDir folder;
    fs::path pfx;
    test::User user{Pictures(), [] { return static_cast<QWidget*>(FormMenu); }};

    void SetUp() override {
        fs::remove_all(Pictures());
        fs::create_directories(Pictures());
        for (const char* file : {"Instalacao.ini", "BD_VAZIO.ZIP"})
            fs::copy_file(test::ProgramDir() / file, folder / file);
        pfx = test::MakePfx(test::MakeCertificate(folder.path(), "loja"), "senha-loja", false);
    }

    // Runs the program from its folder until the walk closes it.
    int Run() {
        auto* app = static_cast<app::TApplication*>(QApplication::instance());
        // as the program's entry does: a question declined ends an action silently
        app::InstallExceptionHandler(app::ExceptionHandler(folder.path().string() + "/", "qk52"));
        return RunProgram(*app, (folder / "qk52").string(), {});
    }

    void Wizard() {
        user.Answer("Novo Banco de Dados foi criado com Sucesso !", Button::Ok);
        user.When("FormAssistUsuario", [this](QWidget* w) {
            auto* f = static_cast<app::TFormAssistUsuario*>(w);
            f->BTNAVANCAR->click();
            ASSERT_EQ(f->PageControl1->currentWidget(), f->TabSheetUSUARIO);
            user.Picture("assistente-usuario");
            for (auto [field, value] : {std::pair{"DOCUMENTO", "11.222.333/0001-81"},
                                        {"NOME", "LOJA EXEMPLO LTDA"},
                                        {"FANTASIA", "LOJA"},
                                        {"CEP", "90010000"},
                                        {"ENDERECO", "RUA DOS ANDRADAS"},
                                        {"ENDER_NUMERO", "100"},
                                        {"ENDER_BAIRRO", "CENTRO"},
                                        {"CONTATO_EMAIL1", "loja@exemplo.com.br"}})
                f->QRY.FieldByName(field).SetAsString(value);
            Choose(f->DBComboBoxUF, "RS");
            Choose(f->DBLookupComboBoxCIDADE, "PORTO ALEGRE");
            f->RadioGroupREGIME->setItemIndex(0);
            f->BTNAVANCAR->click();
            ASSERT_EQ(f->PageControl1->currentWidget(), f->TabSheetCERTIFICADO);
            f->edtArquivoPFX->setText(QString::fromStdString(pfx.string()));
            f->edtSenha->setText("senha-loja");
            f->rgTipoAmb->setItemIndex(1);
            Choose(f->cbUF, "RS");
            user.Picture("assistente-certificado");
            // the certificate is read: its date and the company's document
            f->BTNVALIDADE->click();
            f->BTNCONCLUIR->click();
        });
        user.Answer("CNPJ : 11222333000181", Button::Ok);
        user.Answer("Para a emissão de Nota Fiscal", Button::Yes);
    }

    void Login() {
        // no operator is registered yet: the shop goes in
        user.When("FormSenha", [](QWidget* w) { static_cast<app::TFormSenha*>(w)->BTNENTRAR1->click(); });
        user.Answer("Tabela IBPT está desatualizada", Button::No);
    }

    void Customer() {
        user.AtMainWindow([] { FormMenu->ExecuteAction("ActionPESSOA"); });
        user.When("FormPESSOA", [this](QWidget* w) {
            auto* f = static_cast<registry::TFormPESSOA*>(w);
            f->BTNINCLUSAO->click();
            for (auto [field, value] : {std::pair{"TIPO", "J"},
                                        {"NOME", "COMERCIO SUL LTDA"},
                                        {"DOCUMENTO", "44556677000186"},
                                        {"UF_CIDADE", "RS"},
                                        {"ID_CIDADE", "4314902"},
                                        {"ID_PAIS", "1058"},
                                        {"CEP", "90010000"},
                                        {"ENDERECO", "RUA DA PRAIA"},
                                        {"ENDER_NUMERO", "200"},
                                        {"ENDER_BAIRRO", "CENTRO"}})
                f->QRY.FieldByName(field).SetAsString(value);
            user.Picture("cliente");
            f->BTNGRAVAR->click();
            EXPECT_FALSE(f->QRY.IsEditing()) << "the customer was not saved";
            f->BTNSAIR->click();
        });
    }

    void Product() {
        user.AtMainWindow([] { FormMenu->ExecuteAction("ActionEstoqueItem"); });
        user.Answer("O Código NCM (22021000) NÃO foi encontrado na tabela IBPT", Button::Yes);
        user.When("FormEstoqueItem", [this](QWidget* w) {
            auto* f = static_cast<registry::TFormEstoqueItem*>(w);
            f->BTNINCLUSAO->click();
            // units, groups, locals and rates come with the database
            for (auto [field, value] : {std::pair{"NOME", "AGUA MINERAL 500ML"},
                                        {"VALOR_UNITARIO_VENDA", "2,5"},
                                        {"NCM", "22021000"},
                                        {"ID_UNIDADE", "1"},
                                        {"ID_GRUPO", "1"},
                                        {"ID_LOCAL", "1"},
                                        {"ORIGEM", "0"},
                                        {"ICMS_TRIBUTACAO", "00"},
                                        {"ICMS_ID_ALIQUOTA", "1"},
                                        {"ICMSSN_TRIBUTACAO", "102"},
                                        {"PIS_TRIBUTACAO", "07"},
                                        {"COFINS_TRIBUTACAO", "07"}})
                f->QRY.FieldByName(field).SetAsString(value);
            user.Picture("item");
            // the shop has no IBPT table yet: it goes on without one
            f->BTNGRAVAR->click();
            EXPECT_FALSE(f->QRY.IsEditing()) << "the product was not saved";
            f->BTNSAIR->click();
        });
    }

    // The day ends as a user ends it: the main window closed and confirmed.
    void Close() {
        user.AtMainWindow([] { FormMenu->close(); });
        user.Answer("Deseja mesmo Sair do Sistema ?", Button::Yes);
    }
};

TEST_F(FirstDay, FromTheFirstStartToACustomerAndAProduct) {
    Wizard();
    Login();
    Customer();
    Product();
    user.AtMainWindow([] {
        EXPECT_EQ(Held("SELECT COUNT(*) FROM USUARIO U JOIN PESSOA P ON P.ID = U.ID_PESSOA WHERE P.DOCUMENTO = "
                   "'11222333000181'"),
              "1");
        EXPECT_EQ(Held("SELECT NOME FROM PESSOA WHERE DOCUMENTO = '44556677000186'"), "COMERCIO SUL LTDA");
        EXPECT_EQ(Held("SELECT COUNT(*) FROM ESTOQUE_ITEM WHERE NOME = 'AGUA MINERAL 500ML'"), "1");
    });
    Close();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(user.Pending(), 0u) << "the walk stopped before its end";
    for (const std::string& w : QtWarnings()) EXPECT_EQ(w.find("null pixmap"), std::string::npos) << w;
}

}  // namespace
}  // namespace qk::shell
