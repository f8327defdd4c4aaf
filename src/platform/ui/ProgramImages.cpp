#include "platform/ui/ProgramImages.h"

#include <QIcon>
#include <QStandardPaths>
#include <QStringList>

#include "platform/ui/ProgramIcons.h"

namespace qk::ui {

namespace {

ImageList Build(int size) {
    // The icon theme the program ships with, whatever the desktop's own is,
    // found in the system's data folders even without a desktop session.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& dir :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons", QStandardPaths::LocateDirectory))
        if (!paths.contains(dir)) paths << dir;
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(kIconTheme);
    ImageList list(size, size);
    for (int i = 0; i < kImageCount; ++i) {
        const char* name = ThemeIconName(i);
        list.Add(name ? QIcon::fromTheme(name).pixmap(size, size) : QPixmap());
    }
    return list;
}

}  // namespace

const ImageList& ButtonGlyphs() {
    static const ImageList list = Build(16);
    return list;
}

const ImageList& WindowImages() {
    static const ImageList list = Build(48);
    return list;
}

}  // namespace qk::ui
