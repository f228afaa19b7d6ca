// Scenes, themes, the timer and work/break cycle, and the ends of rituals and journeys: the part
// of them the ticks and the now-playing commands rely on.
#include "session/Session.h"

namespace selvo {

void Session::select(SoundScene scene) {
    endRitual(false);
    endJourney(false);
    setScene(scene);
    setMix(sceneMix(scene));
}

void Session::setMusicTheme(MusicTheme theme) {
    endRitual(false);
    endJourney(false);
    setMix(apply(theme, mix_));
    setBalance(0.8);
}

void Session::setTimer(int minutes) {
    endRitual(false);
    endJourney(false);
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
    endRitual(false);
    endJourney(false);
    pomodoro_ = true;
    breakTime_ = false;
    preBreakMix_.reset();
    emit timerChanged();
    select(SoundScene::focus);
    timerMinutes_ = 25;
    remaining_ = 1500.0;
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

ProgrammeSnapshot Session::takeProgrammeSnapshot() const {
    return {mix_, scene_, adaptive_, heartSync_, weatherSync_, balance_, character_};
}

void Session::restoreProgrammeSnapshot(const ProgrammeSnapshot& s) {
    setScene(s.scene);
    setMix(s.mix);
    setAdaptive(s.adaptive);
    setHeartSync(s.heart);
    setWeatherSync(s.weather);
    setBalance(s.balance);
    setCharacter(s.character);
}

void Session::startJourney(SoundJourney journey) {
    if (modeConfigured_ && !applyingMode_) {
        setModeConfigured(false);
        persistModeState();
    }
    endRitual(false);
    endJourney(false);
    setTimer(0);
    journeySnapshot_ = takeProgrammeSnapshot();
    journey_ = JourneyRun{journey, double(journeyMinutes_) * 60.0, 0.0};
    emit programmeChanged();
    setScene(SoundScene::relax);
    setMix(journeyMix(journey));
    setAdaptive(false);
    setHeartSync(false);
    setWeatherSync(false);
    setBalance(0.65);
    setCharacter(0.2);
    play();
}

void Session::endRitual(bool pauseAudio) {
    if (pauseAudio) pause();
    if (!ritual_) return;
    ritual_.reset();
    emit programmeChanged();
    if (ritualSnapshot_) restoreProgrammeSnapshot(*ritualSnapshot_);
    ritualSnapshot_.reset();
    sync();
}

void Session::endJourney(bool pauseAudio) {
    if (pauseAudio) pause();
    if (!journey_) return;
    journey_.reset();
    emit programmeChanged();
    if (journeySnapshot_) restoreProgrammeSnapshot(*journeySnapshot_);
    journeySnapshot_.reset();
    sync();
}

} // namespace selvo
