#pragma once

#include "core/DateTime.h"

namespace VelmoraID {

// The account service's Unix timestamps (not the game clock).
class TimeManager {
  public:
    // 1970-01-01 00:00:00 UTC plus the given seconds (fractions allowed), as a UTC moment.
    static eng::DateTime TimestampToDateTime(double unixTimeStamp);
};

}  // namespace VelmoraID
