/*
 * Builds the main window and carries out its start of day. The constructor turns the given
 * definitions into QActions and hangs the pop-up menus, tool bars and hidden main menu on them,
 * each step looking up by name what an earlier one made. An action started from a button, a menu
 * or the tree goes through ExecuteAction, which runs its function or opens its series menu. The
 * first FormShow leads to StartOfDay, which checks connection, company and login before it fills
 * the tree and series menus; a failed connection, wizard or login ends in Terminate. The series
 * menus are read through one shared query.
 */
#include "shell/FormMenu.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDropEvent>
#include <QMimeData>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "app/DM.h"
#include "app/FormAssistUsuario.h"
#include "app/FormSenha.h"
#include "app/Installation.h"
#include "app/Funcoes.h"
#include "app/SettingsFiles.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgramIcons.h"
#include "platform/ui/ProgramImages.h"
#include "platform/ui/QtText.h"
#include "shell/StartOfDay.h"
#include "registry/StockBalance.h"

namespace qk::shell {

using app::DM;

// Null until the window is constructed and again after it is destroyed, so users have to test it.
// A second window would take the pointer over.
TFormMenu* FormMenu = nullptr;

namespace {

constexpr int kTreePanelWidth = 304;  // the action tree's panel at its narrowest

// Actions without a picture of their own open tables: they take the tables' one.
int ImageOf(const MenuAction& def) { return def.ImageIndex >= 0 ? def.ImageIndex : ui::kTableImage; }

using qk::ui::Q;
using qk::ui::S;

// The tool buttons of the nine pages, left to right. A button with an action
// is bound to it; one without opens its drop-down menu.
struct ToolButtonDef {
    // Index into kPages, counted from 0: 4 is the page of F5.
    int Page;
    // Given only for buttons without an action; the others get a name made from the action in
    // CreatePages.
    const char* Name;
    // Null selects the drop-down kind, and then Name, Caption and DropDown must all be filled in.
    const char* Action;
    const char* Caption;
    // Must name a menu that CreatePopupMenus has made, because the click handler uses the menu
    // without testing it.
    const char* DropDown;
    // Read only for drop-down buttons. A button with an action takes its picture from ImageOf, so
    // the 0 in those lines has no effect.
    int Image;
};

// The position is what counts: the Page numbers in kToolButtons and the key handling both refer to
// it, and Escape uses index 8, "Encerrar". Inserting or moving a page means changing all of these
// together.
constexpr const char* kPages[] = {
    "F1 - Cadastros",   "F2 - Compras",       "F3 - Estoque",        "F4 - Operacional", "F5 - Nota Fiscal Eletrônica",
    "F6 - Relatórios",  "F7 - Utilitários",   "F8 - Configurações",  "Encerrar",
};

// CreatePages goes through the whole table for each page and keeps its order, so the lines of a
// page stand in the order of the buttons on screen. The same action may appear on several pages,
// as ActionUtilBackup does on 6 and 8.
constexpr ToolButtonDef kToolButtons[] = {
    {0, "ToolButton17", nullptr, "Tabelas", "PopupMenuTABELAS", 33},
    {0, "", "ActionPESSOA", nullptr, nullptr, 0},
    {0, "", "ActionCONTAS", nullptr, nullptr, 0},
    {0, "", "ActionBoleto", nullptr, nullptr, 0},
    {0, "", "ActionCaixa", nullptr, nullptr, 0},
    {1, "", "ActionAbrirXML", nullptr, nullptr, 0},
    {1, "", "ActionNotasDestinadasParaMeuDoc", nullptr, nullptr, 0},
    {2, "", "ActionEstoqueItem", nullptr, nullptr, 0},
    {2, "", "ActionEstoqueMovimento", nullptr, nullptr, 0},
    {2, "", "ActionEstoqueEtiqueta", nullptr, nullptr, 0},
    {2, "", "ActionEstoqueArqBalanca", nullptr, nullptr, 0},
    {3, "", "ActionOrdemServico", nullptr, nullptr, 0},
    {3, "", "ActionPEDIDO", nullptr, nullptr, 0},
    {4, "", "ActionNFeEmitir", nullptr, nullptr, 0},
    {4, "", "ActionNFCeEmitir", nullptr, nullptr, 0},
    {4, "", "ActionNFeImprimirDANFe", nullptr, nullptr, 0},
    {4, "", "ActionNFeCancelar", nullptr, nullptr, 0},
    {4, "", "ActionNFeCartaDeCorrecao", nullptr, nullptr, 0},
    {4, "ToolButtonMDFe1", nullptr, "Emitir MDF-e modelo 58", "PopupMenuMDFe", 40},
    {5, "ToolButton36", nullptr, "Contas", "PopupMenuRELATORIOSCONTAS", 15},
    {5, "ToolButton53", nullptr, "Estoque", "PopupMenuRELATORIOSESTOQUE", 16},
    {5, "ToolButtonRelatNotas", nullptr, "Notas Fiscais", "PopupMenuRELATORIOSNOTAS", 9},
    {5, "", "ActionUtilSPED1", nullptr, nullptr, 0},
    {5, "", "ActionUtilSPED2", nullptr, nullptr, 0},
    {6, "ToolButtonNFeStatusServico", nullptr, "Status do Serviço", "PopupMenuStatusServicoNFE", 31},
    {6, "", "ActionUtilImportarXML", nullptr, nullptr, 0},
    {6, "", "ActionUtilBackup", nullptr, nullptr, 0},
    {6, "", "ActionUtilEnviarEmailXML", nullptr, nullptr, 0},
    {6, "", "ActionUtilScriptSQL", nullptr, nullptr, 0},
    {7, "", "ActionConfigCD", nullptr, nullptr, 0},
    {7, "", "ActionConfigWS", nullptr, nullptr, 0},
    {7, "", "ActionConfigPastasXML", nullptr, nullptr, 0},
    {7, "", "ActionConfigSMTP", nullptr, nullptr, 0},
    {7, "", "ActionConfigEmailDANFe", nullptr, nullptr, 0},
    {7, "", "ActionConfigDA", nullptr, nullptr, 0},
    {7, "", "ActionConfigDANFe", nullptr, nullptr, 0},
    {7, "", "ActionConfigDANFCe", nullptr, nullptr, 0},
    {8, "", "ActionUtilBackup", nullptr, nullptr, 0},
    {8, "", "ActionSOBRE", nullptr, nullptr, 0},
    {8, "", "ActionSAIR", nullptr, nullptr, 0},
};

// Items of the pop-up menus with fixed items; "-" is a separator.
struct PopupItemDef {
    // The menu is created when its name first appears, so a misspelt name produces a new menu
    // instead of an error.
    const char* Menu;
    // A name that the definition doesn't know adds no item and raises no error.
    const char* Action;
    // Affects this entry alone; the action stays usable in the other places that show it.
    bool Hidden = false;
};

// The lines of a menu appear in the order given here. The series menus are absent because their
// items come from the database.
constexpr PopupItemDef kPopupItems[] = {
    {"PopupMenuTABELAS", "ActionTabCidades"},
    {"PopupMenuTABELAS", "ActionTabBanco"},
    {"PopupMenuTABELAS", "-"},
    {"PopupMenuTABELAS", "ActionTabAliquotas"},
    {"PopupMenuTABELAS", "ActionTabAliquotaUFDest"},
    {"PopupMenuTABELAS", "-"},
    {"PopupMenuTABELAS", "ActionTabEstoqueMarca", true},
    {"PopupMenuTABELAS", "ActionTabEstoqueGrupo"},
    {"PopupMenuTABELAS", "ActionTabEstoqueLocal"},
    {"PopupMenuTABELAS", "ActionTabUnidade"},
    {"PopupMenuTABELAS", "-"},
    {"PopupMenuTABELAS", "ActionTabICMSSNAliqCredito"},
    {"PopupMenuTABELAS", "ActionTabCFOP"},
    {"PopupMenuTABELAS", "ActionTabFormaPagamento"},
    {"PopupMenuTABELAS", "ActionTabNCMMonofasico"},
    {"PopupMenuTABELAS", "ActionTabSerie"},
    {"PopupMenuTABELAS", "ActionTabPrazo"},
    {"PopupMenuTABELAS", "ActionTabObsNota"},
    {"PopupMenuRELATORIOSCONTAS", "ActionRelatContas1"},
    {"PopupMenuRELATORIOSESTOQUE", "ActionRelatEstoque1"},
    {"PopupMenuRELATORIOSNOTAS", "ActionRelatNotas1"},
    {"PopupMenuRELATORIOSNOTAS", "ActionRelatNotas2"},
    {"PopupMenuStatusServicoNFE", "ActionUtilStatusServicoNFe"},
    {"PopupMenuStatusServicoNFE", "ActionUtilStatusServicoNFCe"},
    {"PopupMenuMDFe", "ActionMDFeVeiculos"},
    {"PopupMenuMDFe", "ActionMDFePercursoInterest"},
    {"PopupMenuMDFe", "-"},
    {"PopupMenuMDFe", "ActionMDFeEmitir"},
    {"PopupMenuMDFe", "ActionMDFeEncerrar"},
    {"PopupMenuMDFe", "ActionMDFeImprimir"},
    {"PopupMenuMDFe", "-"},
    {"PopupMenuMDFe", "ActionMDFeIncluirCondutor"},
    {"PopupMenuMDFe", "ActionMDFeCancelar"},
};

// The main-menu structure, kept though never shown. An item names an action,
// or is one of the items with a handler of its own (Caption set; those
// without a Run stay disabled).
struct MainMenuItemDef {
    const char* Submenu;
    // Null marks an item without an action. With a Caption as well, the item shows that text but
    // still runs the action.
    const char* Action;
    const char* Caption = nullptr;
    // Looked at only for items without an action.
    bool Hidden = false;
    // An item of its own, without an action, that runs this.
    void (*Run)(ui::Form&) = nullptr;
};

// Submenus appear in the order of their first mention and are found again by caption, so a single
// different letter in one line would open a second submenu.
constexpr MainMenuItemDef kMainMenu[] = {
    {"Tabelas", "ActionTabCidades"},
    {"Tabelas", "ActionTabBanco"},
    {"Tabelas", "-"},
    {"Tabelas", "ActionTabAliquotas"},
    {"Tabelas", "ActionTabAliquotaUFDest"},
    {"Tabelas", "-"},
    {"Tabelas", "ActionTabEstoqueMarca"},
    {"Tabelas", "ActionTabEstoqueGrupo"},
    {"Tabelas", "ActionTabEstoqueLocal"},
    {"Tabelas", "ActionTabUnidade"},
    {"Tabelas", nullptr, "Estoque - Tipos de Movimentos", true},
    {"Tabelas", "-"},
    {"Tabelas", "ActionTabICMSSNAliqCredito"},
    {"Tabelas", "ActionTabNCMMonofasico"},
    {"Tabelas", "ActionTabFormaPagamento"},
    {"Tabelas", "ActionTabCFOP"},
    {"Tabelas", "ActionTabSerie"},
    {"Tabelas", "ActionTabPrazo"},
    {"Tabelas", "ActionTabObsNota"},
    {"Cadastro Geral", "ActionPESSOA"},
    {"Cadastro Geral", "ActionCONTAS"},
    {"Cadastro Geral", "ActionBoleto"},
    {"Cadastro Geral", "ActionCaixa"},
    {"Compras", "ActionAbrirXML"},
    {"Compras", "ActionNotasDestinadasParaMeuDoc"},
    {"Estoque", "ActionEstoqueItem"},
    {"Estoque", "ActionEstoqueMovimento"},
    {"Estoque", "ActionEstoqueEtiqueta"},
    {"Estoque", "ActionEstoqueArqBalanca"},
    {"Operacional", "ActionPEDIDO"},
    {"Operacional", "ActionOrdemServico"},
    {"Faturamento", "ActionNFeEmitir"},
    {"Faturamento", "ActionNFCeEmitir"},
    {"Faturamento", "ActionNFeCancelar"},
    {"Faturamento", "ActionNFeCartaDeCorrecao"},
    {"Faturamento", "ActionNFeImprimirDANFe"},
    {"Faturamento", "ActionUtilDANFEXML"},
    {"Faturamento", "-"},
    {"Faturamento", "ActionMDFeVeiculos"},
    {"Faturamento", "ActionMDFePercursoInterest"},
    {"Faturamento", "ActionMDFeEmitir"},
    {"Faturamento", "ActionMDFeEncerrar"},
    {"Faturamento", "ActionMDFeCancelar"},
    {"Faturamento", "ActionMDFeImprimir"},
    {"Faturamento", "ActionMDFeIncluirCondutor"},
    {"Faturamento", "-"},
    {"Faturamento", "ActionUtilStatusServicoNFe", "Status do Serviço > NF-e"},
    {"Faturamento", "ActionUtilStatusServicoNFCe", "Status do Serviço > NFC-e"},
    {"Faturamento", "ActionUtilImportarXML"},
    {"Faturamento", "ActionUtilEnviarEmailXML"},
    {"Relatórios", "ActionRelatContas1"},
    {"Relatórios", "ActionRelatEstoque1"},
    {"Relatórios", "ActionRelatNotas1"},
    {"Relatórios", "ActionRelatNotas2"},
    {"Relatórios", "ActionUtilSPED1"},
    {"Relatórios", "ActionUtilSPED2"},
    {"Configurações", "ActionConfigCD"},
    {"Configurações", "ActionConfigWS"},
    {"Configurações", "ActionConfigPastasXML"},
    {"Configurações", "ActionConfigSMTP"},
    {"Configurações", "ActionConfigEmailDANFe"},
    {"Configurações", "ActionConfigDA"},
    {"Configurações", "ActionConfigDANFe"},
    {"Configurações", "ActionConfigDANFCe"},
    {"Configurações", "-"},
    {"Configurações", "ActionUtilScriptSQL"},
    {"Configurações", "ActionUtilBackup"},
    {"Configurações", "ActionUtilBackupRestaura"},
    {"Encerrar", nullptr, "Sobre o Sistema"},
    {"Encerrar", "ActionSAIR"},
};

// The series menus of invoices (models 55 and 65) and of manifests (58).
constexpr const char* kNFeSeriesMenus[] = {"PopupMenuNFE", "PopupMenuPDV", "PopupMenuNFECancelar",
                                           "PopupMenuNFECartaCorrecao", "PopupMenuNFEImprimirDANFe"};
// All of these get the same rows, so BuildManifestSeriesMenus can loop over them, whereas the
// invoice menus are filled according to the model.
constexpr const char* kMDFeSeriesMenus[] = {"PopupMenuMDFeEmitir", "PopupMenuMDFeCancelar", "PopupMenuMDFeEncerrar",
                                            "PopupMenuMDFeImprimir", "PopupMenuMDFeIncluirCondutor"};

// Used alone where a menu serves both invoice models, and after a prefix elsewhere: "Modelo 65 -
// Nenhuma Série encontrada".
constexpr const char* kNoSeries = "Nenhuma Série encontrada";

// True only for Yes; whatever else the dialog returns counts as a refusal.
bool Ask(const std::string& title, const std::string& text, ui::MsgKind kind) {
    return ui::Dialogs().Show({title, text, kind, {ui::MsgButton::Yes, ui::MsgButton::No}, ui::MsgButton::No}) ==
           ui::MsgButton::Yes;
}

// Packs the date so that comparing the numbers compares the dates: 5 March 2024 becomes 20240000 +
// 300 + 5 = 20240305, the form in which IbptValidUntil is compared.
int YearMonthDay(const qk::DateTime& d) { return d.Year() * 10000 + d.Month() * 100 + d.Day(); }

// The company's active series of the models the filter names, on the data
// module's import query; null while the series table does not exist.
db::Query* OpenSeries(const char* modelFilter) {
    // The query below would fail on a database without the table; null lets the callers treat that
    // like an empty result.
    if (!shell::StartOfDay(*DM).TableExists("SERIE")) return nullptr;
    // The query is shared, so whatever it held before is lost. The caller gets it open, walks
    // through it and closes it, and must not start anything in between that uses QRYIMPORTA too.
    auto& q = DM->QRYIMPORTA;
    q.Close();
    q.SQL.Clear();
    // The filter has to start with WHERE, since the lines after it continue with AND.
    for (auto* line : {"SELECT ID,NUMERO_CAIXA,MODELO,SERIE ", "FROM SERIE ", modelFilter, "AND ATIVO = 'S' ",
                       "AND ID_USUARIO = :IDUSUARIO ", "ORDER BY MODELO,NUMERO_CAIXA"})
        q.SQL.Add(line);
    // Needs a current row in QRYUSUARIO; StartOfDay returns before it builds the menus when there
    // is none.
    q.ParamByName("IDUSUARIO").SetAsInteger(DM->QRYUSUARIO.FieldByName("ID").AsInteger());
    q.Open();
    return &q;
}

// Opens the file again at each call, so a notice shown after the settings were edited has the new
// values.
std::string DefaultEnvironmentText() {
    const qk::IniFile file(DM->BasePath + "ConfigWS.ini");
    const Settings ini(file, "ConfigWS", app::kWebServiceFile);
    std::string uf = ini.Text("cbUF");
    // 0 is production and any other number is shown as the test environment.
    bool production = ini.Integer("rgTipoAmb") == 0;
    return "UF Destino: " + uf + "\r\nAmbiente Autorizador: " +
           (production ? "1 - PRODUÇÃO" : "2 - TESTES / HOMOLOGAÇÃO");
}

}  // namespace

// Frame becomes a child of the window and belongs to no layout, so it floats above the contents
// and Qt deletes it with its parent. It starts hidden and empty; ShowAtPos fills it.
TPopupNotifier::TPopupNotifier(QWidget* parent, const char* name) {
    Frame = new QFrame(parent);
    Frame->setObjectName(name);
    Frame->setFrameShape(QFrame::Box);
    // A child widget otherwise lets its parent's background through, and the colour set below
    // would not be seen.
    Frame->setAutoFillBackground(true);
    QPalette p = Frame->palette();
    p.setColor(QPalette::Window, QColor(255, 255, 225));
    Frame->setPalette(p);
    icon_ = new QLabel(Frame);
    title_ = new QLabel(Frame);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    text_ = new QLabel(Frame);
    auto* right = new QVBoxLayout;
    right->addWidget(title_);
    right->addWidget(text_, 1);
    auto* row = new QHBoxLayout(Frame);
    row->addWidget(icon_, 0, Qt::AlignTop);
    row->addLayout(right, 1);
    Frame->setFixedSize(420, 110);
    Frame->hide();
}

// Reads Icon, Title and Text at this moment, so they have to be set before the call, and a later
// change shows only at the next call. The position is relative to the parent window, not to the
// screen.
void TPopupNotifier::ShowAtPos(int x, int y) {
    ui::WindowImages().AssignTo(icon_, Icon);
    title_->setText(Q(Title));
    text_->setText(Q(Replace(Text, "\r\n", "\n")));
    // the text may have grown since the last show (one paragraph per open remittance)
    Frame->adjustSize();
    Frame->move(x, y);
    Frame->show();
    // The notifiers are constructed before the window's other children, which therefore lie above
    // them; without this the frame would be covered.
    Frame->raise();
}

void TPopupNotifier::Hide() { Frame->hide(); }
// Tells whether the frame itself was hidden, so the answer stays true while the main window is not
// on the screen.
bool TPopupNotifier::Visible() const { return !Frame->isHidden(); }

// CreateActions comes first because the menus and pages find the actions by name, and
// CreatePopupMenus comes before CreatePages, which fetches the drop-down menus. The function
// members set here, such as OnLogin or Today, are read only when they are needed, so one assigned
// before the first show replaces the default.
TFormMenu::TFormMenu(MenuDefinition definition)
    : PopupNotifier1(this, "PopupNotifier1"), PopupNotifier2(this, "PopupNotifier2"), definition_(definition) {
    FormMenu = this;
    setObjectName("FormMenu");
    setCaption("Automação e Gestão Comercial QK52");
    setWindowFlags(Qt::Window);
    setSizeGripEnabled(true);
    EnterAsTab = false;
    resize(1100, 700);
    // Without an import function the window takes no drops at all.
    setAcceptDrops(definition_.DropFiles != nullptr);

    // True only for Ok; StartOfDay takes anything else as a refusal and ends the program.
    OnRunWizard = [this] {
        app::TFormAssistUsuario wizard(this);
        return wizard.ShowModal() == ui::ModalResult::Ok;
    };
    OnLogin = [this] {
        app::TFormSenha login(this);
        return login.ShowModal() == ui::ModalResult::Ok;
    };
    // exit, not quit: a window that refuses to close must not keep the program running
    OnTerminate = [] { QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); }); };
    StartIbptDownload = [] { DM->StartIbptDownload(); };
    GetEnvironmentText = &DefaultEnvironmentText;
    Today = &qk::DateTime::Today;

    CreateActions();
    CreatePopupMenus();
    CreatePages();
    CreateTreePanel();
    CreateMainMenu();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    // These are minimum widths, so a longer text widens its panel. StartOfDay writes the version
    // to panel 0 and the company to panel 2.
    const int widths[] = {150, 300, 800};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(StatusBar1);
        StatusPanels[i]->setMinimumWidth(widths[i]);
        StatusBar1->addWidget(StatusPanels[i]);
    }

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    // The narrow strip stands to the left of the tree panel, so its button keeps its place when
    // the tree opens or closes.
    body->addWidget(PanelMENU2);
    body->addWidget(PanelMENU1);
    auto* background = new QWidget(this);
    background->setObjectName("PanelFUNDO");
    // The panels have fixed widths and this widget alone stretches, so it takes over the room when
    // the tree is hidden.
    body->addWidget(background, 1);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(PageControlMENU);
    main->addLayout(body, 1);
    main->addWidget(StatusBar1);
}

TFormMenu::~TFormMenu() {
    // The test keeps an older window from clearing the pointer of a newer one.
    if (FormMenu == this) FormMenu = nullptr;
}

// Returns the first definition with that name, or null. The pointer leads into definition_ and
// holds only while its list is left unchanged.
const MenuAction* TFormMenu::Definition(const std::string& name) const {
    for (auto& a : definition_.Actions)
        if (name == a.Name) return &a;
    return nullptr;
}

const SeriesMenuDef* TFormMenu::SeriesDefinition(const std::string& menu) const {
    for (auto& s : definition_.SeriesMenus)
        if (menu == s.Name) return &s;
    return nullptr;
}

// Null for a name that was not among the definitions. The callers pass over such names, so the
// tables above may mention actions that a given definition lacks.
QAction* TFormMenu::FindAction(const std::string& name) const {
    for (auto* a : actions_)
        if (S(a->objectName()) == name) return a;
    return nullptr;
}

// Looks the name up with find, because operator[] would leave a null entry behind for an unknown
// name.
QMenu* TFormMenu::PopupMenu(const std::string& name) const {
    auto it = popups_.find(name);
    return it == popups_.end() ? nullptr : it->second;
}

// Makes one QAction per definition, owned by the window, and keeps them in definition order, which
// later decides the order of the action tree.
void TFormMenu::CreateActions() {
    for (auto& def : definition_.Actions) {
        auto* a = new QAction(Q(def.Caption), this);
        a->setObjectName(def.Name);
        // BuildActionTree reads this back to find the node the action goes under.
        a->setProperty("Category", Q(def.Category));
        a->setIcon(ui::ButtonGlyphs().Icon(ImageOf(def)));
        // An empty string means no shortcut. The pointer itself must not be null, since it is
        // dereferenced here.
        if (*def.ShortCut) a->setShortcut(QKeySequence(Q(def.ShortCut)));
        bool enabled = def.Run != nullptr;
        // For an action with a series menu the menu's Run decides, whatever def.Run says; an
        // unknown menu or one without Run leaves the action disabled.
        if (def.SeriesMenu) {
            const SeriesMenuDef* s = SeriesDefinition(def.SeriesMenu);
            enabled = s && s->Run;
        }
        a->setEnabled(enabled);
        // The handler holds its own copy of the name and looks the definition up again when it
        // runs.
        std::string name = def.Name;
        connect(a, &QAction::triggered, this, [this, name] { ExecuteAction(name); });
        actions_.push_back(a);
    }
}

// Checks the enabled state itself because the tree and the placeholders come here by name, without
// a QAction to block them. An exception in Run leaves the function before the After step, so no
// follow-up happens for work that failed.
void TFormMenu::ExecuteAction(const std::string& name) {
    ui::Guarded([&] {
        const MenuAction* def = Definition(name);
        QAction* action = FindAction(name);
        if (!def || !action || !action->isEnabled()) return;
        // Only opens the menu; the work starts from the chosen series item. The After step is
        // therefore not applied to these actions.
        if (def->SeriesMenu) {
            RunSeriesAction(*def);
            return;
        }
        def->Run(*this);
        switch (def->After) {
            case AfterAction::None: break;
            case AfterAction::RemittanceNotice: ShowOpenRemittanceNotice(); break;
            case AfterAction::SeriesMenus:
                // Both sets come from the same table, so an edited series can belong to either.
                BuildSeriesMenus();
                BuildManifestSeriesMenus();
                break;
            case AfterAction::EnvironmentNotice: ShowEnvironmentNotice(); break;
        }
    });
}

namespace {

// Keeps only links to local files: a drop of one file and one web address gives one entry. Missing
// data or data without links gives an empty list.
std::vector<std::string> LocalFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
    return files;
}

}  // namespace

// Qt delivers a drop only if the drag was accepted here, so a drag without a local file is turned
// away before the button is released.
void TFormMenu::dragEnterEvent(QDragEnterEvent* e) {
    if (definition_.DropFiles && !LocalFiles(e->mimeData()).empty()) e->acceptProposedAction();
}

void TFormMenu::dropEvent(QDropEvent* e) {
    // Copied out now, because the event and its data no longer exist when the timer below fires.
    std::vector<std::string> files = LocalFiles(e->mimeData());
    if (files.empty()) return;
    e->acceptProposedAction();
    // after the drop has ended: the import opens modal windows
    QTimer::singleShot(0, this, [this, files = std::move(files)] { ApplicationProperties1DropFiles(files); });
}

// Tests DropFiles itself, as dropEvent looks only at the list of files.
void TFormMenu::ApplicationProperties1DropFiles(const std::vector<std::string>& files) {
    if (!definition_.DropFiles || files.empty()) return;
    ui::Guarded([&] { definition_.DropFiles(*this, files); });
}

// With exactly one item the menu is not shown: that item runs at once.
void TFormMenu::PopUp(QMenu* menu) {
    // Separators and hidden items are left out of the count, but disabled ones are included. A
    // company with a single series thus goes straight to its form, while two series open the menu.
    std::vector<QAction*> items;
    for (auto* a : menu->actions())
        if (!a->isSeparator() && a->isVisible()) items.push_back(a);
    if (items.size() == 1) {
        items[0]->trigger();
        return;
    }
    menu->popup(QCursor::pos());
}

// A menu name without a menu does nothing.
void TFormMenu::RunSeriesAction(const MenuAction& a) {
    if (QMenu* menu = PopupMenu(a.SeriesMenu)) PopUp(menu);
}

// Needs the actions to exist. It also makes the series menus, still empty, because the Build
// functions expect to find them; those clear and refill the menus but never replace them.
void TFormMenu::CreatePopupMenus() {
    // Returns the menu if it exists already, so the lines of one menu need not stand together in
    // the table.
    auto menu = [this](const std::string& name) {
        if (QMenu* m = PopupMenu(name)) return m;
        auto* m = new QMenu(this);
        m->setObjectName(Q(name));
        popups_[name] = m;
        return m;
    };
    for (auto& item : kPopupItems) {
        QMenu* m = menu(item.Menu);
        if (std::string(item.Action) == "-") {
            m->addSeparator();
            continue;
        }
        if (QAction* a = FindAction(item.Action)) {
            // The action itself is added, not a copy, so the entry follows it when it is enabled
            // or disabled later.
            m->addAction(a);
            if (item.Hidden) {
                // the action stays visible elsewhere: the menu gets a hidden stand-in
                m->removeAction(a);
                auto* standIn = m->addAction(a->text());
                standIn->setObjectName(a->objectName() + "_Item");
                standIn->setVisible(false);
            }
        }
    }
    for (auto* name : kNFeSeriesMenus) menu(name);
    for (auto* name : kMDFeSeriesMenus) menu(name);
}

// Makes one tool bar per entry of kPages and picks its buttons from kToolButtons by page number.
// Buttons either trigger an existing action or open a menu.
void TFormMenu::CreatePages() {
    PageControlMENU = new QTabWidget(this);
    PageControlMENU->setObjectName("PageControlMENU");
    PageControlMENU->setFixedHeight(150);
    for (int page = 0; page < int(std::size(kPages)); ++page) {
        auto* bar = new QToolBar(PageControlMENU);
        // The numbering starts at 2: page 0 is ToolBar2 and page 8 is ToolBar10.
        bar->setObjectName(Q("ToolBar" + std::to_string(page + 2)));
        bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        bar->setIconSize(QSize(48, 48));
        // a light gradient down the bar, blue falling from 255 to 191
        bar->setStyleSheet("QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                           "stop:0 rgb(220,220,255), stop:1 rgb(220,220,191)); border: none; }");
        ToolBars.push_back(bar);
        PageControlMENU->addTab(bar, Q(kPages[page]));
        bool first = true;
        for (auto& b : kToolButtons) {
            if (b.Page != page) continue;
            QAction* divider = nullptr;
            // The first button of a page gets no divider. The pointer is kept because the MDF-e
            // button is hidden together with its divider.
            if (!first) divider = bar->addSeparator();
            first = false;
            auto* button = new QToolButton(bar);
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setMinimumHeight(96);
            button->setMinimumWidth(96);
            button->setAutoRaise(true);
            if (b.Action) {
                QAction* a = FindAction(b.Action);
                const MenuAction* def = Definition(b.Action);
                if (!a || !def) continue;
                // Skips the six letters of "Action" and appends the page, so ActionPEDIDO on page
                // 3 gives ToolButtonPEDIDO_3. The page keeps the names apart where an action has
                // buttons on two pages. Action names in the table must begin with that word.
                button->setObjectName(Q(std::string("ToolButton") + (b.Action + 6) + "_" + std::to_string(page)));
                button->setText(a->text());
                button->setIcon(ui::WindowImages().Icon(ImageOf(*def)));
                button->setEnabled(a->isEnabled());
                // The action's state changes later, for example when BuildSeriesMenus disables
                // ActionNFCeEmitir, and the button has to follow. With the button as context the
                // connection ends with it.
                connect(a, &QAction::changed, button, [button, a] { button->setEnabled(a->isEnabled()); });
                connect(button, &QToolButton::clicked, a, &QAction::trigger);
            } else {
                button->setObjectName(b.Name);
                button->setText(Q(b.Caption));
                button->setIcon(ui::WindowImages().Icon(b.Image));
                // Fetched once and kept by the handler, which works because menus are refilled in
                // place and not replaced.
                QMenu* menu = PopupMenu(b.DropDown);
                // Only this button goes through PopUp, which runs a sole entry directly. The
                // others always open their menu, so "Contas" shows one even with its single
                // report.
                bool mdfe = std::string(b.Name) == "ToolButtonMDFe1";
                connect(button, &QToolButton::clicked, this, [this, menu, mdfe] {
                    ui::Guarded([&] {
                        if (mdfe)
                            PopUp(menu);
                        else
                            menu->popup(QCursor::pos());
                    });
                });
                // Kept for StartOfDay, which shows or hides the pair according to the company's
                // record.
                if (mdfe) {
                    ToolButtonMDFe1 = button;
                    ToolButtonMDFe2 = divider;
                }
            }
            bar->addWidget(button);
        }
    }
}

// Builds the strip with the toggle button and the search panel beside it. The panel starts hidden,
// and its tree stays empty until StartOfDay fills it after the login.
void TFormMenu::CreateTreePanel() {
    PanelMENU2 = new QWidget(this);
    PanelMENU2->setObjectName("PanelMENU2");
    PanelMENU2->setFixedWidth(50);
    BTNABREFECHAMENU = new QToolButton(PanelMENU2);
    BTNABREFECHAMENU->setObjectName("BTNABREFECHAMENU");
    BTNABREFECHAMENU->setFixedSize(40, 40);
    auto* left = new QVBoxLayout(PanelMENU2);
    left->addWidget(BTNABREFECHAMENU);
    left->addStretch(1);

    PanelMENU1 = new QWidget(this);
    PanelMENU1->setObjectName("PanelMENU1");
    PanelMENU1->setFixedWidth(kTreePanelWidth);
    auto* label = new QLabel("Encontrar Menu", PanelMENU1);
    EditPESQMENU = new QLineEdit(PanelMENU1);
    EditPESQMENU->setObjectName("EditPESQMENU");
    BTNENCONTRAMENUACIMA = new QToolButton(PanelMENU1);
    BTNENCONTRAMENUACIMA->setObjectName("BTNENCONTRAMENUACIMA");
    BTNENCONTRAMENUABAIXO = new QToolButton(PanelMENU1);
    BTNENCONTRAMENUABAIXO->setObjectName("BTNENCONTRAMENUABAIXO");
    TreeViewMenu = new QTreeWidget(PanelMENU1);
    TreeViewMenu->setObjectName("TreeViewMenu");
    TreeViewMenu->setHeaderHidden(true);
    TreeViewMenu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* search = new QHBoxLayout;
    search->addWidget(EditPESQMENU, 1);
    search->addWidget(BTNENCONTRAMENUACIMA);
    search->addWidget(BTNENCONTRAMENUABAIXO);
    auto* panel = new QVBoxLayout(PanelMENU1);
    panel->addWidget(label);
    panel->addLayout(search);
    panel->addWidget(TreeViewMenu, 1);

    ui::ButtonGlyphs().AssignTo(BTNENCONTRAMENUACIMA, 13);
    ui::ButtonGlyphs().AssignTo(BTNENCONTRAMENUABAIXO, 14);
    PanelMENU1->hide();
    // Picture 7 goes with the closed panel and 12 with the open one; HideActionTree and
    // ShowActionTree exchange them.
    ui::ButtonGlyphs().AssignTo(BTNABREFECHAMENU, 7);

    connect(BTNABREFECHAMENU, &QToolButton::clicked, this, [this] { ui::Guarded([this] { BTNABREFECHAMENUClick(); }); });
    connect(BTNENCONTRAMENUACIMA, &QToolButton::clicked, this,
            [this] { ui::Guarded([this] { BTNENCONTRAMENUACIMAClick(); }); });
    connect(BTNENCONTRAMENUABAIXO, &QToolButton::clicked, this,
            [this] { ui::Guarded([this] { BTNENCONTRAMENUABAIXOClick(); }); });
    connect(EditPESQMENU, &QLineEdit::textChanged, this, [this] { ui::Guarded([this] { EditPESQMENUChange(); }); });
    // Only a click runs an entry. The search merely selects one, so typing never starts an action.
    connect(TreeViewMenu, &QTreeWidget::itemClicked, this, [this] { ui::Guarded([this] { TreeViewMenuClick(); }); });
}

// Chooses by what a line fills in: a separator, the shared action, an item with its own text that
// runs an action, or an item without an action.
void TFormMenu::CreateMainMenu() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName("MainMenu1");
    MainMenu1->hide();
    std::map<std::string, QMenu*> submenus;
    for (auto& item : kMainMenu) {
        // A reference into the map: it is null at the first mention of a submenu, and the
        // assignment below stores the new menu for the lines that follow.
        QMenu*& sub = submenus[item.Submenu];
        if (!sub) sub = MainMenu1->addMenu(Q(item.Submenu));
        if (item.Action && std::string(item.Action) == "-") {
            sub->addSeparator();
        } else if (item.Action && !item.Caption) {
            if (QAction* a = FindAction(item.Action)) sub->addAction(a);
        } else if (item.Action) {
            // an item of its own that runs the action
            QAction* a = FindAction(item.Action);
            auto* own = sub->addAction(Q(item.Caption));
            // Copied once, so unlike entries that show the action itself, this one does not follow
            // later changes of its state.
            own->setEnabled(a && a->isEnabled());
            std::string name = item.Action;
            connect(own, &QAction::triggered, this, [this, name] { ExecuteAction(name); });
        } else {
            // items of their own: the SQL-script runner; the movement types
            // and "Sobre o Sistema" have no Run and stay disabled
            auto* own = sub->addAction(Q(item.Caption));
            own->setEnabled(item.Run != nullptr);
            own->setVisible(!item.Hidden);
            if (auto run = item.Run)
                connect(own, &QAction::triggered, this, [this, run] { ui::Guarded([&] { run(*this); }); });
        }
    }
}

// Takes in only the actions enabled at this moment. StartOfDay calls it before the series menus
// are built, so an action disabled by those keeps its node, and ExecuteAction then refuses the
// click.
void TFormMenu::BuildActionTree() {
    TreeViewMenu->setUpdatesEnabled(false);
    TreeViewMenu->clear();
    for (auto* a : actions_) {
        if (!a->isEnabled()) continue;
        std::string category = S(a->property("Category").toString());
        QTreeWidgetItem* parent = nullptr;
        for (auto* node : AllNodes())
            if (S(node->text(0)) == category) {
                parent = node;
                break;
            }
        // A category gets its node with its first enabled action, so no empty categories appear
        // and their order follows the definitions.
        if (!parent) {
            parent = new QTreeWidgetItem(TreeViewMenu);
            parent->setText(0, Q(category));
        }
        auto* child = new QTreeWidgetItem(parent);
        child->setText(0, a->text());
        child->setIcon(0, a->icon());
        // Category nodes get no such value, which is how TreeViewMenuClick tells them from
        // actions.
        child->setData(0, Qt::UserRole, a->objectName());
    }
    TreeViewMenu->setUpdatesEnabled(true);
    TreeViewMenu->expandAll();
}

// Returns each node followed by its children, which is the order from top to bottom in the
// expanded tree. The upward and downward search depends on it.
std::vector<QTreeWidgetItem*> TFormMenu::AllNodes() const {
    std::vector<QTreeWidgetItem*> nodes;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* n) {
        nodes.push_back(n);
        for (int i = 0; i < n->childCount(); ++i) walk(n->child(i));
    };
    for (int i = 0; i < TreeViewMenu->topLevelItemCount(); ++i) walk(TreeViewMenu->topLevelItem(i));
    return nodes;
}

// Null clears the selection and scrolls nowhere.
void TFormMenu::SelectNode(QTreeWidgetItem* node) {
    TreeViewMenu->setCurrentItem(node);
    if (node) TreeViewMenu->scrollToItem(node);
}

void TFormMenu::HideActionTree() {
    PanelMENU1->hide();
    ui::ButtonGlyphs().AssignTo(BTNABREFECHAMENU, 7);
}

// Adds indentation, icon, a gap of 8 and the text. An entry at depth 2 with an indentation of 20,
// an icon of 16 and a text of 150 takes 2 * 20 + 16 + 8 + 150 = 214. An empty tree gives 0.
int TFormMenu::LongestTreeEntry() const {
    const QFontMetrics metrics = TreeViewMenu->fontMetrics();
    const int icon = TreeViewMenu->style()->pixelMetric(QStyle::PM_SmallIconSize);
    int widest = 0;
    for (auto* node : AllNodes()) {
        // Counts from 1 because top-level entries are indented by one step as well.
        int depth = 1;
        for (auto* p = node->parent(); p; p = p->parent()) ++depth;
        widest = std::max(widest, depth * TreeViewMenu->indentation() + icon + 8 + metrics.horizontalAdvance(node->text(0)));
    }
    return widest;
}

void TFormMenu::ShowActionTree() {
    // As wide as its longest entry, while the window keeps half its width for the pages.
    const int entries = LongestTreeEntry() + 2 * TreeViewMenu->frameWidth() +
                        TreeViewMenu->verticalScrollBar()->sizeHint().width() + 24;
    // In a window 1100 wide the limit is 550: entries needing 200 give 304, 420 give 420 and 700
    // give 550. The inner max keeps the upper bound from falling below the lower one in a window
    // narrower than 608, which std::clamp does not allow.
    PanelMENU1->setFixedWidth(std::clamp(entries, kTreePanelWidth, std::max(kTreePanelWidth, width() / 2)));
    PanelMENU1->show();
    ui::ButtonGlyphs().AssignTo(BTNABREFECHAMENU, 12);
    EditPESQMENU->setFocus();
}

void TFormMenu::BTNABREFECHAMENUClick() {
    if (PanelMENU1->isHidden())
        ShowActionTree();
    else
        HideActionTree();
}

void TFormMenu::TreeViewMenuClick() {
    QTreeWidgetItem* node = TreeViewMenu->currentItem();
    if (!node) return;
    std::string action = S(node->data(0, Qt::UserRole).toString());
    // A category has no stored name, so a click on it only selects it.
    if (!action.empty()) ExecuteAction(action);
}

// Searches from the top at every change of the text, so the first match in tree order is selected,
// with letters compared as typed. Without a match the selection stays where it was.
void TFormMenu::EditPESQMENUChange() {
    std::string text = S(EditPESQMENU->text());
    auto nodes = AllNodes();
    if (text.empty()) {
        if (!nodes.empty()) SelectNode(nodes.front());
        return;
    }
    for (auto* n : nodes)
        if (S(n->text(0)).find(text) != std::string::npos) {
            SelectNode(n);
            return;
        }
}

void TFormMenu::BTNENCONTRAMENUABAIXOClick() { FindNextNode(true); }

void TFormMenu::BTNENCONTRAMENUACIMAClick() { FindNextNode(false); }

// The next node below (or above) the current one whose caption holds the
// search text, without regard to case; an empty text goes to the first node.
void TFormMenu::FindNextNode(bool down) {
    const std::string text = UpperCase(S(EditPESQMENU->text()));
    auto nodes = AllNodes();
    if (text.empty()) {
        if (!nodes.empty()) SelectNode(nodes.front());
        return;
    }
    // Turning the list round lets the loop below serve both directions: from C in A, B, C the
    // upward search sees C, B, A and tries B, then A.
    if (!down) std::reverse(nodes.begin(), nodes.end());
    // Without a current node there is no place to start from, and nothing happens.
    auto at = std::find(nodes.begin(), nodes.end(), TreeViewMenu->currentItem());
    if (at == nodes.end()) return;
    // Starts behind the current node, so repeated clicks move on from match to match, and stops at
    // the end of the list without beginning again.
    for (auto it = at + 1; it != nodes.end(); ++it)
        if (UpperCase(S((*it)->text(0))).find(text) != std::string::npos) {
            SelectNode(*it);
            return;
        }
}

// Setting key to 0 marks it as used, which FormKeyDown tests afterwards. With an empty search text
// the arrows are left alone and pass on to the base form.
void TFormMenu::EditPESQMENUKeyDown(int& key) {
    if (EditPESQMENU->text().isEmpty()) return;
    if (key == Qt::Key_Up) {
        key = 0;
        BTNENCONTRAMENUACIMAClick();
    } else if (key == Qt::Key_Down) {
        key = 0;
        BTNENCONTRAMENUABAIXOClick();
    }
}

// Handles the page keys first, then the search field, and hands on to the base form only what
// neither has used.
void TFormMenu::FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F8) {
        // The codes of the function keys follow one another, so the difference is the page index:
        // F1 gives 0 and F8 gives 7.
        PageControlMENU->setCurrentIndex(key - Qt::Key_F1);
        key = 0;
        return;
    }
    if (key == Qt::Key_Escape) {
        key = 0;
        // The first Escape only goes to the "Encerrar" page; pressed there, it closes the window,
        // which brings up the question in CanClose.
        if (PageControlMENU->currentIndex() == 8)
            Close();
        else
            PageControlMENU->setCurrentIndex(8);
        return;
    }
    if (EditPESQMENU->hasFocus()) EditPESQMENUKeyDown(key);
    if (key) Form::FormKeyDown(key, modifiers);
}

// After Terminate the window closes without a question and without another backup. Otherwise the
// backup runs only once the user has agreed, and before the window goes.
bool TFormMenu::CanClose() {
    if (Terminated) return true;
    if (!ui::Confirm("Deseja mesmo Sair do Sistema ?")) return false;
    if (AutomaticBackup) AutomaticBackup();
    return true;
}

// The way out without a question: it makes the backup and then terminates. A second call does
// nothing, so the backup is not repeated.
void TFormMenu::CloseForShutdown() {
    if (Terminated) return;
    if (AutomaticBackup) AutomaticBackup();
    Terminate();
}

// The flag is set first, so a close request that arrives from here on passes CanClose unasked. The
// default OnTerminate only schedules the exit, so control comes back to the caller, which has to
// return by itself.
void TFormMenu::Terminate() {
    Terminated = true;
    hide();
    if (OnTerminate) OnTerminate();
}

void TFormMenu::FormShow() {
    Form::FormShow();
    // The window can be shown more than once, but the start of day may run only once. The flag is
    // set before the call because the dialogs in there process events, and another show could come
    // in meanwhile.
    if (shownOnce_) return;
    shownOnce_ = true;
    StartOfDay();
}

// Each stage needs the one before: the connection for the company's record, the record for the
// status line and the login, and the login for menus and offers. Stages that end the program
// return right after Terminate, since that call does not stop this method.
void TFormMenu::StartOfDay() {
    if (!DM || !DM->CONEXAO.Connected()) {
        ui::ShowMessage("ATENÇÃO: Não conectado ao Banco de dados!\r\rAplicação será fechada.");
        Terminate();
        return;
    }
    PageControlMENU->setCurrentIndex(0);
    StatusPanels[0]->setText(Q("Versão: " + DM->AppVersion));
    auto& user = DM->QRYUSUARIO;
    // A closed query counts as no company. The wizard is expected to save one, and the query is
    // reopened afterwards because it would not show the new row otherwise.
    if (!user.Active() || user.IsEmpty()) {
        StatusPanels[2]->setText(Q("Usuário não registrado !"));
        if (!OnRunWizard()) {
            Terminate();
            return;
        }
        user.Close();
        user.Open();
    }
    if (user.IsEmpty()) return;
    std::string document = user.FieldByName("DOCUMENTO").AsString();
    if (document.empty()) return;
    StatusPanels[2]->setText(Q("Usuário: " + user.FieldByName("UF_CIDADE").AsString() + " " +
                               Funcoes::FormatDocument(document) + " - " + user.FieldByName("NOME").AsString()));
    // Only S shows the MDF-e button; an empty value hides it.
    bool ownCargo = user.FieldByName("TRANSPORTA_CARGA_PROPRIA").AsString() == "S";
    if (ToolButtonMDFe1) ToolButtonMDFe1->setVisible(ownCargo);
    if (ToolButtonMDFe2) ToolButtonMDFe2->setVisible(ownCargo);

    if (!OnLogin()) {
        Terminate();
        return;
    }
    // The login is modal and processes events, so CloseForShutdown may have run in the meantime.
    // Going on would open dialogs for a program that is already ending.
    if (Terminated) return;

    OfferIbptTable(user.FieldByName("UF_CIDADE").AsString());
    BuildActionTree();
    BuildSeriesMenus();
    BuildManifestSeriesMenus();
    OfferMonthlyXmlMail();
    // before the roll-over, so that the balances it carries hold the notes' exits
    if (FinishDuePostings) FinishDuePostings();
    RollOverStockBalances();
    // The tree panel starts hidden, and a field in a hidden panel is not visible to the window, so
    // the focus goes there only if the panel has been opened.
    if (EditPESQMENU->isVisibleTo(this) && EditPESQMENU->isEnabled()) EditPESQMENU->setFocus();
    setWindowState(windowState() | Qt::WindowMaximized);
    // The notices place themselves by width() and height(), so they come after the change of the
    // window state.
    ShowEnvironmentNotice();
    ShowOpenRemittanceNotice();
}

// Without a service to download from, the table comes from a file the shop
// was given; a refusal is shown and the start goes on.
void TFormMenu::OfferIbptTable(const std::string& uf) {
    // The table still counts on its last day: with 20240331 nothing is asked on 31 March, but on 1
    // April 20240401 is greater and the question appears. A value of 0, no table imported, is
    // below any date and always asks.
    if (DM->IbptValidUntil >= YearMonthDay(Today()) || !StartIbptDownload) return;
    // Trimmed, so an address made of blanks counts as no service.
    const bool service = !qk::Trim(app::Installation::Load(DM->BasePath).IbptAddress).empty();
    const std::string current =
        DM->IbptValidUntil > 0 ? Funcoes::IntDateToText(DM->IbptValidUntil) : "nenhuma tabela importada";
    if (!Ask(" AVISO ",
             "ATENÇÃO:\r\n\r\nTabela IBPT está desatualizada!\r\n(Lei 12.741/12 - De olho no imposto)\r\n\r\nUF: " + uf +
                 "\r\n" + "Data da vigência atual: " + current + "\r\n\r\n" +
                 (service ? "Deseja receber a nova tabela e atualizar agora ?"
                          : "Deseja importar a nova tabela de um arquivo agora ?"),
             ui::MsgKind::Warning))
        return;
    ui::Guarded([&] {
        if (service) {
            StartIbptDownload();
        } else {
            const std::string path = ui::Dialogs().PickFile(
                {"Importar Tabela IBPT - " + uf, DM->BasePath, "Tabela IBPT (*.csv)", false});
            // An empty path means that the choice was cancelled. The return leaves the lambda, so
            // the success message below is not shown.
            if (path.empty()) return;
            DM->ImportIbptCsv(path);
        }
        // Reads the date again after the import, so the message shows the new one. An exception
        // above skips it.
        ui::ShowMessage("Atualização da tabela IBPT concluída !\r\rNova Data de vigência: " +
                        Funcoes::IntDateToText(DM->IbptValidUntil));
    });
}

// The menu must exist already. The handler keeps the id and the menu's definition, so it needs no
// query when clicked; the id is stored on the item as well.
void TFormMenu::AddSeriesItem(const std::string& menu, const std::string& caption, int serieId) {
    QMenu* m = PopupMenu(menu);
    auto* item = m->addAction(Q(caption));
    item->setData(serieId);
    const SeriesMenuDef* def = SeriesDefinition(menu);
    // A menu without a Run function still lists its series, but greyed out.
    item->setEnabled(def && def->Run);
    connect(item, &QAction::triggered, this, [this, def, serieId] {
        ui::Guarded([&] {
            if (def && def->Run) def->Run(*this, serieId);
        });
    });
}

// Fills a menu that has no series and leads to the series table instead. As it is the only entry,
// PopUp runs it at once, so the user arrives there without seeing the menu.
void TFormMenu::AddPlaceholder(const std::string& menu, const std::string& caption) {
    QMenu* m = PopupMenu(menu);
    auto* item = m->addAction(Q(caption));
    item->setData(0);
    connect(item, &QAction::triggered, this, [this] { ExecuteAction("ActionTabSerie"); });
}

void TFormMenu::BuildSeriesMenus() {
    // Removes the items but keeps the menu objects, so pointers held by the buttons stay valid and
    // a rebuild does not double the entries.
    for (auto* name : kNFeSeriesMenus) PopupMenu(name)->clear();
    bool any = false;
    // Without the table the block is skipped and the menus get placeholders, as they do when there
    // are no rows.
    if (db::Query* found = OpenSeries("WHERE MODELO in (55,65)")) {
        auto& q = *found;
        for (q.First(); !q.Eof(); q.Next()) {
            any = true;
            int id = q.FieldByName("ID").AsInteger();
            int model = q.FieldByName("MODELO").AsInteger();
            std::string serie = q.FieldByName("SERIE").AsString();
            // A series goes to the menus of its own model and to the two shared ones below: one of
            // model 55 gives four entries, one of model 65 gives three.
            if (model == 55) {
                AddSeriesItem("PopupMenuNFE", "Modelo 55 - Série: " + serie, id);
                AddSeriesItem("PopupMenuNFECartaCorrecao", "Modelo 55 - Série: " + serie, id);
            } else if (model == 65) {
                AddSeriesItem("PopupMenuPDV",
                              "Caixa Nº: " + q.FieldByName("NUMERO_CAIXA").AsString() + " - Série: " + serie, id);
            }
            std::string caption = "Modelo: " + IntToStr(model) + " Série: " + serie;
            AddSeriesItem("PopupMenuNFECancelar", caption, id);
            AddSeriesItem("PopupMenuNFEImprimirDANFe", caption, id);
        }
        // Releases the shared query, which BuildManifestSeriesMenus opens next with another
        // filter.
        q.Close();
    }
    if (!any) {
        AddPlaceholder("PopupMenuNFE", std::string("Modelo 55 - ") + kNoSeries);
        AddPlaceholder("PopupMenuNFECartaCorrecao", std::string("Modelo 55 - ") + kNoSeries);
        AddPlaceholder("PopupMenuPDV", std::string("Modelo 65 - ") + kNoSeries);
        AddPlaceholder("PopupMenuNFECancelar", kNoSeries);
        AddPlaceholder("PopupMenuNFEImprimirDANFe", kNoSeries);
        return;
    }
    // Reached when series exist but only of model 65; the shared menus then have entries and need
    // no placeholder.
    if (PopupMenu("PopupMenuNFE")->actions().isEmpty())
        AddPlaceholder("PopupMenuNFE", std::string("Modelo 55 - ") + kNoSeries);
    QAction* pdv = FindAction("ActionNFCeEmitir");
    const SeriesMenuDef* pdvDef = SeriesDefinition("PopupMenuPDV");
    if (!PopupMenu("PopupMenuPDV")->actions().isEmpty()) {
        // An earlier build without a series of model 65 may have disabled the action, so it has to
        // be enabled again here. Its tool button follows through the changed signal.
        if (pdv) pdv->setEnabled(pdvDef && pdvDef->Run);
    } else {
        AddPlaceholder("PopupMenuPDV", std::string("Modelo 65 - ") + kNoSeries);
        if (pdv) pdv->setEnabled(false);
    }
}

// Works like BuildSeriesMenus for model 58, but puts each series in every manifest menu and leaves
// the state of the actions alone.
void TFormMenu::BuildManifestSeriesMenus() {
    for (auto* name : kMDFeSeriesMenus) PopupMenu(name)->clear();
    bool any = false;
    if (db::Query* found = OpenSeries("WHERE MODELO = 58")) {
        auto& q = *found;
        for (q.First(); !q.Eof(); q.Next()) {
            any = true;
            std::string caption =
                "Modelo " + q.FieldByName("MODELO").AsString() + " - Série: " + q.FieldByName("SERIE").AsString();
            for (auto* name : kMDFeSeriesMenus) AddSeriesItem(name, caption, q.FieldByName("ID").AsInteger());
        }
        q.Close();
    }
    if (!any)
        for (auto* name : kMDFeSeriesMenus) AddPlaceholder(name, std::string("Modelo 58 - ") + kNoSeries);
}

// Without a function to send the mail, nothing is asked. MonthToMail decides from today's date
// whether a month is due and gives nothing otherwise.
void TFormMenu::OfferMonthlyXmlMail() {
    if (!SendMonthlyXml) return;
    const auto month = shell::StartOfDay(*DM).MonthToMail(Today());
    if (!month) return;
    // Two digits for the question only, so March reads 03; the sending gets the plain numbers.
    const std::string mm = PadLeft(IntToStr(month->month), 2, '0');
    if (Ask("Confirmação",
            "Foi detectada \"virada do mês\".\r\n\r\nMês Anterior: " + mm + " / " + IntToStr(month->year) +
                "\r\n\r\n" +
                "Confirma envio das Notas Fiscais Eletrônicas (arquivos XML) e relatórios do mês por e-mail ? ",
            ui::MsgKind::Confirmation))
        SendMonthlyXml(month->year, month->month);
}

void TFormMenu::RollOverStockBalances() {
    if (!RecalculateItemBalance) return;
    // Read once, so all items roll over to the same date even if midnight passes during the run.
    const qk::DateTime today = Today();
    // every item rolls over whatever became of the one before; those another station holds are told once
    registry::MovedItems items;
    for (int item : shell::StartOfDay(*DM).ItemsToRollOver(today, DM->QRYUSUARIO.FieldByName("ID").AsInteger()))
        items.Add(item, today);
    items.RecalculateBalances(RecalculateItemBalance, false);
}

// Reads the text anew each time, so the call after a settings action replaces what the notice
// showed before.
void TFormMenu::ShowEnvironmentNotice() {
    if (!GetEnvironmentText) return;
    PopupNotifier1.Icon = 31;
    PopupNotifier1.Title = "Configuração NF-e";
    PopupNotifier1.Text = GetEnvironmentText();
    // The frame is 420 wide and 110 high, so it ends 20 from the right edge and 40 above the
    // bottom of the window.
    PopupNotifier1.ShowAtPos(width() - 440, height() - 150);
}

// Called at the start and after actions marked RemittanceNotice, so it has to remove an outdated
// notice as well as show a new one.
void TFormMenu::ShowOpenRemittanceNotice() {
    PopupNotifier2.Icon = 43;
    PopupNotifier2.Title = "Remessa de Boletos";
    const shell::StartOfDay database(*DM);
    if (!database.TableExists("BOLETO_REMESSA")) return;
    const std::string notice = database.OpenRemittanceNotice();
    // Nothing is open any more, so a notice left from an earlier call is taken away.
    if (notice.empty()) {
        PopupNotifier2.Hide();
        return;
    }
    PopupNotifier2.Text = notice;
    // Sits 250 above the environment notice; at a height of 110 this leaves 140 between the two,
    // so both can be read together.
    PopupNotifier2.ShowAtPos(width() - 440, height() - 150 - 250);
}

}  // namespace qk::shell
