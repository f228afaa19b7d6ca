// The parameter push: the effective sound, the daily rhythm, the heart, the weather and the fade
// turned into the core's 37 values.
#include "session/Session.h"

#include "adaptation/DailyRhythm.h"
#include "adaptation/HeartRate.h"
#include "adaptation/Weather.h"
#include "model/Numbers.h"
#include "programmes/LegacyMix.h"
#include "session/AudioEngine.h"
#include "session/ChangeSignals.h"
#include "session/ProgrammesController.h"
#include "session/SessionParameters.h"
#include "session/WallClock.h"

#include <cmath>

namespace selvo {

namespace {

// The fade is linear over the last 15 seconds of a ritual, a journey or the sleep timer: 6 s left
// gives 6 / 15 = 0.4.
constexpr double fadeSeconds = 15.0;

} // namespace

Mix Session::effectiveMix() const {
    // A running ritual's current sample stands in for the stored mix. mix_ itself is not written
    // here.
    const auto& ritual = programmes_->ritual();
    return settledLegacyMix(ritual ? ritual->sample().mix : mix_, effectiveCharacter());
}

double Session::effectiveCharacter() const {
    const auto& ritual = programmes_->ritual();
    return ritual ? ritual->sample().character : character_;
}

double Session::effectiveBalance() const {
    const auto& ritual = programmes_->ritual();
    return ritual ? ritual->sample().balance : balance_;
}

bool Session::heartFollowActive() const {
    // Callers dereference the follower's reading as soon as this returns true, so the freshness
    // check must imply that a reading exists.
    return heartSync_ && !programmeRunning() && heartTempoFollower_.readingFresh(heartClock_());
}

double Session::actualBPM() const {
    return heartFollowActive() ? double(heartTempoFollower_.reading->bpm) : effectiveMix().bpm;
}

double Session::fadeFactor() const {
    if (const auto& ritual = programmes_->ritual()) {
        const double total = ritual->definition.totalDuration();
        const double x = ritual->playedTime();
        // Playing past the total makes the difference negative, which is held at 0.
        return std::min(1.0, std::max(0.0, (total - x) / fadeSeconds));
    }
    if (const auto& journey = programmes_->journey()) {
        const double left = journey->duration - journey->elapsed;
        // A not-a-number fails the comparison and gives 0, where a bare min could let it through.
        return left >= 0.0 ? std::min(1.0, left / fadeSeconds) : 0.0;
    }
    // The work/break cycle also counts down, but its zero switches the phase instead of ending the
    // sound, so it does not fade.
    if (!remaining_ || pomodoro_) return 1.0;
    return std::min(1.0, std::max(0.0, *remaining_ / fadeSeconds));
}

bool Session::rhythmActive() const {
    return adaptive_ && rhythm().usable();
}

double Session::rhythmHour() const {
    const double hour = wallClock_->localHour();
    if (!std::isfinite(hour)) return hour; // the day curve counts it as asleep
    // To the millisecond first: a whole second that arrives as 29.9999… must still read 30.
    constexpr std::int64_t msPerDay = 86'400'000;
    // Rounding could carry the day's last half millisecond to 24:00, so the result stops at
    // 86,399,999 ms. The integer division by 1000 then drops the fraction: 7.5 h is 27,000,000 ms,
    // 27,000 s and 7.5 h again.
    const std::int64_t ms = saturatingRound(hour * 3'600'000.0, 0, msPerDay - 1, 0);
    return double(ms / 1000) / 3600.0;
}

int Session::localWholeHour() const {
    // Truncated, not rounded: 14.98 is still hour 14.
    return int(saturatingTrunc(wallClock_->localHour(), 0, 23, 0));
}

std::optional<double> Session::dayLevelNow() const {
    if (!rhythmActive()) return std::nullopt;
    return rhythm().combinedLevel(rhythmHour(), cycles_);
}

SessionParameters Session::parameters(double musicTempo) const {
    return parameters(effectiveMix(), musicTempo);
}

SessionParameters Session::parameters(const Mix& effective, double musicTempo) const {
    ParameterInputs in;
    in.mix = effective;
    in.character = effectiveCharacter();
    in.balance = effectiveBalance();
    in.volume = volume_;
    in.playing = playing_;
    in.fadeFactor = fadeFactor();
    in.dayLevel = dayLevelNow();
    in.rainOutside = weatherSync_ && weather_->rainy();
    if (const auto& journey = programmes_->journey()) in.journeyBeat = journey->currentBeat();
    // Same choice as actualBPM(), but taken from the mix passed in, so the effective mix is not
    // built a second time.
    in.pulseRate = heartFollowActive() ? double(heartTempoFollower_.reading->bpm) : in.mix.bpm;
    in.musicTempo = musicTempo;
    return SessionParameters::compute(in);
}

void Session::sync() {
    // Runs on every tick: the effective mix is built once and handed on.
    const Mix m = effectiveMix();
    // One reading of the clock serves both branches below, so the follower's step and its time
    // stamp agree.
    const double now = heartClock_();
    double tempo = m.tempo;
    if (!programmeRunning()) {
        tempo = heartTempoFollower_.advance(m.tempo, heartSync_, scene_ == SoundScene::sleep, now);
    } else {
        // A programme plays its own tempo. The offset is cleared and the time stamp kept current,
        // so that the first advance afterwards does not take the whole programme for one long
        // step.
        heartTempoFollower_.offset = 0.0;
        heartTempoFollower_.lastAdvance =
            std::isfinite(now) ? std::optional<double>(now) : std::nullopt;
    }
    // Published before the core is looked at, so listeners get the tempo even when there is no
    // core to play it.
    assignPublished(*this, effectiveMusicTempo_, tempo, &Session::effectiveMusicTempoChanged);
    if (audio_->hasCore()) {
        const SessionParameters p = parameters(m, tempo);
        // The loop index is both the position in the computed set and the core's parameter number,
        // so the two orders must match.
        for (int id = 0; id < coreParameterCount; ++id)
            audio_->setParameter(id, p[id]);
    }
    publishAppearanceKey(m);
    publishNowPlaying(m);
}

} // namespace selvo
