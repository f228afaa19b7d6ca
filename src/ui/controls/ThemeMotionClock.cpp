/*
 * Adds up playing time from finished stretches plus the live one, so a pause leaves no jump in the
 * phase.
 */
#include "ui/controls/ThemeMotionClock.h"

#include <cmath>
#include <utility>

namespace selvo {

ThemeMotionClock::ThemeMotionClock(std::function<double()> now)
    : now_(std::move(now)), animationStarted_(now_()) {}

void ThemeMotionClock::setPlaying(bool playing) {
    const double now = now_();
    if (playing) {
        animationStarted_ = now;
        return;
    }
    // Pause only after a start: a second pause in a row would add the same stretch again, because
    // `animationStarted_` stays put.
    const double stretch = now - animationStarted_;
    if (std::isfinite(stretch)) pausedElapsed_ += stretch;
}

double ThemeMotionClock::phase(bool playing, bool reduceMotion, double speed) const {
    if (reduceMotion) return 0.0;
    const double live = playing ? now_() - animationStarted_ : 0.0;
    const double phase = (pausedElapsed_ + live) * speed;
    return std::isfinite(phase) ? phase : 0.0;
}

} // namespace selvo
