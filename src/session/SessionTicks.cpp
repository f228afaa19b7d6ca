// The advance of time, and which ticks run. Each timer runs only while its steps have work: the
// advance every 0.5 s while playing and once a minute, on the minute, while stopped (only the
// minute refresh has work then); the station tick (the station's own) every 0.1 s while the
// station is on air; the venue preset's hour is looked at on every new minute.
#include "session/Session.h"

#include "model/Numbers.h"
#include "session/AudioEngine.h"
#include "session/ModesController.h"
#include "session/ProgrammesController.h"
#include "session/Scheduler.h"
#include "session/SettingsStore.h"
#include "session/StationController.h"
#include "session/WallClock.h"
#include "sleep/SleepStore.h"

#include <cmath>
#include <limits>

namespace selvo {

namespace {

constexpr double maxTickSeconds = 2.0; // a longer gap (system sleep, a blocked loop) counts as 2 s
constexpr double playingTickSeconds = 0.5;
// Past the minute's start, so that a timer that fires to the millisecond sees the new minute.
constexpr double minuteMargin = 0.005;

// Seconds from `now` (epoch seconds) until just after the next whole minute.
double secondsToNextMinute(double now) {
    if (!std::isfinite(now)) return 60.0;
    const double intoMinute = now - std::floor(now / 60.0) * 60.0;
    return std::clamp(60.0 - intoMinute, 0.0, 60.0) + minuteMargin;
}

} // namespace

void Session::startTicks() {
    ticking_ = true;
    // The first advance sees a new minute: the display refreshes and a venue preset follows
    // the clock hour at once.
    armAdvance(playingTickSeconds, false);
    // Playing, a programme, the sound mode and the station settings decide which ticks run.
    connect(this, &Session::playingChanged, this, &Session::followStateInTicks);
    connect(modes_.get(), &ModesController::modeChanged, this, &Session::followStateInTicks);
    connect(station_.get(), &StationController::stationSettingsChanged, this,
            &Session::followStateInTicks);
    connect(programmes_.get(), &ProgrammesController::programmeChanged, this,
            &Session::followStateInTicks);
}

void Session::armAdvance(double delaySeconds, bool coarse) {
    tickWhilePlaying_ = playing_;
    QPointer<Session> self(this);
    auto work = [self] {
        Session* s = live(self);
        if (!s) return;
        const std::int64_t minute = s->lastRhythmMinute_;
        s->advance();
        if (s->lastRhythmMinute_ != minute) s->station_->followDaytimeCurve();
        s->armAdvanceForState();
    };
    tick_ = coarse ? scheduler_->scheduleCoarse(delaySeconds, std::move(work))
                   : scheduler_->schedule(delaySeconds, std::move(work));
}

void Session::armAdvanceForState() {
    // Playing, the tick may share its wake-ups with other timers; stopped, it keeps to the
    // minute.
    if (playing_)
        armAdvance(playingTickSeconds, true);
    else
        armAdvance(secondsToNextMinute(wallClock_->epochSeconds()), false);
}

void Session::followStateInTicks() {
    if (!ticking_ || going_) return;
    if (playing_ != tickWhilePlaying_) armAdvanceForState();
    station_->followState();
}

void Session::advance() {
    // What the ticks store is continuous: gathered, not saved at every tick.
    const auto gathering = defaults_->gather();
    const double now = wallClock_->epochSeconds();
    double dt = now - lastTick_;
    lastTick_ = now;
    dt = std::isfinite(dt) ? std::clamp(dt, 0.0, maxTickSeconds) : 0.0;

    const std::int64_t minute =
        saturatingTrunc(now / 60.0, std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max(), 0);
    if (minute != lastRhythmMinute_) {
        lastRhythmMinute_ = minute;
        emit sessionChanged();
        sync();
    }
    if (!playing_) return;

    elapsed_ += dt;
    emit elapsedChanged();
    modes_->advance(dt);

    if (!programmes_->advance(dt)) return;

    sleepLog_->checkpoint(nowDate(), false);

    if (remaining_) {
        setRemaining(std::max(*remaining_ - dt, 0.0));
        if (*remaining_ == 0.0) {
            if (pomodoro_) {
                const TimerFacts before = timerFacts();
                breakTime_ = !breakTime_;
                publishTimer(before);
                if (breakTime_) {
                    preBreakMix_ = mix_;
                    modes_->select(SoundScene::relax);
                    setRemaining(300.0);
                } else {
                    const std::optional<Mix> saved = preBreakMix_;
                    modes_->select(SoundScene::focus);
                    if (saved) setMix(*saved);
                    preBreakMix_.reset();
                    setRemaining(1500.0);
                }
            } else {
                pause();
                setRemaining(std::nullopt);
                const TimerFacts before = timerFacts();
                timerMinutes_ = 0;
                publishTimer(before);
            }
        }
    }
    sync();
}

} // namespace selvo
