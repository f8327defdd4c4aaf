#pragma once
#include <string>

#include "platform/text/Port.h"

namespace qk::operations {

// What the operations screens ask of the fiscal module above them.
class FiscalLinks {
public:
    virtual ~FiscalLinks() = default;
    // The public address where a note is consulted by its access key.
    virtual std::string PortalConsultUrl(const std::string& accessKey) = 0;
};

inline Port<FiscalLinks> FiscalLinksPort{"FiscalLinks"};

}  // namespace qk::operations
