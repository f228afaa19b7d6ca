#pragma once
// The computer's clock in its local time zone.
#include "session/WallClock.h"

namespace selvo {

class SystemWallClock final : public WallClock {
  public:
    double epochSeconds() const override;
    double localHour() const override;
    QString shortTime() const override;
};

} // namespace selvo
