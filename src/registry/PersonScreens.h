#pragma once
#include <memory>

#include "platform/text/Port.h"

namespace qk::registry {

class TFormBase;

// The person registration, opened by the pickers that offer "Incluir".
class PersonScreens {
public:
    virtual ~PersonScreens() = default;
    virtual std::unique_ptr<TFormBase> CreatePersonForm() = 0;
};

inline Port<PersonScreens> PersonScreensPort{"PersonScreens"};

}  // namespace qk::registry
