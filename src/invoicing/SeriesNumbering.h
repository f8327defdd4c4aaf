#pragma once
// A series' numbers are taken under a lock on its row, inside the
// transaction that writes the document, so two stations issuing in one
// series take consecutive numbers and a rollback gives the number back.
#include <string>

namespace qk::app {
class TDM;
}
namespace qk::db {
class Query;
}

namespace qk::invoicing {

// Opens `lock` on the series row WITH LOCK; a wait for another station that
// runs out raises "Série em uso por outra estação. Tente novamente.".
void LockSeries(db::Query& lock, int seriesId);
// The series' next number, counted in its row.
int TakeNextNumber(app::TDM& dm, int seriesId, const std::string& owner);

}  // namespace qk::invoicing
