#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/ShellFixture.h"
#include "invoicing/DM_DFE.h"
#include "platform/ui/Dialogs.h"
#include "shell/FormMenu.h"
#include "shell/MenuActions.h"
#include "shell/Wiring.h"

namespace qk::shell {
namespace {

constexpr QRect kLaptop(0, 0, 1366, 768);

// Whatever of `w` the user must reach: the window itself and every button
// that is meant to show.
void ExpectInside(QWidget* w, const std::string& what) {
    ASSERT_NE(w, nullptr) << what;
    const QRect frame = w->frameGeometry();
    EXPECT_TRUE(kLaptop.contains(frame)) << what << ": window at " << frame.x() << "," << frame.y() << " size "
                                         << frame.width() << "x" << frame.height();
    for (auto* b : w->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(w) || b->text().isEmpty()) continue;
        // what a scroll box holds is reached by scrolling it
        bool scrolled = false;
        for (QWidget* p = b->parentWidget(); p && p != w; p = p->parentWidget())
            if (qobject_cast<QScrollArea*>(p)) scrolled = true;
        if (scrolled) continue;
        // buttons of pages not in front are checked when their page is
        bool onHiddenPage = false;
        for (QWidget* p = b->parentWidget(); p && p != w; p = p->parentWidget())
            if (!p->isVisible()) onHiddenPage = true;
        if (onHiddenPage) continue;
        const QRect r(b->mapTo(w, QPoint(0, 0)), b->size());
        EXPECT_TRUE(QRect(QPoint(0, 0), w->size()).contains(r))
            << what << ": button \"" << b->text().toStdString() << "\" at " << r.x() << "," << r.y();
    }
}

// Every window the main window opens fits a 1366x768 screen with its buttons
// on it, whatever page is in front.
TEST(WindowsFit, EveryWindowFitsALaptopScreen) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), kLaptop);
    test::Shell shell;
    shell.AddCompanyUser();
    invoicing::TDM_DFE dfe;
    const ProgramWiring wiring(dfe);
    TFormMenu menu(menu::Definition());
    menu.OnRunWizard = [] { return true; };
    menu.OnLogin = [] { return true; };
    menu.StartIbptDownload = nullptr;
    menu.GetEnvironmentText = [] { return std::string("UF Destino: RS"); };
    menu.show();
    QApplication::processEvents();
    ExpectInside(&menu, "TFormMenu");
    // Actions that open no window of their own, or only after a file is picked.
    // The service status talks to the authority and shows its answer in the
    // status window (tested at the stand-in authority).
    const std::set<std::string> noWindow = {"ActionSAIR",        "ActionSOBRE",
                                            "ActionUtilBackup",  "ActionUtilBackupRestaura",
                                            "ActionEstoqueArqBalanca", "ActionUtilDANFEXML",
                                            "ActionUtilStatusServicoNFe", "ActionUtilStatusServicoNFCe"};
    int opened = 0;
    for (const MenuAction& def : menu::Definition().Actions) {
        const std::string name = def.Name;
        if (!def.Run || def.SeriesMenu || noWindow.count(name)) continue;
        SCOPED_TRACE(name);
        test::OnNextModal([&](QWidget* w) {
            if (!w) return;
            ++opened;
            ExpectInside(w, name);
            for (auto* tabs : w->findChildren<QTabWidget*>())
                for (int i = 0; i < tabs->count(); ++i) {
                    if (!tabs->isTabVisible(i)) continue;
                    tabs->setCurrentIndex(i);
                    QApplication::processEvents();
                    ExpectInside(w, name + " / " + tabs->tabText(i).toStdString());
                }
        });
        menu.ExecuteAction(name.c_str());
        QApplication::processEvents();
    }
    EXPECT_GT(opened, 15);
    menu.Terminated = true;
}

}  // namespace
}  // namespace qk::shell

// The screen of a shop's laptop, offscreen.
int main(int argc, char** argv) {
    const auto config = std::filesystem::temp_directory_path() / "qk52-test-screen-1366x768.json";
    std::ofstream(config) << R"({"screens": [{"name": "Laptop", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                             R"( "logicalDpiX": 96, "logicalDpiY": 96, "dpr": 1}]})";
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.string()).c_str());
    QApplication app(argc, argv);
    qk::ui::ConsoleDialogPort console;
    qk::ui::SetDefaultDialogPort(&console);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
