#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <string>

#include "app/ShellFixture.h"
#include "invoicing/DM_DFE.h"
#include "shell/FormMenu.h"
#include "shell/MenuActions.h"
#include "shell/Wiring.h"

namespace qk::shell {
namespace {

// A shop with no series yet: each way to "Emitir NF-e modelo 55" (the tree,
// the menu's action, the toolbar button) opens the series registration in
// front of the main window, under the window manager.
TEST(SeriesPlaceholder, EmittingWithoutASeriesOpensTheSeriesRegistrationInFront) {
    test::Shell shell;
    shell.AddCompanyUser("11222333000181", "S");
    invoicing::TDM_DFE dfe;
    ProgramWiring wiring{dfe};
    TFormMenu menu{menu::Definition()};
    menu.OnRunWizard = [] { return true; };
    menu.OnLogin = [] { return true; };
    menu.StartIbptDownload = nullptr;
    menu.GetEnvironmentText = [] { return std::string("UF Destino: RS"); };
    menu.show();
    menu.setWindowState(menu.windowState() | Qt::WindowMaximized);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    menu.BuildSeriesMenus();
    QAction* emitNote = menu.FindAction("ActionNFeEmitir");
    ASSERT_NE(emitNote, nullptr);
    QToolButton* button = nullptr;
    for (auto* b : menu.findChildren<QToolButton*>())
        if (b->defaultAction() == emitNote || b->text() == emitNote->text()) button = b;

    struct Way {
        const char* what;
        std::function<void()> run;
    } ways[] = {
        {"the menu's action", [&] { menu.ExecuteAction("ActionNFeEmitir"); }},
        {"the action triggered", [&] { emitNote->trigger(); }},
        {"the toolbar button", [&] {
             if (button) button->click();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        std::string opened;
        bool inFront = false;
        auto watch = [&] {
            test::OnNextModal([&](QWidget* w) {
                if (!w) return;
                opened = w->objectName().toStdString();
                inFront = QTest::qWaitForWindowActive(w) && QApplication::activeWindow() == w;
            });
        };
        watch();
        way.run();
        QApplication::processEvents();
        // a menu shown instead of the window: the user would pick its only item
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            ASSERT_EQ(popup->actions().size(), 1);
            watch();
            popup->actions().front()->trigger();
            popup->close();
        }
        EXPECT_EQ(opened, "FormSerie");
        EXPECT_TRUE(inFront) << "the registration is the window the user works in";
    }
    menu.Terminated = true;
}

}  // namespace
}  // namespace qk::shell
