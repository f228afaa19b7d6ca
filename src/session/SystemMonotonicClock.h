#pragma once
// Time since the system started, unaffected by changes of the calendar clock.
#include "session/MonotonicClock.h"

namespace selvo {

class SystemMonotonicClock final : public MonotonicClock {
  public:
    double seconds() const override;
};

} // namespace selvo
