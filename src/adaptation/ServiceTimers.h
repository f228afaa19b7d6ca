#pragma once
// Time for the services below the session: a monotonic clock and delayed work on the main
// thread. The composition root wires both to the application's clock and scheduler; tests wire
// hand-driven ones, so no service test waits for real time to pass.
#include <functional>
#include <memory>

namespace selvo {

// Keeps one piece of delayed work pending; dropping the last copy cancels it.
using TimerHandle = std::shared_ptr<void>;

struct ServiceTimers {
    // Seconds that only go forward; the origin means nothing.
    std::function<double()> now;
    // Runs `work` once on the main thread `seconds` from now, unless the handle is dropped first.
    std::function<TimerHandle(double seconds, std::function<void()> work)> after;
};

} // namespace selvo
