#pragma once
#include <string>

#include "platform/text/Port.h"

namespace qk {

// Shows the user a web service's log line that the settings ask to see
// (WebServices.Visualizar); the components have no window of their own.
class ServiceLogDisplay {
public:
    virtual ~ServiceLogDisplay() = default;
    virtual void ShowLogLine(const std::string& line) = 0;
};

inline Port<ServiceLogDisplay> ServiceLogPort{"ServiceLogDisplay"};

}  // namespace qk
