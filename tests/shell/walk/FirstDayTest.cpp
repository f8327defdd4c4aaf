// A shop's first day through the program's own windows, as a new user goes
// through it: the first start on the empty database, the wizard with the
// company's certificate, the login, a customer and a product, its series,
// an NF-e sent to a stand-in tax authority and its DANFE, a till sale issued
// as NFC-e. Every window and message box that comes up is judged with its
// frame on a 1366x768 screen and pictured.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "User.h"
#include "app/DM.h"
#include "app/ExceptionHandler.h"
#include "app/FormAssistUsuario.h"
#include "app/FormSenha.h"
#include "app/FormConfigCertificado.h"
#include "app/ProgramEntry.h"
#include "dfe/mdfe/QkMDFe.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "invoicing/DM_DFE.h"
#include "invoicing/FormNOTA.h"
#include "invoicing/FormNOTADestinatario.h"
#include "invoicing/FormNOTAItem.h"
#include "invoicing/FormSelecionaNota.h"
#include "manifest/FormManifesto.h"
#include "manifest/FormSelecionaManifesto.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Browser.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/RadioGroup.h"
#include "boleto/screens/FormBoletoRemessa.h"
#include "boleto/screens/FormBoletoTitulo.h"
#include "operations/FormBanco.h"
#include "operations/FormEstoqueMovimento.h"
#include "platform/text/DateTime.h"
#include "platform/text/Format.h"
#include "pos/FormPDV.h"
#include "pos/FormPDVPagamento.h"
#include "registry/FormCFOP.h"
#include "registry/FormEstoqueItem.h"
#include "registry/FormPESSOA.h"
#include "registry/FormPessoaContabilista.h"
#include "registry/FormSelecionaEstoqueItem.h"
#include "registry/FormSelecionaPessoa.h"
#include "registry/FormStatus1.h"
#include "registry/FormSerie.h"
#include "registry/FormVeiculo.h"
#include "shell/FormMenu.h"
#include "shell/Program.h"
#include "sped/screens/FormSPED1.h"
#include "sped/screens/FormSPED2.h"
#include "support/AuthorityLedger.h"
#include "support/StandInAuthority.h"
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

// The first series entry of one of the main window's series menus, as the
// user picks it from the F5 page.
void PickSeries(const char* menu) {
    for (QAction* a : FormMenu->PopupMenu(menu)->actions())
        if (a->data().toInt() > 0) {
            a->trigger();
            return;
        }
    ADD_FAILURE() << "no series offered in " << menu;
}

// Types into an edit and leaves it, as a user does, so that its field takes the text.
void Type(QLineEdit* edit, const std::string& text, QWidget* next) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(text));
    next->setFocus();
    QApplication::processEvents();
}

// The files below `root` whose paths end with `ending`.
std::vector<fs::path> Found(const fs::path& root, const std::string& ending) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string name = e.path().string();
        if (e.is_regular_file() && name.size() >= ending.size() &&
            name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            files.push_back(e.path());
    }
    return files;
}

std::vector<std::string> LinesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

// The desktop's launcher, which a test machine may not have: what the program
// asked it to open is kept, nothing is started.
struct Launcher final : ui::Browser {
    void OpenUrl(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

struct FirstDay : ::testing::Test {
    test::TempDir folder;
    fs::path pfx;
    std::unique_ptr<test::StandInAuthority> authority;
    std::unique_ptr<test::AuthorityLedger> ledger;
    Launcher launcher;
    std::string noteKey;
    test::User user{Pictures(), [] { return static_cast<QWidget*>(FormMenu); }};

    void SetUp() override {
        fs::remove_all(Pictures());
        fs::create_directories(Pictures());
        for (const char* file : {"Instalacao.ini", "BD_VAZIO.ZIP"})
            fs::copy_file(test::ProgramDir() / file, folder / file);
        pfx = test::MakePfx(test::MakeCertificate(folder.path(), "loja"), "senha-loja", false);
        // the official schemas where the build installs them beside the
        // program (this test program lives in a folder of its own)
        IniFile paths(folder / "ConfigPath.ini");
        paths.WriteString("ConfigPath", "edtPathSchemasNFe", (test::ProgramDir() / "Schemas" / "NFe").string());
        paths.WriteString("ConfigPath", "edtPathSchemasMDFe", (test::ProgramDir() / "Schemas" / "MDFe").string());
        fs::create_directories(folder / "autoridade");
        authority = std::make_unique<test::StandInAuthority>(folder / "autoridade");
        ledger = std::make_unique<test::AuthorityLedger>(*authority);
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
                                        {"IE", "0240012348"},
                                        {"CEP", "90010000"},
                                        {"ENDERECO", "RUA DOS ANDRADAS"},
                                        {"ENDER_NUMERO", "100"},
                                        {"ENDER_BAIRRO", "CENTRO"},
                                        {"CONTATO_EMAIL1", "loja@exemplo.com.br"}})
                f->QRY.FieldByName(field).SetAsString(value);
            Choose(f->DBComboBoxUF, "RS");
            Choose(f->DBLookupComboBoxCIDADE, "PORTO ALEGRE");
            f->RadioGroupREGIME->setItemIndex(0);
            // the shop delivers its goods itself
            f->CheckBoxTRANSPORTA_CARGA_PROPRIA->setChecked(true);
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
            // the company's own settings, looked at and left with Esc
            f->EDTPESQUISADOC->setText("11222333000181");
            f->BTNBUSCAClick();
            f->findChild<QAction*>("MenuUSUARIO")->trigger();
            f->BTNSAIR->click();
        });
        user.When("FormPessoaUsuario", [this](QWidget* w) {
            user.Picture("usuario-do-sistema");
            QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
        });
    }

    void Product() {
        user.AtMainWindow([] { FormMenu->ExecuteAction("ActionEstoqueItem"); });
        user.Answer("O Código NCM (22021000) NÃO foi encontrado na tabela IBPT", Button::Yes);
        user.When("FormEstoqueItem", [this](QWidget* w) {
            auto* f = static_cast<registry::TFormEstoqueItem*>(w);
            f->BTNINCLUSAO->click();
            // units, groups, locals and rates come with the database; a shop in
            // the Simples Nacional gives its CSOSN, no CST
            for (auto [field, value] : {std::pair{"NOME", "AGUA MINERAL 500ML"},
                                        {"VALOR_UNITARIO_VENDA", "2,5"},
                                        {"NCM", "22021000"},
                                        {"ID_UNIDADE", "1"},
                                        {"ID_GRUPO", "1"},
                                        {"ID_LOCAL", "1"},
                                        {"ORIGEM", "0"},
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

    // The shop's fiscal documents go to the stand-in authority rather than to
    // the state's: the services table lists its addresses, and its certificate
    // is trusted by its CA, every check of the connection kept.
    void PointAtTheStandIn() {
        user.AtMainWindow([this] {
            std::vector<std::string> table;
            for (const char* section : {"[NFe_RS_H]", "[NFCe_RS_H]"}) {
                table.push_back(section);
                for (auto [key, service] : {std::pair{"NfeStatusServico_4.00", "NfeStatusServico4"},
                                            {"NfeAutorizacao_4.00", "NFeAutorizacao4"},
                                            {"NfeRetAutorizacao_4.00", "NFeRetAutorizacao4"},
                                            {"NfeConsultaProtocolo_4.00", "NFeConsultaProtocolo4"}})
                    table.push_back(std::string(key) + "=" + authority->Url(service));
            }
            // printed in a receipt's QR code, never fetched
            table.push_back("URL-QRCode=" + authority->Url("qrcode"));
            table.push_back("URL-ConsultaNFCe=" + authority->Url("consulta"));
            TQkNFe& nfe = invoicing::DM_DFE->QkNFe1;
            nfe.Configuracoes().WebServices().setParams(table);
            nfe.LoadServicesIni(false);
            nfe.SSL().ArquivoCA = authority->CaFile().string();
            invoicing::DM_DFE->QkMDFe1.SSL().ArquivoCA = authority->CaFile().string();
            ui::BrowserPort.Set(&launcher);
        });
    }

    // The series of the three documents (NF-e, NFC-e, MDF-e) at till 1.
    void Series() {
        user.AtMainWindow([] { FormMenu->ExecuteAction("ActionTabSerie"); });
        user.When("FormSerie", [this](QWidget* w) {
            auto* f = static_cast<registry::TFormSerie*>(w);
            for (const char* model : {"55", "65", "58"}) {
                f->BTNINCLUSAO->click();
                f->QRY.FieldByName("MODELO").SetAsString(model);
                f->QRY.FieldByName("SERIE").SetAsString("1");
                f->QRY.FieldByName("NUMERO_CAIXA").SetAsString("1");
                user.Picture(std::string("serie-") + model);
                f->BTNGRAVAR->click();
                EXPECT_FALSE(f->QRY.IsEditing()) << "series of model " << model << " not saved";
            }
            f->BTNSAIR->click();
        });
    }

    // The NFC-e's security code and its id, where the certificate is set.
    void SecurityCode() {
        user.AtMainWindow([] { FormMenu->ExecuteAction("ActionConfigCD"); });
        // the id is digits: letters are refused, naming the field
        user.AnswerOnce("ID CSC inválido", Button::Ok);
        user.When("FormConfigCertificadoDigital", [this](QWidget* w) {
            auto* f = static_cast<app::TFormConfigCertificadoDigital*>(w);
            f->edtIdToken->setText("abc");
            f->edtToken->setText("CODIGO-DE-SEGURANCA-DA-LOJA");
            f->BTNGRAVAR->click();
            EXPECT_TRUE(f->isVisible()) << "refused, the settings stay open";
            EXPECT_EQ(f->focusWidget(), f->edtIdToken);
            f->edtIdToken->setText("000001");
            user.Picture("csc");
            f->BTNGRAVAR->click();
        });
        // opened again and left with Esc: nothing changed, nothing asked
        user.AtMainWindow([] { FormMenu->ExecuteAction("ActionConfigCD"); });
        user.When("FormConfigCertificadoDigital", [](QWidget* w) {
            QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
        });
    }

    // An NF-e of two bottles to the customer, saved, sent and authorised; its DANFE shown.
    void Invoice() {
        user.AtMainWindow([] { PickSeries("PopupMenuNFE"); });
        // sent twice: first with the authority out of reach, answered Não
        user.AnswerOnce("Confirma enviar ?", Button::Yes);
        user.AnswerOnce("Foi detectado Erro de COMUNICAÇÃO", Button::No);
        user.AnswerOnce("Confirma enviar ?", Button::Yes);
        // the shop declined the IBPT table at login
        user.Answer("Campo de \"Tributos Aproximados\" igual a ZERO!", Button::Yes);
        user.When("FormNOTA", [this](QWidget* w) {
            auto* f = static_cast<invoicing::TFormNOTA*>(w);
            QTest::keyClick(f, Qt::Key_F1);
            // a sale of goods bought for resale
            // a sale of goods bought for resale: the shop's first operation
            // nature, made from the CFOP table where the note offers it
            f->findChild<QPushButton*>("BTNTABELACFOP")->click();
            Choose(f->DBLookupComboBoxCFOP,
                   QString::fromStdString(Held("SELECT DESCRICAO FROM NATUREZA_OPERACAO WHERE CFOP = 5102")));
            EXPECT_EQ(f->Engine().QRYNOTA.FieldByName("CFOP1").AsString(), "5102");
            QTest::keyClick(f, Qt::Key_F4);
            // paid in cash
            f->Button("BTNINCLUSAOPAGTO")->click();
            Choose(f->DBLookupComboBoxFORMAPAGTO, "DINHEIRO");
            f->Button("BTNGRAVARPAGTO")->click();
            user.Picture("nota");
            authority->Stop();
            f->Button("BTNGRAVAR")->click();
            EXPECT_FALSE(f->Engine().QRYNOTA.IsEditing()) << "the note was not saved";
            // the failed send answered Não: its window went with it, the note says how to send it
            EXPECT_FALSE(invoicing::DM_DFE->FormStatus1().isVisible()) << "the status window stayed";
            EXPECT_EQ(f->findChild<QLabel*>("LabelSITUACAO")->text().toStdString(),
                      "Não enviada: clique em Alterar e depois em Gravar para enviá-la.");
            user.Picture("nota-nao-enviada");
            authority->Restart();
            f->Button("BTNALTERACAO")->click();
            f->Button("BTNGRAVAR")->click();
            EXPECT_FALSE(f->Engine().QRYNOTA.IsEditing()) << "the note was not saved again";
            EXPECT_FALSE(invoicing::DM_DFE->FormStatus1().isVisible()) << "the status window stayed";
            // not editing, Esc closes the window
            QTest::keyClick(f, Qt::Key_Escape);
        });
        user.When("FormSelecionaPessoa", [](QWidget* w) {
            auto* s = static_cast<registry::TFormSelecionaPessoa*>(w);
            s->EDTPESQUISADOC->setText("44556677000186");
            s->BTNBUSCAClick();
            // Enter on the found row picks it
            s->DBGrid1->setFocus();
            QTest::keyClick(s->DBGrid1, Qt::Key_Return);
        });
        user.When("FormNOTADestinatario", [](QWidget* w) {
            auto* d = static_cast<invoicing::TFormNOTADestinatario*>(w);
            // the customer has no state registration
            d->DBRadioGroupIE_INDICADOR->Button(2)->click();
            d->BTNGRAVAR->click();
        });
        user.Answer("CFOP gravado com sucesso!", Button::Ok);
        user.When("FormCFOP", [](QWidget* w) {
            auto* c = static_cast<registry::TFormCFOP*>(w);
            c->EDTPESQUISATABELACFOP->setText("5102");
            c->BTNBUSCATABELAClick();
            c->BTNINCLUSAOCFOPClick();
            c->BTNSAIR->click();
        });
        user.When("FormNOTAItem", [](QWidget* w) {
            auto* item = static_cast<invoicing::TFormNOTAItem*>(w);
            Type(item->EDITCODIGO_PRODUTO, Held("SELECT CODIGO_PRODUTO FROM ESTOQUE_ITEM"), item->DBEditQUANTIDADE_COM);
            Type(item->DBEditQUANTIDADE_COM, "2", item->BTNGRAVAR);
            item->BTNGRAVAR->click();
        });
        // the authorised note's DANFE, saved as PDF where the program proposes,
        // which is told as the success it is
        user.Answer("Arquivo salvo: ", Button::Ok);
        user.When("QDialog", [](QWidget* w) {
            // the window names the document
            EXPECT_TRUE(w->windowTitle().startsWith(QString::fromUtf8("DANFe - NF-e nº "))) << w->windowTitle().toStdString();
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->text() == "Salvar") b->click();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        user.When("QFileDialog", [](QWidget* w) { QMetaObject::invokeMethod(w, "accept"); });
    }

    // A bottle sold at the till and issued as NFC-e, paid in cash: the first
    // with the authority out of reach, issued in offline contingency, the
    // second sent once the authority is back.
    void TillSale() {
        user.AtMainWindow([] { PickSeries("PopupMenuPDV"); });
        user.AnswerOnce("Clique em NÃO para Emitir a NFC-e em Contingência OFFLINE.", Button::No);
        user.AnswerOnce("Existe uma venda em andamento!", Button::Ok);
        user.When("FormPDV", [this](QWidget* w) {
            auto* f = static_cast<pos::TFormPDV*>(w);
            const auto sell = [&](const std::string& picture) {
                QTest::keyClick(f->EDTCODIGO_PRODUTO, Qt::Key_F1);
                f->EDTCODIGO_PRODUTO->setFocus();
                QTest::keyClicks(f->EDTCODIGO_PRODUTO,
                                 QString::fromStdString(Held("SELECT CODIGO_PRODUTO FROM ESTOQUE_ITEM")));
                QTest::keyClick(f->EDTCODIGO_PRODUTO, Qt::Key_Return);
                user.Picture(picture);
            };
            sell("pdv-venda");
            // the till does not close over a sale, and says why
            f->BOTAOSAIR->click();
            EXPECT_TRUE(f->isVisible()) << "the till closed over a sale";
            const int moved = std::stoi(Held("SELECT COUNT(*) FROM ESTOQUE_MOVIMENTO WHERE ATIVO = 'S'"));
            authority->Stop();
            QTest::keyClick(f->EDTCODIGO_PRODUTO, Qt::Key_F12);
            EXPECT_FALSE(f->Till().SaleInProgress()) << "the offline sale did not end";
            // issued offline, it is a sale: its stock moved at once
            EXPECT_EQ(Held("SELECT COUNT(*) FROM NOTA WHERE MODELO = 65 AND CODIGO_EMISSAO = '9' AND NFE_PROTOCOLO IS NULL"),
                      "1");
            EXPECT_EQ(std::stoi(Held("SELECT COUNT(*) FROM ESTOQUE_MOVIMENTO WHERE ATIVO = 'S'")), moved + 1);
            user.Picture("pdv-offline");
            authority->Restart();
            f->MenuItemEMISSAONORMAL->trigger();
            sell("pdv-venda-2");
            QTest::keyClick(f->EDTCODIGO_PRODUTO, Qt::Key_F12);
            EXPECT_FALSE(f->Till().SaleInProgress()) << "the sale did not end";
            EXPECT_EQ(std::stoi(Held("SELECT COUNT(*) FROM ESTOQUE_MOVIMENTO WHERE ATIVO = 'S'")), moved + 2);
            user.Picture("pdv-livre");
            QTest::keyClick(f->EDTCODIGO_PRODUTO, Qt::Key_Escape);
        });
        for (int sale = 0; sale < 2; ++sale) {
            user.When("FormPDVPagamento", [](QWidget* w) {
                // the first F12 pays the whole total in cash, the second finishes
                QTest::keyClick(w, Qt::Key_F12);
                QTest::keyClick(w, Qt::Key_F12);
            });
            // the sale's receipt, shown as the receipt settings of a new shop ask
            user.When("QDialog", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        }
    }

    // The shop's accountant, registered where the SPED screens say: a person
    // in Cadastro Geral with the accountant's category.
    void Accountant() {
        user.AtMainWindow([] { FormMenu->ExecuteAction("ActionPESSOA"); });
        user.When("FormPESSOA", [this](QWidget* w) {
            auto* f = static_cast<registry::TFormPESSOA*>(w);
            f->BTNINCLUSAO->click();
            for (auto [field, value] : {std::pair{"TIPO", "F"},
                                        {"NOME", "MARIA CONTADORA"},
                                        {"DOCUMENTO", "52998224725"},
                                        {"UF_CIDADE", "RS"},
                                        {"ID_CIDADE", "4314902"},
                                        {"ID_PAIS", "1058"},
                                        {"CEP", "90010000"},
                                        {"ENDERECO", "RUA DA PRAIA"},
                                        {"ENDER_NUMERO", "300"},
                                        {"ENDER_BAIRRO", "CENTRO"},
                                        {"CONTATO_FONE1", "5133334444"}})
                f->QRY.FieldByName(field).SetAsString(value);
            f->BTNGRAVAR->click();
            EXPECT_FALSE(f->QRY.IsEditing()) << "the accountant was not saved";
            f->findChild<QAction*>("MenuCONTABILISTA")->trigger();
            f->BTNSAIR->click();
        });
        user.When("FormPessoaContabilista", [this](QWidget* w) {
            auto* f = static_cast<registry::TFormPessoaContabilista*>(w);
            f->QRY.FieldByName("REGISTRO_CONSELHO").SetAsString("RS-012345/O-6");
            f->QRY.FieldByName("REGISTRO_CONSELHO_UF").SetAsString("RS");
            user.Picture("contabilista");
            f->BTNGRAVAR->click();
        });
    }

    // Bank 389 with the shop's account, and a remittance of one boleto to the customer.
    void Boleto() {
        user.AtMainWindow([] { FormMenu->ExecuteAction("ActionTabBanco"); });
        user.When("FormBanco", [this](QWidget* w) {
            auto* f = static_cast<operations::TFormBanco*>(w);
            f->BTNINCLUSAO->click();
            for (auto [field, value] : {std::pair{"CODIGO_BACEN", "389"},
                                        {"NOME", "MERCANTIL DO BRASIL"},
                                        {"AGENCIA_NUMERO", "123"},
                                        {"AGENCIA_DIGITO", "4"},
                                        {"CONTA_NUMERO", "12345"},
                                        {"CONTA_DIGITO", "6"},
                                        {"SITE_WWW", "https://www.mercantildobrasil.com.br"},
                                        {"CEDENTE_CODIGO", "1234567"},
                                        {"CODIGO_CARTEIRA", "9"},
                                        {"CODIGO_ESPECIE", "DM"},
                                        {"CODIGO_GERACAO", "2"}})
                f->QRY.FieldByName(field).SetAsString(value);
            user.Picture("banco");
            f->BTNGRAVAR->click();
            EXPECT_FALSE(f->QRY.IsEditing()) << "the bank was not saved";
            f->BTNSAIR->click();
        });
        user.AtMainWindow([] { FormMenu->ExecuteAction("ActionBoleto"); });
        user.Answer("Remessa de boletos criada com sucesso!", Button::Ok);
        user.Answer("Arquivo de Remessa gerado com Sucesso!", Button::Ok);
        user.When("FormBoletoRemessa", [this](QWidget* w) {
            auto* f = static_cast<boleto::TFormBoletoRemessa*>(w);
            Choose(f->DBLookupComboBoxBANCO1, f->DBLookupComboBoxBANCO1->itemText(0));
            f->BTNINCLUSAO->click();
            f->BTNALTERARBOLETOS->click();
            f->BTNREMESSA->click();
            user.Picture("remessa");
            f->BTNSAIR->click();
        });
        user.When("FormBoletoTitulo", [this](QWidget* w) {
            auto* f = static_cast<boleto::TFormBoletoTitulo*>(w);
            f->BTNINCLUSAO->click();
            for (auto [field, value] : {std::pair{"SACADO_NOME", "COMERCIO SUL LTDA"},
                                        {"SACADO_DOCUMENTO", "44556677000186"},
                                        {"SACADO_CEP", "90010000"},
                                        {"SACADO_CIDADE", "PORTO ALEGRE"},
                                        {"SACADO_UF", "RS"},
                                        {"SACADO_ENDERECO", "RUA DA PRAIA"},
                                        {"SACADO_ENDER_NUMERO", "200"},
                                        {"SACADO_ENDER_BAIRRO", "CENTRO"}})
                f->QRY.FieldByName(field).SetAsString(value);
            f->QRY.FieldByName("VALOR_DOCUMENTO").SetAsFloat(150);
            f->QRY.FieldByName("DATA_VENCIMENTO").SetAsDateTime(DateTime::Today().AddDays(10));
            user.Picture("boleto");
            f->BTNGRAVAR->click();
            EXPECT_FALSE(f->QRY.IsEditing()) << "the boleto was not saved";
            f->BTNSAIR->click();
        });
        // the remittance's boletos, shown once its file is written
        user.When("QDialog", [](QWidget* w) { w->close(); });
    }

    // Both SPED files of this month.
    void Sped() {
        // this month's files: the month is not over yet, which is asked once
        user.Answer("Deseja Continuar mesmo Assim ?", Button::Yes);
        user.Answer("Arquivo Gerado com Sucesso!", Button::Ok);
        user.AtMainWindow([] { FormMenu->ExecuteAction("ActionUtilSPED1"); });
        user.When("FormSPED1", [this](QWidget* w) {
            auto* f = static_cast<sped::screens::TFormSPED1*>(w);
            f->ComboBoxMES->setCurrentIndex(DateTime::Today().Month() - 1);
            f->BTNARQUIVOClick();
            user.Picture("sped-icms-ipi");
            f->BTNSAIR->click();
        });
        // the shop is in the Simples Nacional: it is told it files no contributions return
        user.Answer("Empresa optante pelo Simples Nacional não entrega a EFD Contribuições", Button::Ok);
        user.AtMainWindow([] { FormMenu->ExecuteAction("ActionUtilSPED2"); });
        user.When("FormSPED2", [this](QWidget* w) {
            auto* f = static_cast<sped::screens::TFormSPED2*>(w);
            f->ComboBoxMES->setCurrentIndex(DateTime::Today().Month() - 1);
            f->BTNARQUIVOClick();
            EXPECT_EQ(f->Memo1->toPlainText().toStdString(), "") << "a file was made";
            user.Picture("sped-contribuicoes");
            f->BTNSAIR->click();
        });
    }

    // The shop's van, then an MDF-e of the note's delivery, saved and not yet sent.
    void Manifest() {
        user.AtMainWindow([] { FormMenu->ExecuteAction("ActionMDFeVeiculos"); });
        user.When("FormVeiculo", [this](QWidget* w) {
            auto* f = static_cast<registry::TFormVeiculo*>(w);
            f->BTNINCLUSAO->click();
            for (auto [field, value] : {std::pair{"PLACA", "ABC1D23"},
                                        {"RENAVAM", "12345678901"},
                                        {"DESCRICAO", "FURGAO DA LOJA"},
                                        {"TARA", "1500"},
                                        {"CAPKG", "1000"},
                                        {"CAPM3", "8"},
                                        {"TPROD", "3"},
                                        {"TPCAR", "2"},
                                        {"UFLICENCIADO", "RS"},
                                        {"INCLUIR_AUTOMATICO", "S"}})
                f->QRY.FieldByName(field).SetAsString(value);
            user.Picture("veiculo");
            f->BTNGRAVAR->click();
            EXPECT_FALSE(f->QRY.IsEditing()) << "the vehicle was not saved";
            f->BTNSAIR->click();
        });
        user.AtMainWindow([] { PickSeries("PopupMenuMDFeEmitir"); });
        user.AnswerOnce("Confirma enviar ?", Button::No);
        user.When("FormManifesto", [this](QWidget* w) {
            auto* f = static_cast<manifest::TFormManifesto*>(w);
            f->BTNINCLUSAO->click();
            f->BTNINCLUSAOCONDUTOR->click();
            Type(f->DBEditCONDUTOR_CPF, "11144477735", f->DBEditCONDUTOR_NOME);
            Type(f->DBEditCONDUTOR_NOME, "JOSE MOTORISTA", f->BTNGRAVARCONDUTOR);
            f->BTNGRAVARCONDUTOR->click();
            f->BTNINCLUSAONFEDESCARREGA->click();
            user.Picture("manifesto");
            f->BTNGRAVAR->click();
            EXPECT_FALSE(f->Engine.IsEditing()) << "the manifest was not saved";
            f->BTNSAIR->click();
        });
        user.When("FormSelecionaNota", [](QWidget* w) {
            auto* s = static_cast<invoicing::TFormSelecionaNota*>(w);
            s->BTNBUSCAClick();
            s->BTNSELECIONAR->click();
        });
        // the manifest never sent is previewed as such; the search closes on Esc from its field
        user.AtMainWindow([] { PickSeries("PopupMenuMDFeImprimir"); });
        user.When("FormSelecionaManifesto", [](QWidget* w) {
            auto* s = static_cast<manifest::TFormSelecionaManifesto*>(w);
            s->BTNBUSCAClick();
            s->BTNPREVIEWMDFE->click();
            s->SpinEditNUMINI->setFocus();
            QTest::keyClick(s->SpinEditNUMINI, Qt::Key_Escape);
        });
        user.When("QDialog", [this](QWidget* w) {
            user.Picture("damdfe-nao-enviado");
            QTest::keyClick(w, Qt::Key_Escape);
        });
    }

    // A hundred bottles into stock: the month's inventory the SPED file lists.
    void Stock() {
        user.AtMainWindow([] { FormMenu->ExecuteAction("ActionEstoqueMovimento"); });
        user.When("FormEstoqueMovimento", [this](QWidget* w) {
            auto* f = static_cast<operations::TFormEstoqueMovimento*>(w);
            f->BTNINCLUSAO->click();
            f->QRY.FieldByName("ES").SetAsString("E");
            for (auto [field, value] : {std::pair{"QUANTIDADE", 100.0}, {"VALOR_UNITARIO", 1.2}, {"VALOR_TOTAL", 120.0}})
                f->QRY.FieldByName(field).SetAsFloat(value);
            user.Picture("entrada-estoque");
            f->BTNGRAVAR->click();
            EXPECT_FALSE(f->QRY.IsEditing()) << "the stock entry was not saved";
            f->BTNSAIR->click();
        });
        user.When("FormSelecionaEstoqueItem", [](QWidget* w) {
            auto* s = static_cast<registry::TFormSelecionaEstoqueItem*>(w);
            s->BTNBUSCAClick();
            s->BTNSELECIONAR->click();
        });
    }

    // The day ends as a user ends it: the main window closed and confirmed.
    void Close() {
        user.AtMainWindow([] { FormMenu->close(); });
        user.Answer("Deseja mesmo Sair do Sistema ?", Button::Yes);
    }
};

TEST_F(FirstDay, FromTheFirstStartToItsFirstDocuments) {
    Wizard();
    Login();
    PointAtTheStandIn();
    Customer();
    Product();
    Stock();
    Series();
    SecurityCode();
    Invoice();
    TillSale();
    Accountant();
    Boleto();
    Sped();
    Manifest();
    user.AtMainWindow([this] {
        noteKey = Held("SELECT NFE_CHAVE FROM NOTA WHERE MODELO = 55");
        EXPECT_EQ(Held("SELECT COUNT(*) FROM USUARIO U JOIN PESSOA P ON P.ID = U.ID_PESSOA WHERE P.DOCUMENTO = "
                   "'11222333000181'"),
              "1");
        EXPECT_EQ(Held("SELECT NOME FROM PESSOA WHERE DOCUMENTO = '44556677000186'"), "COMERCIO SUL LTDA");
        EXPECT_EQ(Held("SELECT COUNT(*) FROM ESTOQUE_ITEM WHERE NOME = 'AGUA MINERAL 500ML' AND ICMS_TRIBUTACAO IS NULL "
                       "AND ICMSSN_TRIBUTACAO = '102'"),
                  "1");
        EXPECT_EQ(Held("SELECT LIST(MODELO, ',') FROM (SELECT MODELO FROM SERIE ORDER BY MODELO)"), "55,58,65");
        EXPECT_EQ(Held("SELECT NFE_CSTAT FROM NOTA WHERE MODELO = 55"), "100");
        EXPECT_EQ(Held("SELECT COUNT(*) FROM NOTA WHERE MODELO = 65 AND NFE_CSTAT = 100"), "1");
        EXPECT_EQ(Held("SELECT SITUACAO FROM BOLETO_REMESSA"), "F");
        EXPECT_EQ(Held("SELECT COUNT(*) FROM MANIFESTO_NFEDESCARREGA WHERE ATIVO = 'S'"), "1");
    });
    Close();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(user.Pending(), 0u) << "the walk stopped before its end";
    // every request the authority received was sound: the note's batch, its
    // receipt and the till's sale
    ASSERT_EQ(authority->Requests().size(), 3u);
    for (const test::AuthorityRequest& r : authority->Requests()) EXPECT_EQ(r.Problems(), "") << r.service;
    // the product of a shop in the Simples Nacional went out by its CSOSN alone
    for (const test::AuthorityRequest& r : authority->Requests()) {
        if (r.service != "NFeAutorizacao4") continue;
        EXPECT_NE(r.message.find("<ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>"),
                  std::string::npos)
            << r.message;
    }
    // the DANFE's PDF, named after the note's key, and its folder shown; the
    // bank's site, where the remittance goes
    ASSERT_EQ(noteKey.size(), 44u);
    const std::vector<fs::path> danfe = Found(folder.path(), "/" + noteKey + ".pdf");
    ASSERT_EQ(danfe.size(), 1u) << noteKey;
    EXPECT_EQ(launcher.opened, (std::vector<std::string>{"file://" + danfe[0].parent_path().string(),
                                                         "https://www.mercantildobrasil.com.br"}));
    // the remittance of bank 389: its header, the boleto, its trailer
    const std::vector<fs::path> remittances = Found(folder / "REMESSA_389", ".CRM");
    ASSERT_EQ(remittances.size(), 1u);
    const std::vector<std::string> cnab = LinesOf(remittances[0]);
    ASSERT_EQ(cnab.size(), 3u);
    for (const std::string& line : cnab) EXPECT_EQ(line.size(), 400u) << line;
    EXPECT_EQ(cnab[0].substr(76, 3), "389") << cnab[0];
    EXPECT_EQ(cnab[1].substr(0, 1), "1") << cnab[1];
    EXPECT_EQ(cnab[2].substr(0, 1), "9") << cnab[2];
    // the month's EFD ICMS/IPI file, whole; no contributions file for a shop in the Simples Nacional
    const std::string month = FormatDateTime("yyyymm", DateTime::Today());
    {
        const std::string name = "11222333000181_" + month + ".txt";
        const std::vector<fs::path> files = Found(folder.path(), "/" + name);
        ASSERT_EQ(files.size(), 1u) << name;
        const std::vector<std::string> lines = LinesOf(files[0]);
        ASSERT_GT(lines.size(), 2u) << name;
        EXPECT_EQ(lines.front().substr(0, 6), "|0000|") << name;
        EXPECT_EQ(lines.back().substr(0, 6), "|9999|") << name;
    }
    EXPECT_EQ(Found(folder.path(), "/EFD_CONTRIB_11222333000181_" + month + ".txt").size(), 0u);
    EXPECT_NE(std::find_if(user.messages.begin(), user.messages.end(),
                           [](const std::string& m) { return m.find("não entrega a EFD Contribuições") != std::string::npos; }),
              user.messages.end());
    for (const std::string& w : QtWarnings()) EXPECT_EQ(w.find("null pixmap"), std::string::npos) << w;
    // no success is told as an error, no failure as a bare number
    ASSERT_EQ(user.titles.size(), user.messages.size());
    for (size_t i = 0; i < user.messages.size(); ++i) {
        const std::string& text = user.messages[i];
        if (user.titles[i] == "Erro") {
            EXPECT_NE(text.find("ID CSC inválido"), std::string::npos) << text;
        }
        for (const char* number : {"Erro Interno", "Erro HTTP"}) EXPECT_EQ(text.find(number), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace qk::shell
