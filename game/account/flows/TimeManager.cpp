/*
 * Turns Unix seconds into a UTC moment: 86400.5 gives 1970-01-02 00:00:00.5.
 */
#include "account/flows/TimeManager.h"

namespace VelmoraID {

eng::DateTime TimeManager::TimestampToDateTime(double unixTimeStamp) {
    return eng::DateTime::FromParts(1970, 1, 1, 0, 0, 0, eng::DateTimeKind::Utc)
        .AddSeconds(unixTimeStamp);
}

}  // namespace VelmoraID
