#include "platform/ui/Browser.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <stdexcept>

namespace qk::ui {

// A desktop without a program for the link refuses it; the user is told
// where the file or page is, so it can be reached another way.
void DesktopBrowser::OpenUrl(const std::string& url) {
    const QUrl link(QString::fromStdString(url));
    if (QDesktopServices::openUrl(link)) return;
    if (!link.isLocalFile())
        throw std::runtime_error("Não foi possível abrir o navegador no endereço:\r" + url);
    const QString path = link.toLocalFile();
    const bool folder = QFileInfo(path).isDir();
    throw std::runtime_error(std::string("Não foi possível abrir ") + (folder ? "a pasta" : "o arquivo") + ":\r" +
                             path.toStdString() + "\r\rNenhum programa do ambiente gráfico está configurado para " +
                             (folder ? "abri-la" : "abri-lo") + "; abra-" + (folder ? "a" : "o") +
                             " pelo gerenciador de arquivos.");
}

}  // namespace qk::ui
