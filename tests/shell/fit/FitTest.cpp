#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "app/ShellFixture.h"
#include "invoicing/DM_DFE.h"
#include "platform/report/Output.h"
#include "platform/ui/Dialogs.h"
#include "shell/FormMenu.h"
#include "shell/MenuActions.h"
#include "shell/Wiring.h"
#include "support/VirtualScreen.h"

namespace qk::shell {
namespace {

constexpr QRect kLaptop(0, 0, 1366, 768);

// What the X server shows of `w`: the outermost window around it, the
// frame the window manager put there (Qt's own idea of the frame lags behind
// on a loaded machine, and is at times never learnt).
struct Shown {
    bool viewable = false;
    bool framed = false;
    QRect frame;
};

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

Shown ShownOnScreen(QWidget* w) {
    Shown shown;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !w->windowHandle()) return shown;
    xcb_connection_t* c = x11->connection();
    const auto client = xcb_window_t(w->winId());
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, client), nullptr), &std::free);
    if (!attributes) return shown;
    shown.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    xcb_window_t outer = client;
    for (;;) {
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, outer), nullptr), &std::free);
        if (!tree) return shown;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) break;
        outer = tree->parent;
    }
    shown.framed = outer != client;
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, outer), nullptr), &std::free);
    if (!g) return shown;
    const int border = g->border_width;
    shown.frame = QRect(g->x, g->y, g->width + 2 * border, g->height + 2 * border);
    return shown;
}

// Once the window manager has framed `w`, and the program has fitted the
// window to its frame, what the user sees can be judged.
QRect FrameOf(QWidget* w) {
    EXPECT_TRUE(QTest::qWaitFor(
        [w] {
            const Shown s = ShownOnScreen(w);
            return s.viewable && s.framed;
        },
        20000))
        << "the window manager never framed the window";
    // the program moves a window the manager placed off the screen (and the
    // manager maximises a frameless one): judged once that is done
    (void)QTest::qWaitFor([w] { return kLaptop.contains(ShownOnScreen(w).frame); }, 10000);
    return ShownOnScreen(w).frame;
}

bool InScrollArea(QWidget* child, QWidget* w) {
    for (QWidget* p = child->parentWidget(); p && p != w; p = p->parentWidget())
        if (qobject_cast<QScrollArea*>(p) || qobject_cast<QAbstractItemView*>(p)) return true;
    return false;
}

bool OnHiddenPage(QWidget* child, QWidget* w) {
    for (QWidget* p = child->parentWidget(); p && p != w; p = p->parentWidget())
        if (!p->isVisible()) return true;
    return false;
}

// The window with its frame lies on the screen, and every control meant to
// show lies inside the window: nothing is cut off at its edges. A grid shows
// all its columns.
void ExpectInside(QWidget* w, const std::string& what) {
    ASSERT_NE(w, nullptr) << what;
    const QRect frame = FrameOf(w);
    EXPECT_TRUE(kLaptop.contains(frame)) << what << ": window with its frame at " << frame.x() << "," << frame.y()
                                         << " size " << frame.width() << "x" << frame.height() << ", at least "
                                         << w->minimumSizeHint().width() << "x" << w->minimumSizeHint().height();
    const QRect inside(QPoint(0, 0), w->size());
    for (auto* c : w->findChildren<QWidget*>()) {
        if (!c->isVisible() || c->isWindow() || InScrollArea(c, w) || OnHiddenPage(c, w)) continue;
        const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
        auto* b = qobject_cast<QAbstractButton*>(c);
        EXPECT_TRUE(inside.contains(r)) << what << ": " << c->metaObject()->className() << " \""
                                        << c->objectName().toStdString() << "\""
                                        << (b ? " (" + b->text().toStdString() + ")" : std::string()) << " at "
                                        << r.x() << "," << r.y() << " size " << r.width() << "x" << r.height();
    }
}

// The till's grid shows all its columns: the operator never scrolls it
// sideways. (The registration lists scroll only up and down, as designed.)
void ExpectColumnsShown(QWidget* w, const std::string& what) {
    for (auto* grid : w->findChildren<QTableView*>()) {
        if (!grid->isVisible() || grid->objectName() != "DBGridITENS") continue;
        const QHeaderView* h = grid->horizontalHeader();
        int width = 0;
        for (int i = 0; i < h->count(); ++i)
            if (!h->isSectionHidden(i)) width += h->sectionSize(i);
        EXPECT_LE(width, grid->viewport()->width())
            << what << ": the columns of " << grid->objectName().toStdString() << " do not fit the grid";
    }
}

// The window and each of its pages in turn.
void ExpectWindowFits(QWidget* w, const std::string& what) {
    ExpectInside(w, what);
    ExpectColumnsShown(w, what);
    for (auto* tabs : w->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i) || !tabs->isVisible()) continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            ExpectInside(w, what + " / " + tabs->tabText(i).toStdString());
        }
}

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
    bool Judge(const std::string& name) {
        bool opened = false;
        test::OnNextModal([&](QWidget* w) {
            if (!w) return;
            opened = true;
            ExpectWindowFits(w, name);
        });
        menu.ExecuteAction(name);
        QApplication::processEvents();
        // a series menu of more than one series pops up instead
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        return opened;
    }
};

// Every window the main window opens, those of the series menus included,
// fits a 1366x768 screen with its frame, whatever page is in front.
TEST(WindowsFit, EveryWindowFitsALaptopScreenWithItsFrame) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), kLaptop);
    Program p;
    ExpectInside(&p.menu, "TFormMenu");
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
        if (p.Judge(name))
            ++opened;
        else
            none.push_back(name);
    }
    EXPECT_GT(opened, 45);
    for (const char* series : {"ActionNFeEmitir", "ActionNFCeEmitir", "ActionMDFeEmitir"})
        EXPECT_EQ(std::count(none.begin(), none.end(), series), 0) << series << " opened no window";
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
