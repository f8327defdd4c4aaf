#pragma once
// What the commercial operations share beyond the registration helpers.
#include <functional>
#include <string>

#include "platform/db/Value.h"
#include "platform/text/Money.h"
#include "platform/text/Strings.h"
#include "registry/RegistryCommon.h"

namespace qk::app {
class TDM;
}

namespace qk::operations {

using registry::ClosesOnExit;
using registry::CountRows;
using registry::NowText;
using registry::Params;
using registry::Reopen;

// Runs a statement with named parameters on q and returns the rows it changed.
int64_t ExecLines(db::Query& q, const std::vector<std::string>& lines, const Params& params = {});

// Re-reads the row `id` of `table` into q and rewrites it: ULTIMA_EDICAO
// now, then what `edit` sets; posted and applied, never committed. False,
// touching nothing, when there is no such row; a failure drops the change.
bool EditRowById(db::Query& q, const std::string& table, int id, const std::function<void(db::Query&)>& edit);

// The ID of the company user the program runs for (null when none is open).
db::Value CompanyId(app::TDM& dm);

// A column's amount as exact money.
inline qk::Money AsMoney(double column) { return qk::Money::FromDouble(column); }

// Unit value × quantity, exact to four places, as the total columns hold it.
double TotalValue(double unitValue, double quantity);

// Opens q on the people with a seller's role (ID, NOME), for the seller lists.
void OpenSellers(db::Query& q);

// The person's line as the screens show it (state, masked document, name),
// read on q; empty for a null id or a person that is not there.
std::string PersonLine(db::Query& q, const db::Value& id);

// A registration time "yyyy-mm-dd hh:nn" as printed, "dd/mm/yyyy hh:nn".
std::string RegisteredAtText(const std::string& text);

// The seller's name, empty for a null id or a person that is not there.
std::string SellerName(app::TDM& dm, const db::Value& id, const std::string& owner);

}  // namespace qk::operations
