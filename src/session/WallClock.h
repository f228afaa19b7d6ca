#pragma once
// Calendar time as the session reads it.
#include <QString>

namespace selvo {

class WallClock {
  public:
    virtual ~WallClock() = default;

    // Seconds since 1970-01-01 UTC.
    virtual double epochSeconds() const = 0;
    // Local time of day as real hours, 0 to just under 24.
    virtual double localHour() const = 0;
    // Local time of day as "HH:mm".
    virtual QString shortTime() const = 0;
};

} // namespace selvo
