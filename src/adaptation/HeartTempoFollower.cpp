/*
 * Each `advance` works out the allowed range from the current base tempo, pulls the stored offset
 * into it and moves it a limited step towards a target. Without a fresh reading, or when not
 * enabled, the target is 0, so the offset fades out. `offset` and `lastAdvance` carry over between
 * calls.
 */
#include "adaptation/HeartTempoFollower.h"

#include <algorithm>
#include <cmath>

namespace selvo {

namespace {

constexpr double fullRange = 0.12;
constexpr double calmRange = 0.03;
constexpr double neutralBpm = 75.0;
constexpr double swingBpm = 60.0;
constexpr double timeConstant = 18.0;    // seconds
constexpr double maxRatePerSecond = 0.6; // bpm

} // namespace

bool HeartTempoFollower::readingFresh(double at) const {
    // Comparisons with NaN are false, so a non-finite clock or reading time never counts.
    return reading && reading->time <= at && at - reading->time <= readingLifetime;
}

void HeartTempoFollower::reset(double now) {
    offset = 0.0;
    lastAdvance = std::isfinite(now) ? std::optional<double>(now) : std::nullopt;
}

double HeartTempoFollower::advance(double baseTempo, bool enabled, bool calm, double at) {
    const double base =
        std::isfinite(baseTempo) ? std::clamp(baseTempo, minTempo, maxTempo) : fallbackTempo;
    const double range = base * (calm ? calmRange : fullRange);
    offset = std::isfinite(offset) ? std::clamp(offset, -range, range) : 0.0;
    if (!std::isfinite(at)) return std::clamp(base + offset, minTempo, maxTempo);

    double dt = 0.0;
    if (!lastAdvance || !std::isfinite(*lastAdvance)) {
        lastAdvance = at;
    } else if (at >= *lastAdvance) {
        dt = std::min(at - *lastAdvance, maxStep);
        lastAdvance = at;
    }

    double target = 0.0;
    if (enabled && readingFresh(at))
        target = std::clamp((reading->bpm - neutralBpm) / swingBpm, -1.0, 1.0);
    const double step = (target * range - offset) * (1.0 - std::exp(-dt / timeConstant));
    // At base 110, heart rate 135, offset 0 and dt 1 s, the range is 13.2 and the step 13.2 *
    // 0.054 = 0.71, which is cut to 0.6.
    offset += std::clamp(step, -maxRatePerSecond * dt, maxRatePerSecond * dt);
    return std::clamp(base + offset, minTempo, maxTempo);
}

} // namespace selvo
