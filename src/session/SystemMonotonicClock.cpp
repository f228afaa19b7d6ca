/*
 * Reads the steady clock as fractional seconds; it never runs backwards, so later readings never
 * decrease.
 */
#include "session/SystemMonotonicClock.h"

#include <chrono>

namespace selvo {

double SystemMonotonicClock::seconds() const {
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace selvo
