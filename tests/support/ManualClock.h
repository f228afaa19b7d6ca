#pragma once
// A wall clock and a monotonic clock that move only when the test says so. Local time is the
// epoch time shifted by a fixed offset, so results never depend on the machine's time zone.
#include "session/MonotonicClock.h"
#include "session/WallClock.h"

#include <QString>
#include <cmath>

namespace selvo::test {

class ManualClock final : public WallClock, public MonotonicClock {
  public:
    explicit ManualClock(double epochSeconds = 1'700'000'000.0, double utcOffsetSeconds = 0.0)
        : epoch_(epochSeconds), offset_(utcOffsetSeconds) {}

    void setEpochSeconds(double s) { epoch_ = s; }
    void setUtcOffsetSeconds(double s) { offset_ = s; }
    void setMonotonicSeconds(double s) { monotonic_ = s; }
    // Moves both clocks forward together.
    void advance(double seconds) {
        epoch_ += seconds;
        monotonic_ += seconds;
    }
    // Puts the local time of day at `hours` on the same local day.
    void setLocalHour(double hours) { epoch_ += (hours - localHour()) * 3600.0; }

    double epochSeconds() const override { return epoch_; }
    double seconds() const override { return monotonic_; }

    double localHour() const override { return secondsOfDay() / 3600.0; }

    QString shortTime() const override {
        const auto minutes = static_cast<int>(std::floor(secondsOfDay() / 60.0));
        return QStringLiteral("%1:%2")
            .arg(minutes / 60, 2, 10, QLatin1Char('0'))
            .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }

  private:
    double secondsOfDay() const {
        double s = std::fmod(epoch_ + offset_, 86400.0);
        if (s < 0.0) s += 86400.0;
        return s >= 86400.0 ? 0.0 : s;
    }

    double epoch_;
    double offset_;
    double monotonic_ = 1000.0;
};

} // namespace selvo::test
