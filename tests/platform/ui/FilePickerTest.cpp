/*
 * Opens the real file picker on a temporary folder holding one file with a fixed modification
 * time, and reads the date it lists. PickFile blocks in a modal loop, so a timer started before
 * the call finds the dialog, reads the cell and rejects the picker, which lets the call return.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <fstream>
#include <string>

#include "platform/ui/Dialogs.h"
#include "support/TempDir.h"

namespace qk::ui {
namespace {

// The picker lists a file's date as the program writes dates, whatever the
// machine's language: "16/12/2026 10:20", not "16 Dec 2026".
TEST(FilePicker, ListsTheFilesDatesInBrazilianForm) {
    test::TempDir dir;
    const std::string path = (dir / "NOTA.xml").string();
    std::ofstream(path) << "<NFe/>";
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 16), QTime(10, 20)), QFileDevice::FileModificationTime));
    }
    SetDefaultDialogPort(nullptr);
    std::string shown;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // The dialog may not be up yet; the timer simply tries again 10 ms later.
        if (!picker) return;
        look.stop();
        auto* list = picker->findChild<QTreeView*>("treeView");
        ASSERT_NE(list, nullptr);
        // The folder is read in the background, so the list can still be empty when the dialog
        // appears.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return list->model()->rowCount(list->rootIndex()) > 0;
        }));
        // Column 3 of Qt's file system model is the modification date.
        const QModelIndex first = list->model()->index(0, 3, list->rootIndex());
        shown = first.data().toString().toStdString();
        picker->reject();
    });
    look.start(10);
    const std::string picked = Dialogs().PickFile({"Abrir XML", dir.path().string(), "Arquivos XML (*.xml)", false});
    // back to what the test program answers with
    static ConsoleDialogPort console;
    // The console port is static because it stays the default after this test has returned.
    SetDefaultDialogPort(&console);
    EXPECT_EQ(picked, "");
    EXPECT_EQ(shown, "16/12/2026 10:20");
}

}  // namespace
}  // namespace qk::ui
