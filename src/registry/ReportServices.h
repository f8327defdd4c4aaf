#pragma once
#include "platform/text/Port.h"

namespace qk::registry {

// The reports the registrations preview.
class ReportServices {
public:
    virtual ~ReportServices() = default;
    // The personal-data consent term of a person.
    virtual void PreviewConsentTerm(int personId) = 0;
};

inline Port<ReportServices> ReportPort{"ReportServices"};

}  // namespace qk::registry
