/*
 * Drives the program's main window through its methods, key presses and drop events, and reads the
 * result from its widgets. Menu builds a TFormMenu whose wizard, login and termination are
 * replaced by lambdas, and takes either the real menu definition or a small table made here. Shell
 * supplies the database, a folder for files and the dialogs: a test queues its answers in
 * shell.dialogs before a call and reads the shown texts after it. Shell is declared before Menu,
 * so it outlives the window. The action tree and the series menus stay unfilled until a test calls
 * their builders or StartOfDay.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QToolButton>
#include <QTreeWidget>

#include <map>
#include <set>

#include "app/FormConfigEmail.h"
#include "app/ShellFixture.h"
#include "invoicing/DM_DFE.h"
#include "platform/ini/IniFile.h"
#include "shell/FormMenu.h"
#include "shell/MenuActions.h"
#include "dfe/nfecomponent/QkNFe.h"

namespace qk::shell {
namespace {

using test::Shell;

// The action tables hold plain function pointers, which cannot capture, so the results go to these
// globals. They keep their values from one test to the next; a test sets them to 0 before it
// counts.
int runs = 0;
void CountRun(TFormMenu&) { ++runs; }
int lastSerie = 0;
void OpenSerie(TFormMenu&, int id) { lastSerie = id; }

// A main window past its login, with the tasks' services replaced.
struct Menu {
    TFormMenu form;
    bool terminated = false;
    // The wizard and the login succeed without opening a window, so StartOfDay gets past them
    // unless a test replaces one. OnTerminate captures this, so a Menu must stay where it was
    // built and not be copied.
    explicit Menu(MenuDefinition def = menu::Definition()) : form(def) {
        form.OnRunWizard = [] { return true; };
        form.OnLogin = [] { return true; };
        form.OnTerminate = [this] { terminated = true; };
        form.StartIbptDownload = nullptr;
        form.GetEnvironmentText = [] { return std::string("UF Destino: RS"); };
    }
    std::vector<std::string> Nodes() const {
        std::vector<std::string> v;
        for (auto* n : form.AllNodes()) v.push_back(n->text(0).toStdString());
        return v;
    }
    std::string Selected() const {
        auto* n = form.TreeViewMenu->currentItem();
        return n ? n->text(0).toStdString() : "";
    }
};

void Press(QWidget* w, int key) {
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the effect can be checked right after Press.
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Collects the object names of the actions at any depth of the menus. A submenu's own action is
// counted too when it has a name, and items without a name are left out. walk calls itself, hence
// the std::function rather than auto.
std::set<std::string> MenuBarActions(QMenuBar* bar) {
    std::set<std::string> names;
    std::function<void(QMenu*)> walk = [&](QMenu* m) {
        for (auto* a : m->actions()) {
            if (a->menu()) walk(a->menu());
            if (!a->objectName().isEmpty()) names.insert(a->objectName().toStdString());
        }
    };
    for (auto* a : bar->actions())
        if (a->menu()) walk(a->menu());
    return names;
}

TEST(FormMenu, EveryActionIsInTheListAndTheMenuAndTheEnabledOnesInTheTree) {
    Shell shell;
    shell.AddCompanyUser();
    Menu m;
    EXPECT_EQ(m.form.ActionList1().size(), 63u);
    auto inMenu = MenuBarActions(m.form.MainMenu1);
    EXPECT_TRUE(m.form.MainMenu1->isHidden()) << "no menu bar is shown";
    // the menu's items of their own have no work of their own: the SQL-script runner is an action now,
    // reached from the F7 page and the tree too
    std::map<std::string, bool> ownItems;
    // Gathers the items with no object name, which are treated here as the menu's own, leaving out
    // separators and the entries whose text starts with Status.
    std::function<void(QMenu*)> own = [&](QMenu* menu) {
        for (auto* a : menu->actions()) {
            if (a->menu()) own(a->menu());
            else if (a->objectName().isEmpty() && !a->isSeparator() && !a->text().startsWith("Status"))
                ownItems[a->text().toStdString()] = a->isEnabled();
        }
    };
    for (auto* a : m.form.MainMenu1->actions())
        if (a->menu()) own(a->menu());
    EXPECT_EQ(ownItems.count("Executar arquivo Script SQL"), 0u);
    EXPECT_FALSE(ownItems["Sobre o Sistema"]);
    // Holds captions and not object names, because captions are what the tree nodes show. Both
    // sides are sets, so the comparison ignores order and repeated captions.
    std::set<std::string> enabled;
    for (auto* a : m.form.ActionList1()) {
        std::string name = a->objectName().toStdString();
        // the two status actions appear through their own "Status do Serviço" items, and the
        // menu's "Sobre o Sistema" is an item of its own that does nothing
        if (name.rfind("ActionUtilStatusServico", 0) != 0 && name != "ActionSOBRE") {
            EXPECT_TRUE(inMenu.count(name)) << name;
        }
        if (a->isEnabled()) enabled.insert(a->text().toStdString());
        if (a->isEnabled()) { EXPECT_FALSE(a->icon().isNull()) << name << " has a picture of the icon theme"; }
    }
    m.form.BuildActionTree();
    std::set<std::string> children;
    std::vector<std::string> tops;
    // The captions of the categories go to tops in tree order and those of the actions to
    // children, so a category split in two would show up as an extra entry in tops.
    for (int i = 0; i < m.form.TreeViewMenu->topLevelItemCount(); ++i) {
        auto* top = m.form.TreeViewMenu->topLevelItem(i);
        tops.push_back(top->text(0).toStdString());
        for (int j = 0; j < top->childCount(); ++j) children.insert(top->child(j)->text(0).toStdString());
    }
    EXPECT_EQ(children, enabled);
    // the screens built today
    for (auto* name : {"ActionTabCidades", "ActionConfigSMTP", "ActionConfigDA", "ActionConfigPastasXML", "ActionUtilScriptSQL",
                       "ActionConfigCD", "ActionSOBRE", "ActionSAIR", "ActionUtilBackup", "ActionPESSOA", "ActionCaixa", "ActionCONTAS", "ActionPEDIDO",
                       "ActionNFeEmitir", "ActionNFCeEmitir"})
        EXPECT_TRUE(m.form.FindAction(name)->isEnabled()) << name;
    for (auto* name : {"ActionMDFePercursoInterest"})
        EXPECT_FALSE(m.form.FindAction(name)->isEnabled()) << name;
    // "F1 - Tabelas e Cadastros" has actions at the start and at the end: one node
    EXPECT_EQ(tops, (std::vector<std::string>{"F1 - Tabelas e Cadastros", "F2 - Compras", "F3 - Estoque",
                                             "F4 - Operacional", "F5 - Nota Fiscal Eletrônica",
                                             "F5.1 - Manifesto de Documentos Fiscais", "F6 - Relatórios",
                                             "F7 - Utilitarios",
                                             "F8 - Configurações",
                                             "Encerrar"}));
}

// A list of our own, to see the tree and the search at work.
constexpr MenuAction kTestActions[] = {
    {"ActionA", "Emitir Nota", "Notas", -1, "", "", &CountRun},
    {"ActionB", "Cancelar Nota", "Notas", -1, "", "", &CountRun},
    {"ActionC", "Parado", "Notas", -1, "", "", nullptr},
    {"ActionD", "Relatório de notas", "Relatórios", -1, "", "", &CountRun},
    {"ActionE", "Outra nota", "Notas", -1, "", "", &CountRun},
};

// Long entries ("Faturamento - Aproveitamento de Crédito de ICMS (Simples
// Nacional)") are not cut while the window has room for them.
TEST(FormMenu, TheTreeTakesTheWidthOfItsLongestEntry) {
    Shell shell;
    shell.AddCompanyUser();
    Menu m;
    // Half of 1366 is 683, so the longest entry must measure more than 304 and no more than 683
    // pixels for the three checks to hold together.
    m.form.resize(1366, 740);
    m.form.BuildActionTree();
    m.form.ShowActionTree();
    const int longest = m.form.LongestTreeEntry();
    EXPECT_GT(longest, 304) << "the real table has entries longer than the narrowest panel";
    EXPECT_GE(m.form.PanelMENU1->width(), longest);
    EXPECT_LE(m.form.PanelMENU1->width(), 1366 / 2);
}

TEST(FormMenu, TreeAndSearch) {
    Shell shell;
    Menu m({kTestActions, {}});
    m.form.BuildActionTree();
    // ActionE stands after the reports in the table but joins the existing Notas node, and ActionC
    // is absent because it has no function to run.
    EXPECT_EQ(m.Nodes(), (std::vector<std::string>{"Notas", "Emitir Nota", "Cancelar Nota", "Outra nota", "Relatórios",
                                                   "Relatório de notas"}));
    auto* edit = m.form.EditPESQMENU;
    edit->setText("nota");  // case counts while typing
    // Notas, Emitir Nota and Cancelar Nota have a capital N, so Outra nota is the first match from
    // the top.
    EXPECT_EQ(m.Selected(), "Outra nota");
    edit->setText("xyz");
    EXPECT_EQ(m.Selected(), "Outra nota") << "no match leaves the selection";
    edit->setText("Nota");  // categories are searched too
    EXPECT_EQ(m.Selected(), "Notas");
    // Typed in capitals this matches nothing, so the selection stays. The buttons below ignore
    // case, and the same text then finds the next nodes.
    edit->setText("NOTA");
    EXPECT_EQ(m.Selected(), "Notas");
    // Each call moves on from the current node and does not wrap around at the end.
    m.form.BTNENCONTRAMENUABAIXOClick();  // any case from here on
    EXPECT_EQ(m.Selected(), "Emitir Nota");
    m.form.BTNENCONTRAMENUABAIXOClick();
    EXPECT_EQ(m.Selected(), "Cancelar Nota");
    m.form.BTNENCONTRAMENUABAIXOClick();
    EXPECT_EQ(m.Selected(), "Outra nota");
    // Relatórios lies in between but does not contain the text, so it is skipped.
    m.form.BTNENCONTRAMENUABAIXOClick();
    EXPECT_EQ(m.Selected(), "Relatório de notas");
    m.form.BTNENCONTRAMENUABAIXOClick();
    EXPECT_EQ(m.Selected(), "Relatório de notas") << "nothing further down";
    m.form.BTNENCONTRAMENUACIMAClick();
    EXPECT_EQ(m.Selected(), "Outra nota");
    // The key goes in by reference and comes back as 0 once the handler has used it as a step
    // upwards.
    int key = Qt::Key_Up;
    m.form.EditPESQMENUKeyDown(key);
    EXPECT_EQ(m.Selected(), "Cancelar Nota");
    EXPECT_EQ(key, 0);
    edit->setText("");
    EXPECT_EQ(m.Selected(), "Notas");

    runs = 0;
    // The click handler acts on the current item, so the item is set first. Node 1 is Emitir Nota,
    // which runs CountRun, and node 0 is its category.
    m.form.TreeViewMenu->setCurrentItem(m.form.AllNodes()[1]);
    m.form.TreeViewMenuClick();
    m.form.TreeViewMenu->setCurrentItem(m.form.AllNodes()[0]);
    m.form.TreeViewMenuClick();  // a category does nothing
    EXPECT_EQ(runs, 1);
    m.form.ExecuteAction("ActionC");  // disabled
    EXPECT_EQ(runs, 1);

    // isHidden looks at the panel's own state. The form is not shown in this test, so isVisible
    // would be false whatever the button did.
    EXPECT_TRUE(m.form.PanelMENU1->isHidden());
    m.form.BTNABREFECHAMENUClick();
    EXPECT_FALSE(m.form.PanelMENU1->isHidden());
    m.form.BTNABREFECHAMENUClick();
    EXPECT_TRUE(m.form.PanelMENU1->isHidden());
}

TEST(FormMenu, FunctionKeysSelectPagesAndClosingAsks) {
    Shell shell;
    shell.AddCompanyUser();
    Menu m;
    int backups = 0;
    m.form.AutomaticBackup = [&] { ++backups; };
    // The window has to be shown, since the test later tells by isVisible whether it closed.
    m.form.show();
    ASSERT_EQ(m.form.PageControlMENU->count(), 9);
    const char* captions[] = {"F1 - Cadastros", "F2 - Compras", "F3 - Estoque", "F4 - Operacional",
                              "F5 - Nota Fiscal Eletrônica", "F6 - Relatórios", "F7 - Utilitários",
                              "F8 - Configurações", "Encerrar"};
    // The Qt key codes of F1 to F8 are consecutive: i = 4 sends F5 and expects page 4, the fifth
    // one.
    for (int i = 0; i < 8; ++i) {
        Press(&m.form, Qt::Key_F1 + i);
        EXPECT_EQ(m.form.PageControlMENU->currentIndex(), i);
        EXPECT_EQ(m.form.PageControlMENU->tabText(i).toStdString(), captions[i]);
    }
    // The first Escape comes from page 7 and moves to the last page without a question. Pressed
    // again on that page, it asks whether to leave.
    Press(&m.form, Qt::Key_Escape);
    EXPECT_EQ(m.form.PageControlMENU->currentIndex(), 8);
    EXPECT_TRUE(shell.dialogs.shown.empty());
    shell.dialogs.answers = {ui::MsgButton::No};
    Press(&m.form, Qt::Key_Escape);
    ASSERT_EQ(shell.dialogs.shown.size(), 1u);
    EXPECT_EQ(shell.dialogs.shown[0].text, "Deseja mesmo Sair do Sistema ?");
    EXPECT_EQ(shell.dialogs.shown[0].title, "Confirmação");
    EXPECT_TRUE(m.form.isVisible());
    EXPECT_EQ(backups, 0) << "No makes no backup";
    shell.dialogs.answers = {ui::MsgButton::Yes};
    m.form.ExecuteAction("ActionSAIR");
    EXPECT_FALSE(m.form.isVisible());
    EXPECT_EQ(backups, 1);
}

TEST(FormMenu, BuiltScreensOpenAndClose) {
    Shell shell;
    shell.AddCompanyUser();
    Menu m;
    struct Case {
        const char* action;
        const char* window;
        const char* caption;
    };
    // A null window or caption is not compared; such a row checks that a window opened and closed.
    const Case cases[] = {
        {"ActionConfigSMTP", "FormConfigEmail", "Configurações de E-mail"},
        {"ActionConfigDA", "FormConfigImpressao", "Configurações de Impressão"},
        {"ActionConfigPastasXML", "FormConfigArquivosXML", "Configurar Pastas de arquivos XML"},
        {"ActionConfigWS", "FormConfigWebservice", "Configurações Webservices"},
        {"ActionTabCidades", nullptr, nullptr},
        {"ActionConfigCD", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        std::string name, title;
        // A modal window holds ExecuteAction until it closes, so the callback is registered
        // beforehand. It copies the texts, because the window may be gone when the call returns.
        test::OnNextModal([&](QWidget* w) {
            ASSERT_NE(w, nullptr);
            name = w->objectName().toStdString();
            title = w->windowTitle().toStdString();
        });
        m.form.ExecuteAction(c.action);
        EXPECT_FALSE(name.empty() && title.empty()) << "a window was shown";
        if (c.window) { EXPECT_EQ(name, c.window); }
        if (c.caption) { EXPECT_EQ(title, c.caption); }
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "and closed";
    }
}

TEST(FormMenu, StartOfDay) {
    {
        SCOPED_TRACE("no company user: the wizard, cancelled, ends the program");
        Shell shell;
        Menu m;
        bool asked = false;
        // The assignment yields true and the negation returns false: the lambda notes the call and
        // reports a cancelled wizard.
        m.form.OnRunWizard = [&] { return !(asked = true); };
        m.form.StartOfDay();
        EXPECT_TRUE(asked);
        EXPECT_TRUE(m.terminated);
        EXPECT_EQ(m.form.StatusPanels[2]->text().toStdString(), "Usuário não registrado !");
    }
    {
        SCOPED_TRACE("login refused");
        Shell shell;
        shell.AddCompanyUser();
        Menu m;
        m.form.OnLogin = [] { return false; };
        m.form.StartOfDay();
        EXPECT_TRUE(m.terminated);
        EXPECT_EQ(m.form.TreeViewMenu->topLevelItemCount(), 0) << "nothing more runs";
    }
    {
        SCOPED_TRACE("a whole start");
        Shell shell;
        shell.AddCompanyUser("11222333000181", "S");
        Menu m;
        // With an address in the ini file the update goes through StartIbptDownload, which just
        // counts here, so nothing is fetched. The address is written before StartOfDay, which
        // chooses between the download and a file.
        IniFile(shell.dir / "Instalacao.ini").WriteString("INSTALACAO", "ENDERECO_TABELA_IBPT", "https://127.0.0.1:1");
        int downloads = 0, postings = 0;
        m.form.StartIbptDownload = [&] { ++downloads; };
        m.form.FinishDuePostings = [&] { ++postings; };
        shell.dialogs.answers = {ui::MsgButton::Yes};
        m.form.StartOfDay();
        EXPECT_FALSE(m.terminated);
        EXPECT_EQ(postings, 1) << "the notes' postings left due are made at every start";
        EXPECT_EQ(m.form.StatusPanels[0]->text().toStdString(), "Versão: " + shell.dm->AppVersion);
        EXPECT_EQ(m.form.StatusPanels[2]->text().toStdString(), "Usuário: RS 11.222.333/0001-81 - LOJA EXEMPLO");
        // Guards the two indexes below. More messages may follow; the question comes first and the
        // result second.
        ASSERT_GE(shell.dialogs.shown.size(), 2u);
        EXPECT_EQ(shell.dialogs.shown[0].title, " AVISO ");
        EXPECT_NE(shell.dialogs.shown[0].text.find("Tabela IBPT está desatualizada!"), std::string::npos);
        EXPECT_NE(shell.dialogs.shown[0].text.find("UF: RS\r\n"), std::string::npos);
        EXPECT_EQ(downloads, 1);
        EXPECT_EQ(shell.dialogs.shown[1].text.rfind("Atualização da tabela IBPT concluída !", 0), 0u);
        EXPECT_GT(m.form.TreeViewMenu->topLevelItemCount(), 0);
        EXPECT_FALSE(m.form.ToolButtonMDFe1->isHidden()) << "the company carries its own cargo";
        EXPECT_TRUE(m.form.PopupNotifier1.Visible());
        EXPECT_FALSE(m.form.PopupNotifier2.Visible()) << "no open remittance";
    }
    {
        SCOPED_TRACE("no connection");
        Shell shell(false);
        Menu m;
        m.form.StartOfDay();
        EXPECT_TRUE(m.terminated);
        ASSERT_EQ(shell.dialogs.shown.size(), 1u);
        EXPECT_EQ(shell.dialogs.shown[0].text, "ATENÇÃO: Não conectado ao Banco de dados!\r\rAplicação será fechada.");
    }
}

TEST(FormMenu, WithoutAServiceTheIbptTableIsImportedFromAFileAndARefusalLetsTheDayStart) {
    const std::string header = "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;"
                               "vigenciainicio;vigenciafim;chave;versao;fonte\r\n";
    const std::string good = header + "01012100;;0;Cavalos;4,20;6,10;17,00;0;01/01/2025;31/12/2099;A1B2C3;25.1.B;IBPT\r\n";
    const std::string bad = header + "01012100;;0;Cavalos;4,20;6,10\r\n";
    struct Case {
        const char* what;
        const std::string* content;  // null: the user gives up picking
        std::vector<std::string> after;  // the texts shown after the question, each by its start
        // The end date as a number, year first: 31/12/2099 becomes 20991231. It stays 0 when
        // nothing is imported.
        int32_t validity;
    } cases[] = {
        {"a good file", &good, {"Atualização da tabela IBPT concluída !\r\rNova Data de vigência: 31/12/2099"}, 20991231},
        {"no file picked", nullptr, {}, 0},
        {"a short line", &bad, {"ERRO na linha 2:\r\rLinha com 6 campos; são esperados 13.\r\rArquivo: "}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh shell for each case, so a table imported by one does not spare the next its
        // question.
        Shell shell;
        shell.AddCompanyUser("11222333000181", "S");
        Menu m;
        int downloads = 0;
        // No address is written to the ini file here, so the update takes the file instead and
        // this counter must stay at 0.
        m.form.StartIbptDownload = [&] { ++downloads; };
        if (c.content) {
            test::WriteFile(shell.dir / "tabela.csv", *c.content);
            shell.dialogs.files = {(shell.dir / "tabela.csv").string()};
        }
        shell.dialogs.answers = {ui::MsgButton::Yes};
        m.form.StartOfDay();
        ASSERT_GE(shell.dialogs.shown.size(), 1u + c.after.size());
        const std::string& question = shell.dialogs.shown[0].text;
        EXPECT_NE(question.find("Data da vigência atual: nenhuma tabela importada\r\n"), std::string::npos) << question;
        EXPECT_NE(question.find("Deseja importar a nova tabela de um arquivo agora ?"), std::string::npos) << question;
        EXPECT_EQ(shell.dialogs.pickerTitles, std::vector<std::string>{"Importar Tabela IBPT - RS"});
        for (size_t i = 0; i < c.after.size(); ++i)
            EXPECT_EQ(shell.dialogs.shown[1 + i].text.rfind(c.after[i], 0), 0u) << shell.dialogs.shown[1 + i].text;
        if (c.content == &bad) {
            EXPECT_NE(shell.dialogs.shown[1].text.find("tabela.csv"), std::string::npos) << "the refusal names the file";
        }
        EXPECT_EQ(downloads, 0) << "nothing to download from";
        EXPECT_EQ(shell.dm->IbptValidUntil, c.validity);
        EXPECT_GT(m.form.TreeViewMenu->topLevelItemCount(), 0) << "the day starts whatever the table did";
    }
}

constexpr SeriesMenuDef kTestSeries[] = {{"PopupMenuNFE", &OpenSerie}, {"PopupMenuPDV", &OpenSerie}};
// The two emitting actions have no function and work through the popup menu they name.
// ActionTabSerie carries the function that the placeholder entries run.
constexpr MenuAction kSeriesActions[] = {
    {"ActionNFeEmitir", "Emitir NF-e modelo 55", "F5", 31, "", "", nullptr, AfterAction::None, "PopupMenuNFE"},
    {"ActionNFCeEmitir", "PDV - NFC-e modelo 65", "F5", 30, "", "", nullptr, AfterAction::None, "PopupMenuPDV"},
    {"ActionTabSerie", "Séries", "F1", -1, "", "", &CountRun, AfterAction::SeriesMenus},
};

std::vector<std::string> Items(QMenu* m) {
    std::vector<std::string> v;
    for (auto* a : m->actions()) v.push_back(a->text().toStdString());
    return v;
}

TEST(FormMenu, SeriesMenus) {
    Shell shell;
    shell.AddCompanyUser();
    Menu m({kSeriesActions, kTestSeries});
    // Held across the rebuilds below, so BuildSeriesMenus may change the action's state but must
    // not replace the object.
    QAction* pdv = m.form.FindAction("ActionNFCeEmitir");
    // no series table yet, or no series: every menu shows its placeholder
    m.form.BuildSeriesMenus();
    m.form.BuildManifestSeriesMenus();
    EXPECT_EQ(Items(m.form.PopupMenu("PopupMenuNFE")), std::vector<std::string>{"Modelo 55 - Nenhuma Série encontrada"});
    EXPECT_EQ(Items(m.form.PopupMenu("PopupMenuPDV")), std::vector<std::string>{"Modelo 65 - Nenhuma Série encontrada"});
    EXPECT_EQ(Items(m.form.PopupMenu("PopupMenuNFECancelar")), std::vector<std::string>{"Nenhuma Série encontrada"});
    EXPECT_EQ(Items(m.form.PopupMenu("PopupMenuMDFeEmitir")),
              std::vector<std::string>{"Modelo 58 - Nenhuma Série encontrada"});
    EXPECT_TRUE(pdv->isEnabled()) << "keeps its state";
    // the placeholder runs the series registration
    runs = 0;
    m.form.ExecuteAction("ActionNFeEmitir");
    EXPECT_EQ(runs, 1);

    // Inserts straight into the table; the menus do not follow by themselves, so the builders are
    // called again after it. The arguments are ID, cash register, model, series and the active
    // flag.
    auto addSerie = [&](int id, int caixa, int modelo, int serie, const char* ativo) {
        shell.Exec("INSERT INTO SERIE (ID, DATA_CADASTRO, ATIVO, ID_USUARIO, NUMERO_CAIXA, MODELO, SERIE, ULTIMO_NUMERO, "
                   "PRAZO_ACEITA, PRAZO_ACEITA_ENTRADA, PRAZO_CONFISSAO_DIVIDA, ACESSO_CADGERAL) VALUES (" +
                   std::to_string(id) + ", '2024-01-01 10:00', '" + ativo + "', 1, " + std::to_string(caixa) + ", " +
                   std::to_string(modelo) + ", " + std::to_string(serie) + ", 0, 'N', 'N', 'N', 'N')");
    };
    // ID 7 is an active series of model 55, 8 is inactive and must not appear, and 9 belongs to
    // model 58 and the manifest menus.
    addSerie(7, 0, 55, 1, "S");
    addSerie(8, 0, 55, 2, "N");
    addSerie(9, 0, 58, 1, "S");
    m.form.BuildSeriesMenus();
    m.form.BuildManifestSeriesMenus();
    EXPECT_EQ(Items(m.form.PopupMenu("PopupMenuNFE")), std::vector<std::string>{"Modelo 55 - Série: 1"});
    EXPECT_EQ(Items(m.form.PopupMenu("PopupMenuNFECancelar")), std::vector<std::string>{"Modelo: 55 Série: 1"});
    EXPECT_EQ(Items(m.form.PopupMenu("PopupMenuPDV")), std::vector<std::string>{"Modelo 65 - Nenhuma Série encontrada"});
    // With no series at all the action kept its state; now that one of another model exists, it is
    // disabled.
    EXPECT_FALSE(pdv->isEnabled()) << "NF-e series only";
    EXPECT_EQ(Items(m.form.PopupMenu("PopupMenuMDFeIncluirCondutor")), std::vector<std::string>{"Modelo 58 - Série: 1"});
    // one series: the action opens it at once
    lastSerie = 0;
    // The expected 7 is the row's ID; the series number is 1.
    m.form.ExecuteAction("ActionNFeEmitir");
    EXPECT_EQ(lastSerie, 7);

    // Register 3, model 65, series 5: the caption shows the register, and the first series of its
    // model enables the action again.
    addSerie(10, 3, 65, 5, "S");
    m.form.BuildSeriesMenus();
    EXPECT_EQ(Items(m.form.PopupMenu("PopupMenuPDV")), std::vector<std::string>{"Caixa Nº: 3 - Série: 5"});
    EXPECT_TRUE(pdv->isEnabled());
}

// Files dragged from the desktop onto the window.
QMimeData* FileDrag(const std::vector<std::filesystem::path>& files) {
    // The caller owns the returned object; the drag events just point to it.
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const auto& f : files) urls << QUrl::fromLocalFile(QString::fromStdString(f.string()));
    data->setUrls(urls);
    return data;
}

TEST(FormMenu, ADroppedPurchaseXmlIsImportedFirstFileOnly) {
    Shell shell;
    shell.AddCompanyUser();
    invoicing::TDM_DFE dfe;
    Menu m;
    const auto note = test::SourceDir() / "tests/fixtures/nfe/nfeProc-difal-cartao.xml";
    const auto copy = shell.dir / "outra.xml";
    // Same content under a second path: if both files were imported, the same question would
    // appear twice.
    std::filesystem::copy_file(note, copy);

    std::unique_ptr<QMimeData> text(new QMimeData);
    text->setText("não é um arquivo");
    // The events keep a bare pointer to the data, so text and files have to outlive them.
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, text.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&m.form, &refused);
    EXPECT_FALSE(refused.isAccepted()) << "only files are taken";
    std::unique_ptr<QMimeData> files(FileDrag({note, copy}));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, files.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&m.form, &enter);
    EXPECT_TRUE(enter.isAccepted());

    // the note is addressed to someone else: No ends the run writing nothing
    shell.dialogs.answers = {ui::MsgButton::No};
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, files.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&m.form, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_TRUE(shell.dialogs.shown.empty()) << "the import waits for the drop to end";
    // Runs the import that the drop left waiting; before this call no dialog has been shown.
    QCoreApplication::processEvents();
    ASSERT_EQ(shell.dialogs.shown.size(), 1u) << "one question: the second file is not imported";
    EXPECT_NE(shell.dialogs.shown[0].text.find("Destinatário DIFERENTE do Usuário do Sistema"), std::string::npos)
        << shell.dialogs.shown[0].text;
    EXPECT_EQ(dfe.QkNFe1.NotasFiscais().Count(), 0) << "the collection is emptied";
    EXPECT_EQ(shell.Count("SELECT COUNT(*) FROM CONTA"), 0);
}

}  // namespace
}  // namespace qk::shell
