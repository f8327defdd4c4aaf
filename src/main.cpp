/*
 * Starts Qt, builds the data module from the command line, names the connected database in a
 * message and returns without calling exec.
 */
#include <QApplication>

#include <string>
#include <vector>

#include "app/DM.h"
#include "platform/ui/Dialogs.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Automação e Gestão Comercial QK52");
    std::vector<std::string> args(argv + 1, argv + argc);
    qk::app::TDM dm(argv[0], args);
    if (dm.CONEXAO.Connected())
        qk::ui::ShowMessage("Conectado ao Banco de Dados:\r\n" + dm.CONEXAO.ConnectString());
    return 0;
}
