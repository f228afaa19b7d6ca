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
    // As `schedule`, for steady ticks whose exact moment does not matter: the work may run up
    // to 5 % of the delay early or late, so that it shares a wake-up with other timers.
    [[nodiscard]] virtual ScheduledTask scheduleCoarse(double delaySeconds,
                                                       std::function<void()> work) {
        return schedule(delaySeconds, std::move(work));
    }
};

} // namespace selvo
