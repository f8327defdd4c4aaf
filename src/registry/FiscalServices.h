#pragma once
#include <functional>
#include <string>

#include "platform/text/Port.h"

namespace qk::registry {

// What the registrations ask of the fiscal module above them.
class FiscalServices {
public:
    virtual ~FiscalServices() = default;
    // Receives the processed voiding XML the moment the authority grants the
    // range, before anything else is done with the answer.
    using VoidingRecorder = std::function<void(const std::string& processedXml)>;
    // Voids the range with the authority; true once it was granted.
    virtual bool VoidNumberRange(const std::string& justification, int year, int model, int series, int first,
                                 int last, const VoidingRecorder& record) = 0;
    // Prints a stored voiding from its processed XML.
    virtual void PrintVoiding(const std::string& processedXml) = 0;
    // Builds the sample document of a series' layout preview and prints it;
    // the confession text is given only when it is to be printed.
    virtual void PreviewLayout(int model, const std::string& series, const std::string& confession) = 0;
};

inline Port<FiscalServices> FiscalPort{"FiscalServices"};

}  // namespace qk::registry
