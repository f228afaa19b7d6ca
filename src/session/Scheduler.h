#pragma once
// Runs work on the main thread after a delay (the engine pause after a stop, the debounced
// save of layer edits).
#include "session/ScheduledTask.h"

#include <functional>

namespace selvo {

class Scheduler {
  public:
    virtual ~Scheduler() = default;

    // Runs `work` once, `delaySeconds` from now (not finite or negative: as soon as possible),
    // unless the returned handle is cancelled or dropped first.
    [[nodiscard]] virtual ScheduledTask schedule(double delaySeconds,
                                                 std::function<void()> work) = 0;
};

} // namespace selvo
