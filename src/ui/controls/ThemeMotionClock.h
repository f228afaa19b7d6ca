#pragma once
// The orb's own playing time: it moves while music plays, stands still while paused and goes
// on from where it stopped when play resumes.
#include <functional>

namespace selvo {

class ThemeMotionClock {
  public:
    // `now` gives seconds on any steady scale; the clock starts at its first reading.
    explicit ThemeMotionClock(std::function<double()> now);

    // Playing: a new stretch starts now. Paused: the stretch so far is folded into
    // `pausedElapsed`.
    void setPlaying(bool playing);

    double animationStarted() const { return animationStarted_; }
    double pausedElapsed() const { return pausedElapsed_; }

    // The orb's phase now: 0 with reduced motion, else playing time times `speed`.
    double phase(bool playing, bool reduceMotion, double speed) const;

  private:
    std::function<double()> now_;
    double animationStarted_;
    double pausedElapsed_ = 0.0;
};

} // namespace selvo
