/*
 * Hands out the numbers of a document series from the counter kept in its SERIE row: one function
 * locks that row, the other raises the counter and reads it back.
 */
#include "invoicing/SeriesNumbering.h"

#include <stdexcept>

#include "app/DM.h"
#include "platform/db/Query.h"

namespace qk::invoicing {

void LockSeries(db::Query& lock, int seriesId) {
    lock.SQL.Add("SELECT * FROM SERIE WHERE ID = :IDSERIE WITH LOCK");
    lock.ParamByName("IDSERIE").SetAsInteger(seriesId);
    try {
        lock.Open();
    } catch (const db::DatabaseError& e) {
        // the wait for another station's numbering ran out (lock time-out or conflict)
        if (e.GdsCode() == 335544510 || e.GdsCode() == 335544336 || e.GdsCode() == 335544345)
            throw std::runtime_error("Série em uso por outra estação. Tente novamente.");
        // Other database errors go on to the caller with their own type and code.
        throw;
    }
}

int TakeNextNumber(app::TDM& dm, int seriesId, const std::string& owner) {
    db::Query step(dm.CONEXAO, dm.Trans, "QRYNUMERO", owner);
    step.SQL.Add("UPDATE SERIE SET ULTIMO_NUMERO = ULTIMO_NUMERO + 1 ");
    step.SQL.Add("WHERE ID = :IDSERIE");
    step.ParamByName("IDSERIE").SetAsInteger(seriesId);
    step.ExecSQL();
    step.SQL.Clear();
    // Read in the transaction that made the update, so it sees the raised value: with 41 in the
    // row, the update writes 42 and 42 is returned.
    step.SQL.Add("SELECT ULTIMO_NUMERO FROM SERIE");
    step.SQL.Add("WHERE ID = :IDSERIE");
    step.ParamByName("IDSERIE").SetAsInteger(seriesId);
    step.Open();
    return step.FieldByName("ULTIMO_NUMERO").AsInteger();
}

}  // namespace qk::invoicing
