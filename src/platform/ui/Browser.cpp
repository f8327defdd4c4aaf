#include "platform/ui/Browser.h"

#include <QDesktopServices>
#include <QUrl>

namespace qk::ui {

void DesktopBrowser::OpenUrl(const std::string& url) { QDesktopServices::openUrl(QUrl(QString::fromStdString(url))); }

}  // namespace qk::ui
