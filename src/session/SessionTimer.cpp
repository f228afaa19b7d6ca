// The sleep timer and the work/break cycle. The countdown itself runs in the 0.5 s tick.
#include "session/Session.h"

#include "session/ProgrammesController.h"

#include "session/Scheduler.h"

namespace selvo {

namespace {

constexpr int workMinutes = 25;
constexpr double workSeconds = 1500.0;

} // namespace

void Session::setTimer(int minutes) {
    programmes_->endProgrammes(false);
    if (pomodoro_) cancelPomodoro();
    // A negative length would count down from below zero; it means "no timer" like 0.
    const int m = std::max(minutes, 0);
    pomodoro_ = false;
    breakTime_ = false;
    timerMinutes_ = m;
    remaining_ = m > 0 ? std::optional<double>(double(m) * 60.0) : std::nullopt;
    emit timerChanged();
    sync();
}

void Session::startPomodoro() {
    programmes_->endProgrammes(false);
    pomodoro_ = true;
    breakTime_ = false;
    preBreakMix_.reset();
    emit timerChanged();
    select(SoundScene::focus);
    timerMinutes_ = workMinutes;
    remaining_ = workSeconds;
    emit timerChanged();
    play();
}

void Session::cancelPomodoro() {
    if (preBreakMix_) setMix(*preBreakMix_);
    preBreakMix_.reset();
    pomodoro_ = false;
    breakTime_ = false;
    remaining_.reset();
    timerMinutes_ = 0;
    emit timerChanged();
    sync();
}

} // namespace selvo
