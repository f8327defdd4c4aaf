// A station that dies, as by a power cut, right after a note's authorisation
// or offline issue is committed and before its accounts and stock are:
//   post_stop PROGRAM SERIES NOTE autorizada     stores an authorisation (100) of the note
//   post_stop PROGRAM SERIES NOTE contingencia   stores the note's XML issued offline
// It ends with 3 when it was never stopped there.
#include <QApplication>

#include <signal.h>
#include <unistd.h>

#include <string>

#include "app/DM.h"
#include "invoicing/DM_DFE.h"
#include "invoicing/NotaEngine.h"
#include "support/ScriptedDialogs.h"

namespace {

struct Stop : qk::invoicing::PostingsDueWatch {
    void PostingsDue(int) override { ::kill(::getpid(), SIGKILL); }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    QApplication app(argc, argv);
    qk::test::ScriptedDialogs dialogs;
    qk::app::TDM dm(argv[1], {});
    if (!dm.CONEXAO.Connected()) return 2;
    qk::invoicing::TDM_DFE dfe;
    qk::invoicing::NotaEngine engine(dm, dfe, std::stoi(argv[2]));
    Stop stop;
    engine.DueWatch = &stop;
    const int note = std::stoi(argv[3]);
    if (std::string(argv[4]) == "autorizada")
        engine.PostAuthorizedNote(note, 100, "Autorizado o uso da NF-e", "143260000000001", "2026-12-15 10:20",
                                  "<nfeProc/>");
    else
        engine.StoreNoteXml(note, "<NFe/>");
    return 3;
}
