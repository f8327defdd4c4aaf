#pragma once
#include <string>

#include "platform/text/Port.h"

namespace qk {
class TNotasFiscais;
}

namespace qk::operations {

// What the operations screens ask of the fiscal module above them.
class FiscalLinks {
public:
    virtual ~FiscalLinks() = default;
    // The public address where a note is consulted by its access key.
    virtual std::string PortalConsultUrl(const std::string& accessKey) = 0;
    // The notes' A4 DANFE in the preview, printed with the module's settings.
    virtual void PreviewDANFE(TNotasFiscais& notes) = 0;
};

inline Port<FiscalLinks> FiscalLinksPort{"FiscalLinks"};

}  // namespace qk::operations
