#pragma once
#include <string>

#include "platform/text/Port.h"

namespace qk::invoicing {

// Where the fiscal engines report each step of an exchange with the tax
// authority; the engines have no window of their own. The program shows it
// in the fiscal data module's status window.
class StatusDisplay {
public:
    virtual ~StatusDisplay() = default;
    // Red or green, the title, and the detail when given.
    virtual void ShowStatus(bool success, const std::string& title, const std::string& detail) = 0;
    // The work ended well: its window goes.
    virtual void HideStatus() = 0;
};

inline Port<StatusDisplay> StatusPort{"StatusDisplay"};

}  // namespace qk::invoicing
