#pragma once
#include <optional>

#include "platform/text/DateTime.h"
#include "platform/text/Port.h"

namespace qk::registry {

// The stock operations the product form opens.
class StockServices {
public:
    virtual ~StockServices() = default;
    // A manual movement of the item in its unit; the moment of the movement
    // saved, or nothing when the user gave up.
    virtual std::optional<qk::DateTime> ManualMovement(int itemId, int unitId) = 0;
};

inline Port<StockServices> StockPort{"StockServices"};

}  // namespace qk::registry
