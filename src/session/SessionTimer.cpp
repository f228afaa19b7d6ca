// The sleep timer and the work/break cycle. The countdown itself runs in the 0.5 s tick.
#include "session/Session.h"

#include "session/ChangeSignals.h"
#include "session/ModesController.h"
#include "session/ProgrammesController.h"
#include "session/Scheduler.h"

namespace selvo {

namespace {

constexpr int workMinutes = 25;
constexpr double workSeconds = 1500.0;

} // namespace

void Session::publishTimer(const TimerFacts& before) {
    bool any = emitIfMoved(*this, before.minutes != timerMinutes_, &Session::timerMinutesChanged);
    // A NaN always counts as a change, as for every published value.
    any |= emitIfMoved(*this, !(before.remaining == remaining_), &Session::remainingChanged);
    any |= emitIfMoved(*this, before.pomodoro != pomodoro_, &Session::pomodoroChanged);
    any |= emitIfMoved(*this, before.breakTime != breakTime_, &Session::breakTimeChanged);
    if (any) emit timerChanged();
}

void Session::setTimer(int minutes) {
    programmes_->endProgrammes(false);
    if (pomodoro_) cancelPomodoro();
    // A negative length would count down from below zero; it means "no timer" like 0.
    const int m = std::max(minutes, 0);
    const TimerFacts before = timerFacts();
    pomodoro_ = false;
    breakTime_ = false;
    timerMinutes_ = m;
    remaining_ = m > 0 ? std::optional<double>(double(m) * 60.0) : std::nullopt;
    publishTimer(before);
    sync();
}

void Session::startPomodoro() {
    programmes_->endProgrammes(false);
    TimerFacts before = timerFacts();
    pomodoro_ = true;
    breakTime_ = false;
    preBreakMix_.reset();
    publishTimer(before);
    modes_->select(SoundScene::focus);
    before = timerFacts();
    timerMinutes_ = workMinutes;
    remaining_ = workSeconds;
    publishTimer(before);
    play();
}

void Session::cancelPomodoro() {
    if (preBreakMix_) setMix(*preBreakMix_);
    preBreakMix_.reset();
    const TimerFacts before = timerFacts();
    pomodoro_ = false;
    breakTime_ = false;
    remaining_.reset();
    timerMinutes_ = 0;
    publishTimer(before);
    sync();
}

} // namespace selvo
