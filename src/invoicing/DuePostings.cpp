/*
 * Finds the notes marked in NOTA_LANCAMENTO_PENDENTE, lets a NotaEngine finish each one and tells
 * the user how it went. The list is read whole, and its transaction ends, before the first note is
 * worked on. An exception in one note does not stop the next: it is caught, and the mark is read
 * again before the note is reported as failed. FinishAndTellDuePostings turns the two resulting
 * lists into at most one message and one warning.
 */
#include "invoicing/DuePostings.h"

#include <stdexcept>

#include "app/DM.h"
#include "invoicing/NotaEngine.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

namespace qk::invoicing {

namespace {

struct Due {
    int note = 0;
    int series = 0;  // a series of the note's model and number; 0: none
    std::string named;
};

// The marks as committed, never waiting on a station that is taking one out:
// its postings are being made, and a note met that way is left to it.
struct Committed : db::Transaction {
    explicit Committed(app::TDM& dm) : db::Transaction(dm.CONEXAO) {
        // rec_version reads the last committed version of a row that another transaction is
        // changing, read makes this one read-only, and nowait keeps it from blocking.
        Params = {"isc_tpb_read_committed", "isc_tpb_rec_version", "isc_tpb_read", "isc_tpb_nowait"};
    }
};

std::vector<Due> DueNotes(app::TDM& dm) {
    std::vector<Due> due;
    Committed read(dm);
    db::Query q(dm.CONEXAO, read, "QRYLANCAMENTOPENDENTE", "FormNOTA");
    q.SQL.Add("SELECT N.ID, N.MODELO, N.SERIE, N.NUMERO,");
    // SERIE may hold several rows for one model and series, and MIN picks one of them. With no
    // match the column is null, which FinishDuePostings then meets as a series not above 0.
    q.SQL.Add(" (SELECT MIN(S.ID) FROM SERIE S WHERE S.MODELO = N.MODELO AND S.SERIE = N.SERIE) ID_SERIE");
    q.SQL.Add("FROM NOTA N");
    q.SQL.Add("WHERE N.ID IN (SELECT P.ID_NOTA FROM NOTA_LANCAMENTO_PENDENTE P)");
    q.SQL.Add("ORDER BY N.ID");
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        due.push_back({int(q.FieldByName("ID").AsInteger()), int(q.FieldByName("ID_SERIE").AsInteger()),
                       "Modelo " + q.FieldByName("MODELO").AsString() + " Série " + q.FieldByName("SERIE").AsString() +
                           " Número " + q.FieldByName("NUMERO").AsString()});
    return due;
}

// Opens a new transaction, so it sees marks removed since DueNotes read the list.
bool StillDue(app::TDM& dm, int noteId) {
    Committed read(dm);
    db::Query q(dm.CONEXAO, read, "QRYLANCAMENTOPENDENTE", "FormNOTA");
    q.SQL.Add("SELECT COUNT(*) CONTA FROM NOTA_LANCAMENTO_PENDENTE WHERE ID_NOTA = :IDNOTA");
    q.ParamByName("IDNOTA").SetAsInteger(noteId);
    q.Open();
    return q.FieldByName("CONTA").AsInteger() > 0;
}

}  // namespace

DuePostings FinishDuePostings(app::TDM& dm, TDM_DFE& dfe) {
    DuePostings result;
    for (const Due& d : DueNotes(dm)) {
        try {
            // Thrown inside the try, so a note without a series is reported like any other failure
            // and the loop goes on.
            if (d.series <= 0) throw std::runtime_error("Série NÃO encontrada!");
            NotaEngine engine(dm, dfe, d.series);
            // A false result adds the note to neither list.
            if (engine.FinishPostings(d.note)) result.finished.push_back(d.named);
        } catch (const std::exception& e) {
            // another station may have made them meanwhile: only what is still due is told
            if (StillDue(dm, d.note)) result.failed.push_back(d.named + ": " + e.what());
        }
    }
    return result;
}

void FinishAndTellDuePostings(app::TDM& dm, TDM_DFE& dfe) {
    ui::Guarded([&] {
        const DuePostings done = FinishDuePostings(dm, dfe);
        auto lines = [](const std::vector<std::string>& notes) {
            std::string text;
            for (const std::string& n : notes) text += "\r\n" + n;
            return text;
        };
        if (!done.finished.empty())
            ui::ShowMessage("As contas a receber e a movimentação de estoque das Notas Fiscais autorizadas abaixo, "
                            "que uma interrupção do sistema deixou pendentes, foram lançadas agora:" +
                            lines(done.finished));
        if (!done.failed.empty())
            ui::ShowWarning("As contas a receber e a movimentação de estoque das Notas Fiscais autorizadas abaixo "
                            "ainda não puderam ser lançadas e continuam pendentes; serão lançadas ao abrir as Notas "
                            "ou no próximo início do sistema:" +
                            lines(done.failed));
    });
}

}  // namespace qk::invoicing
