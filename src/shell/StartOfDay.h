#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/text/DateTime.h"

namespace qk::app {
class TDM;
}

namespace qk::shell {

// What the start of day reads from the database before it asks or shows
// anything, in the data module's transaction.
class StartOfDay {
public:
    explicit StartOfDay(app::TDM& dm) : dm_(dm) {}

    struct Month {
        int year = 0;
        int month = 0;
    };
    struct Remittance {
        std::string number;
        int titles = 0;
        std::string bank;  // its three-digit number and name
    };

    // A table that a later part of the system creates may not be there yet.
    bool TableExists(const std::string& name) const;

    // The month before today's when notes were issued in it (by their access
    // key's year and month) and its mail was neither sent nor declined
    // (VIRAMES); nothing otherwise.
    std::optional<Month> MonthToMail(const qk::DateTime& today) const;

    // The items whose stock balances roll over into today's month: those of
    // the month before, while today's month has none for the company user.
    std::vector<int> ItemsToRollOver(const qk::DateTime& today, int userId) const;

    // Every boleto remittance still open ("A") that holds titles, with its own
    // count of titles and its bank, oldest first.
    std::vector<Remittance> OpenRemittances() const;
    // The notice of those remittances, one paragraph each; empty when none.
    std::string OpenRemittanceNotice() const;

private:
    app::TDM& dm_;
};

}  // namespace qk::shell
