#include <gtest/gtest.h>

#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "app/ProgramEntry.h"
#include "support/VirtualScreen.h"

namespace qk::shell {

std::vector<std::string>& QtWarnings() {
    static std::vector<std::string> warnings;
    return warnings;
}

}  // namespace qk::shell

namespace {

void Keep(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg) qk::shell::QtWarnings().push_back(text.toStdString());
    fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

// The program's own application object on a screen of a shop's laptop under
// a window manager; its message boxes are the real ones, answered by the walk.
int main(int argc, char** argv) {
    qk::test::VirtualScreen screen(1366, 768);
    qputenv("DISPLAY", screen.Display().c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qInstallMessageHandler(&Keep);
    int status = 0;
    {
        qk::app::TApplication app(argc, argv);
        QApplication::setApplicationName(qk::app::kApplicationTitle);
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    return status;
}
