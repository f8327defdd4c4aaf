#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QLineEdit>
#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QLabel>
#include <QGroupBox>
#include <QTest>
#include <QWindow>

#include <set>
#include <string>

#include "app/ShellFixture.h"
#include "app/FormAssistUsuario.h"
#include "app/FormConfigCertificado.h"
#include "app/FormSenha.h"
#include "app/FormStatus.h"
#include "invoicing/FormAssistImportarXML.h"
#include "invoicing/FormNOTADestinatario.h"
#include "invoicing/FormNOTAItem.h"
#include "invoicing/FormNotaItemRastro.h"
#include "invoicing/FormNotaParcela.h"
#include "invoicing/FormSelecionaNota.h"
#include "manifest/FormSelecionaManifesto.h"
#include "operations/FormCONTAS.h"
#include "operations/FormConfigBalanca.h"
#include "operations/FormConfigESCPOS.h"
#include "operations/FormOrdemServico.h"
#include "registry/FormInputData.h"
#include "registry/FormInputDecimal.h"
#include "registry/FormPrazoParcelamento.h"
#include "registry/FormSelecionaCidade.h"
#include "registry/FormSelecionaEstoqueItem.h"
#include "registry/FormSelecionaNCM.h"
#include "registry/FormSelecionaPessoa.h"
#include "invoicing/DM_DFE.h"
#include "invoicing/FormNOTA.h"
#include "invoicing/NotaActions.h"
#include "manifest/FormManifesto.h"
#include "operations/FormPEDIDO.h"
#include "platform/report/Output.h"
#include "pos/FormPEDIDOPDV.h"
#include "platform/ui/Dialogs.h"
#include "shell/FormMenu.h"
#include "shell/MenuActions.h"
#include "shell/Wiring.h"
#include "registry/FormEstoqueItem.h"
#include "sped/screens/FormSPED2.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/ScrollBox.h"
#include "support/VirtualScreen.h"
#include "support/screen/WindowJudge.h"

namespace qk::shell {
namespace {

using test::ExpectInside;
using test::ExpectWindowFits;
using test::kLaptop;

struct Program {
    test::Shell shell;
    invoicing::TDM_DFE dfe;
    ProgramWiring wiring{dfe};
    TFormMenu menu{menu::Definition()};

    Program() {
        shell.AddCompanyUser("11222333000181", "S");
        for (const char* model : {"55", "65", "58"})
            shell.InsertRow("SERIE", {{"ID", model}, {"DATA_CADASTRO", "'2024-01-01 10:00'"}, {"ATIVO", "'S'"},
                                      {"ID_USUARIO", "1"}, {"NUMERO_CAIXA", "1"}, {"MODELO", model},
                                      {"SERIE", "1"}, {"ULTIMO_NUMERO", "0"}});
        menu.OnRunWizard = [] { return true; };
        menu.OnLogin = [] { return true; };
        menu.StartIbptDownload = nullptr;
        menu.GetEnvironmentText = [] { return std::string("UF Destino: RS"); };
        menu.show();
        menu.BuildSeriesMenus();
        menu.BuildManifestSeriesMenus();
    }
    ~Program() { menu.Terminated = true; }

    // Opens the action's window and judges it; false when none opened.
    bool Judge(const std::string& name, void (*judge)(QWidget*, const std::string&)) {
        bool opened = false;
        test::OnNextModal([&](QWidget* w) {
            if (!w) return;
            opened = true;
            judge(w, name);
        });
        menu.ExecuteAction(name);
        QApplication::processEvents();
        // a series menu of more than one series pops up instead
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        return opened;
    }
};

// Opens every window the main window opens, those of the series menus
// included, and judges each; the actions that opened none.
std::vector<std::string> JudgeEveryWindow(Program& p, void (*judge)(QWidget*, const std::string&)) {
    // Actions that open no window of their own, or only after a file is picked.
    // The service status talks to the authority and shows its answer in the
    // status window (tested at the stand-in authority).
    const std::set<std::string> noWindow = {"ActionSAIR",        "ActionSOBRE",
                                            "ActionUtilBackup",  "ActionUtilBackupRestaura",
                                            "ActionEstoqueArqBalanca", "ActionUtilDANFEXML",
                                            "ActionUtilStatusServicoNFe", "ActionUtilStatusServicoNFCe"};
    int opened = 0;
    std::vector<std::string> none;
    for (const MenuAction& def : menu::Definition().Actions) {
        const std::string name = def.Name;
        if ((!def.Run && !def.SeriesMenu) || noWindow.count(name)) continue;
        SCOPED_TRACE(name);
        if (p.Judge(name, judge))
            ++opened;
        else
            none.push_back(name);
    }
    EXPECT_GT(opened, 45);
    for (const char* series : {"ActionNFeEmitir", "ActionNFCeEmitir", "ActionMDFeEmitir"})
        EXPECT_EQ(std::count(none.begin(), none.end(), series), 0) << series << " opened no window";
    return none;
}

// Every window the main window opens fits a 1366x768 screen with its frame,
// whatever page is in front.
TEST(WindowsFit, EveryWindowFitsALaptopScreenWithItsFrame) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), kLaptop);
    Program p;
    ExpectInside(&p.menu, "TFormMenu");
    JudgeEveryWindow(p, ExpectWindowFits);
}

// Every window, on each page a click on a tab brings to the front, shows its
// captions whole once it has settled on the screen: no label, button, group
// box title or tab is narrower than its text, no control lies partly outside
// what holds it or under another, no button off the screen.
TEST(WindowsFit, EveryWindowShowsItsCaptionsWhole) {
    Program p;
    test::ExpectCaptionsWhole(&p.menu, "TFormMenu");
    JudgeEveryWindow(p, test::ExpectCaptionsWhole);
}

// The windows the program's windows open (a note's item, its parcels and
// recipient, the look-ups, the small questions, the assistants) fit the
// screen and show their captions whole.
TEST(WindowsFit, EveryWindowOpenedFromAnotherShowsItsCaptionsWhole) {
    Program p;
    invoicing::TFormNOTA note(*p.shell.dm, p.dfe, 55);
    invoicing::NotaEngine& engine = note.Engine();
    const auto judge = [](ui::Form&& w, const std::string& name) {
        w.show();
        test::ForEachPage(&w, name, [&](const std::string& page) { ExpectInside(&w, page); });
        test::ExpectCaptionsWhole(&w, name);
        if (const char* shots = std::getenv("QK_SHOTS"))
            QGuiApplication::primaryScreen()->grabWindow(0).save(QString(shots) + "/" + name.c_str() + ".png");
        w.close();
    };
    judge(invoicing::TFormNOTAItem(engine), "TFormNOTAItem");
    judge(invoicing::TFormNotaParcela(engine), "TFormNotaParcela");
    judge(invoicing::TFormNOTADestinatario(engine, true), "TFormNOTADestinatario");
    judge(invoicing::TFormNotaItemRastro(engine), "TFormNotaItemRastro");
    judge(invoicing::TFormSelecionaNota(1), "TFormSelecionaNota");
    judge(invoicing::TFormAssistImportarXML(), "TFormAssistImportarXML");
    judge(registry::TFormSelecionaPessoa(), "TFormSelecionaPessoa");
    judge(registry::TFormSelecionaPessoaEmail(), "TFormSelecionaPessoaEmail");
    judge(registry::TFormSelecionaEstoqueItem(), "TFormSelecionaEstoqueItem");
    judge(registry::TFormSelecionaCidade(), "TFormSelecionaCidade");
    judge(registry::TFormSelecionaPais(), "TFormSelecionaPais");
    judge(registry::TFormSelecionaNCM(), "TFormSelecionaNCM");
    judge(registry::TFormInputData("Data de Vencimento", DateTime::Today()), "TFormInputData");
    judge(registry::TFormInputDecimal("Percentual (%) Lucro", 2, 1.5), "TFormInputDecimal");
    judge(registry::TFormPrazoParcelamento(), "TFormPrazoParcelamento");
    judge(app::TFormSenha(), "TFormSenha");
    judge(app::TFormSelecionarCertificado(), "TFormSelecionarCertificado");
    judge(app::TFormStatus(), "TFormStatus");
    judge(app::TFormAssistUsuario(), "TFormAssistUsuario");
    judge(operations::TFormContaRepetir(), "TFormContaRepetir");
    judge(operations::TFormContaTipo(), "TFormContaTipo");
    judge(operations::TFormPedidoTipo(), "TFormPedidoTipo");
    judge(operations::TFormSelecionaPedido(), "TFormSelecionaPedido");
    judge(operations::TFormSelecionaOrdemServico(), "TFormSelecionaOrdemServico");
    judge(operations::TFormPEDIDO(), "TFormPEDIDO");
    judge(operations::TFormConfigBalanca(), "TFormConfigBalanca");
    judge(operations::TFormConfiguraSerial(), "TFormConfiguraSerial");
    judge(manifest::TFormSelecionaManifesto(3), "TFormSelecionaManifesto");
}

// The judge of captions finds each way a text is cut in a window laid out by
// hand, and nothing in the same controls laid out to their texts.
TEST(WindowsFit, TheCaptionJudgeFindsEachCutTextAndNoneInALaidOutWindow) {
    QDialog cramped;
    cramped.resize(420, 300);
    const auto put = [&](QWidget* c, const char* name, QRect at, QWidget* parent = nullptr) {
        c->setParent(parent ? parent : &cramped);
        c->setObjectName(name);
        c->setGeometry(at);
    };
    auto* wrapped = new QLabel("Verifique a conexão com a internet e o endereço do serviço");
    wrapped->setWordWrap(true);
    auto* tabs = new QTabWidget;
    for (const char* tab : {"Emissão / Situação", "Totais da Nota Fiscal", "Frete / Transporte"})
        tabs->addTab(new QWidget, tab);
    auto* panel = new QFrame;
    put(new QLabel("Valor Unitário Promoção"), "short", {10, 10, 60, 20});
    put(wrapped, "wrapped", {10, 40, 120, 20});
    put(new QPushButton("Consultar Notas Fiscais"), "button", {10, 70, 60, 26});
    put(new QCheckBox("Imprimir DANFe"), "check", {80, 70, 50, 20});
    put(new QRadioButton("Protestar após XX Dias Corridos"), "radio", {140, 70, 60, 20});
    put(new QGroupBox("Configurações para emissão de Boletos"), "group", {10, 100, 80, 40});
    put(tabs, "tabs", {10, 150, 150, 80});
    put(panel, "panel", {200, 10, 100, 50});
    put(new QLineEdit, "outside", {50, 10, 100, 22}, panel);
    put(new QLabel("Chave de Acesso"), "covered", {200, 100, 120, 20});
    put(new QLineEdit, "cover", {250, 100, 100, 22});
    cramped.show();
    test::Settle(&cramped);
    std::set<std::pair<std::string, std::string>> found;
    for (const test::CutCaption& c : test::CutCaptions(&cramped)) found.insert({c.widget, c.fault});
    const std::string narrower = "narrower than its text";
    const std::set<std::pair<std::string, std::string>> expected = {
        {"QLabel \"short\"", narrower},
        {"QLabel \"wrapped\"", narrower},
        {"QPushButton \"button\"", narrower},
        {"QCheckBox \"check\"", narrower},
        {"QRadioButton \"radio\"", narrower},
        {"QGroupBox \"group\"", narrower},
        {"QTabBar \"qt_tabwidget_tabbar\"", "tab partly outside its bar"},
        {"QLineEdit \"outside\"", "partly outside QFrame \"panel\""},
        {"QLabel \"covered\"", "under QLineEdit \"cover\""}};
    EXPECT_EQ(found, expected);

    QDialog roomy;
    auto* column = new QVBoxLayout(&roomy);
    auto* whole = new QLabel(wrapped->text());
    whole->setWordWrap(true);
    auto* group = new QGroupBox("Configurações para emissão de Boletos");
    new QVBoxLayout(group);
    group->layout()->addWidget(new QRadioButton("Protestar após XX Dias Corridos"));
    auto* pages = new QTabWidget;
    pages->setUsesScrollButtons(false);
    for (int i = 0; i < tabs->count(); ++i) pages->addTab(new QWidget, tabs->tabText(i));
    for (QWidget* c : std::initializer_list<QWidget*>{new QLabel("Valor Unitário Promoção"), whole,
                                                      new QPushButton("Consultar Notas Fiscais"),
                                                      new QCheckBox("Imprimir DANFe"), group, pages, new QLineEdit})
        column->addWidget(c);
    roomy.show();
    test::Settle(&roomy);
    for (const test::CutCaption& c : test::CutCaptions(&roomy))
        ADD_FAILURE() << c.widget << " \"" << c.text << "\" " << c.fault;
}

// The print preview of an A4 page (the DANFE's) fits with its buttons; the
// page scrolls inside it.
TEST(WindowsFit, ThePrintPreviewOfAnA4PageFitsALaptopScreen) {
    report::SetPreviewPort(nullptr);
    report::PreparedReport pages;
    pages.Title = "DANFE";
    pages.pages.push_back({.sizePx = QSizeF(794, 1123)});
    bool opened = false;
    test::OnNextModal([&](QWidget* w) {
        if (!w) return;
        opened = true;
        ExpectInside(w, "Visualização");
    });
    report::Preview(pages);
    EXPECT_TRUE(opened);
}

// The contributions settings show each list's longest choice whole.
TEST(WindowsFit, TheContributionsSettingsShowEveryChoiceWhole) {
    Program p;
    sped::screens::TFormSPED2 form(*p.shell.dm, &p.dfe);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.PageControl1->setCurrentIndex(ui::PageIndex(*form.PageControl1, form.TabSheet2));
    QApplication::processEvents();
    ExpectInside(&form, "TFormSPED2");
    if (const char* shots = std::getenv("QK_SHOTS"))
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString(shots) + "/sped2.png");
    for (QComboBox* box : form.TabSheet2->findChildren<QComboBox*>()) {
        int longest = 0;
        for (int i = 0; i < box->count(); ++i)
            longest = std::max(longest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
        EXPECT_GE(box->width(), longest + 24) << box->objectName().toStdString() << " cuts its choices";
    }
}

// The order window grows where it stands when an order starts (its order
// panel shows): put low on the screen while small, its frame and button row
// stay on the screen as it grows.
TEST(WindowsFit, TheOrderWindowKeepsItsButtonsOnTheScreenAsAnOrderStarts) {
    Program p;
    bool opened = false;
    test::OnNextModal([&](QWidget* w) {
        auto* form = dynamic_cast<pos::TFormPEDIDOPDV*>(w);
        ASSERT_NE(form, nullptr);
        opened = true;
        form->RunTypeDialog = [](operations::TFormPedidoTipo& d) {
            d.RadioGroupTIPO->setItemIndex(0);
            return true;
        };
        ExpectInside(form, "TFormPEDIDOPDV waiting for an order");
        // the clerk put it at the foot of the screen, as its small size allows
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                form->setGeometry(QRect(QPoint(form->x(), 600), form->size()));
                QApplication::processEvents();
                return test::FrameOf(form).y() >= 560;
            },
            60000));
        const QSize before = form->size();
        form->BOTAOINICIARPEDIDO->click();
        QApplication::processEvents();
        ASSERT_TRUE(form->PanelPEDIDO->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->size() != before; }, 60000)) << "the window never grew";
        ExpectInside(form, "TFormPEDIDOPDV with an order");
        form->Engine.Cancel();
    });
    p.menu.ExecuteAction("ActionPEDIDO");
    EXPECT_TRUE(opened);
}

// Incluir shows the new row's first fields, not the foot of the page.
TEST(WindowsFit, ANewProductStartsAtTheTopOfItsPage) {
    Program p;
    registry::TFormEstoqueItem form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // the last product was left at the foot of its page
    auto* scroll = form.findChild<QScrollArea*>("ScrollBoxMANUTENCAO");
    ASSERT_NE(scroll, nullptr);
    const auto inView = [&](const char* when) {
        EXPECT_EQ(scroll->verticalScrollBar()->value(), 0) << when;
        for (const char* field : {"CODIGO_PRODUTO", "NOME", "VALOR_UNITARIO_VENDA"}) {
            QWidget* w = form.ControlOf(field);
            ASSERT_NE(w, nullptr) << field;
            EXPECT_FALSE(w->visibleRegion().isEmpty()) << field << " out of view " << when;
        }
    };
    form.BTNINCLUSAO->click();
    QApplication::processEvents();
    inView("on the first Incluir");
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the page fits: nothing to judge";
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    form.QRY.Cancel();
    QApplication::processEvents();
    form.BTNINCLUSAO->click();
    QApplication::processEvents();
    if (const char* shots = std::getenv("QK_SHOTS"))
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString(shots) + "/item.png");
    inView("after a row left at the foot of the page");
}

// The NF-e window of a note to a company with a long name: the name shows
// from its start, and the Emissão tab opens at its top, Situação in view.
TEST(WindowsFit, TheNoteWindowShowsTheRecipientsNameAndItsSituationFromTheTop) {
    Program p;
    p.shell.InsertRow("NOTA", {{"ID", "1"}, {"DATA_CADASTRO", "'2024-01-01 10:00'"}, {"ATIVO", "'S'"},
                               {"MODELO", "55"}, {"SERIE", "1"}, {"NUMERO", "7"}, {"EMITENTE_ID_CIDADE", "4314902"}});
    p.shell.InsertRow("NOTA_DESTINATARIO", {{"ID", "1"}, {"DATA_CADASTRO", "'2024-01-01 10:00'"}, {"ATIVO", "'S'"},
                                            {"ID_NOTA", "1"}, {"TIPO", "'J'"}, {"DOCUMENTO", "'11444777000161'"},
                                            {"NOME", "'COMÉRCIO DE FERRAGENS E MATERIAIS DE CONSTRUÇÃO BOA VISTA LTDA'"}});
    invoicing::TFormNOTA f(*p.shell.dm, p.dfe, 55);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.Actions().Reload(1);
    QApplication::processEvents();
    QLineEdit* name = f.EditDESTINATARIO;
    ASSERT_EQ(name->text().toStdString(), "COMÉRCIO DE FERRAGENS E MATERIAIS DE CONSTRUÇÃO BOA VISTA LTDA");
    EXPECT_EQ(name->cursorPosition(), 0) << "the box shows the name's end, its start cut off";
    const int shown = name->width() - 2 * name->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, name) - 4;
    EXPECT_GE(shown, name->fontMetrics().horizontalAdvance(name->text())) << "a name of 61 letters is cut";

    // the clerk was on the items' list, and clicks the tab
    f.DBGridITENS->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QTabBar* tabs = f.PageControlNOTA->tabBar();
    const int situation = ui::PageIndex(*f.PageControlNOTA, f.findChild<QWidget*>("TabSheetEMISSAO"));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(situation).center());
    QApplication::processEvents();
    ASSERT_EQ(f.PageControlNOTA->currentIndex(), situation);
    auto* scroll = f.findChild<QScrollArea*>("ScrollBoxTabSheetEMISSAO");
    ASSERT_NE(scroll, nullptr);
    if (const char* shots = std::getenv("QK_SHOTS"))
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString(shots) + "/nota-emissao.png");
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
    for (const char* box : {"DBEditNFE_CHAVE", "EditSITUACAO", "LabelSITUACAO"}) {
        QWidget* w = f.findChild<QWidget*>(box);
        ASSERT_NE(w, nullptr) << box;
        EXPECT_FALSE(w->visibleRegion().isEmpty()) << box << " out of view";
    }
}

// After a failed send, the MDF-e window at its own size shows the whole failure
// on its status line, and the choices above it keep their height.
TEST(WindowsFit, TheManifestWindowShowsAFailedSendWhole) {
    Program p;
    manifest::TFormManifesto form(58);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::processEvents();
    const QSize own = form.size();
    std::vector<std::pair<QGroupBox*, int>> groups;
    for (QGroupBox* g : form.TabSheetEMISSAO->findChildren<QGroupBox*>()) groups.emplace_back(g, g->height());
    ASSERT_FALSE(groups.empty());
    // a failure of a send that could not reach the authority, its address whole, and more words after it
    const std::string failure =
        "Falha no envio (Enviando Manifesto): Falha na comunicação com o servidor: O nome do servidor não pode ser "
        "resolvido Endereço: https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFeRecepcaoSinc/MDFeRecepcaoSinc.asmx "
        "Verifique a conexão com a internet e o endereço do serviço em Configurações > Ambiente Autorizador.";
    form.LabelSTATUS_ENVIO->setText(QString::fromStdString(failure));
    QApplication::processEvents();
    if (const char* shots = std::getenv("QK_SHOTS"))
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString(shots) + "/manifesto-status.png");
    EXPECT_EQ(form.size(), own) << "the window changed its size";
    ExpectInside(&form, "TFormManifesto");
    QLabel* status = form.LabelSTATUS_ENVIO;
    EXPECT_FALSE(status->visibleRegion().isEmpty());
    EXPECT_GE(status->width(), form.TabSheetEMISSAO->width() / 2) << "the failure is squeezed into a narrow column";
    // every line of the failure is within the label and the label within what shows of it
    EXPECT_GE(status->height(), status->heightForWidth(status->width())) << "the failure is cut";
    const QRect seen = status->visibleRegion().boundingRect();
    EXPECT_EQ(seen.height(), status->height()) << "part of the failure is out of view";
    for (auto [g, before] : groups) {
        EXPECT_EQ(g->height(), before) << g->objectName().toStdString() << " was squashed";
        EXPECT_GE(g->height(), g->minimumSizeHint().height()) << g->objectName().toStdString();
    }
}

}  // namespace
}  // namespace qk::shell

// A screen of a shop's laptop under a window manager, as a user sees it.
int main(int argc, char** argv) {
    qk::test::VirtualScreen screen(1366, 768);
    qputenv("DISPLAY", screen.Display().c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int status = 0;
    {
        QApplication app(argc, argv);
        qk::ui::ConsoleDialogPort console;
        qk::ui::SetDefaultDialogPort(&console);
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    return status;
}
