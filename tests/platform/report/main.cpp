#include <QApplication>
#include <gtest/gtest.h>

#include "platform/ui/Dialogs.h"

// The controls need a GUI application; ctest runs it offscreen. A box that no
// test answers is written out instead of waiting for a click.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qk::ui::ConsoleDialogPort console;
    qk::ui::SetDefaultDialogPort(&console);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
