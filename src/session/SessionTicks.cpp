// The two repeating ticks: the 0.5 s advance of time and the 0.1 s station tick.
#include "session/Session.h"

#include "model/Numbers.h"
#include "station/CommercialCatalog.h"

#include <QTime>
#include <cmath>
#include <limits>

namespace selvo {

namespace {

constexpr double maxTickSeconds = 2.0; // a longer gap (system sleep, a blocked loop) counts as 2 s

} // namespace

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
    advanceMode(dt);

    if (ritual_) {
        const int before = ritual_->sample().index;
        ritual_->elapsed += dt;
        emit programmeChanged();
        if (ritual_->definition.steps.empty() ||
            ritual_->elapsed >= ritual_->definition.totalDuration()) {
            endRitual(true);
            return;
        }
        if (ritual_->sample().index != before) followRitualStep();
    }
    if (journey_) {
        journey_->elapsed += dt;
        emit programmeChanged();
        if (journey_->finished()) {
            endJourney(true);
            return;
        }
    }

    sleepLog_->checkpoint(nowDate(), false);

    if (remaining_) {
        setRemaining(std::max(*remaining_ - dt, 0.0));
        if (*remaining_ == 0.0) {
            if (pomodoro_) {
                breakTime_ = !breakTime_;
                emit timerChanged();
                if (breakTime_) {
                    preBreakMix_ = mix_;
                    select(SoundScene::relax);
                    setRemaining(300.0);
                } else {
                    const std::optional<Mix> saved = preBreakMix_;
                    select(SoundScene::focus);
                    if (saved) setMix(*saved);
                    preBreakMix_.reset();
                    setRemaining(1500.0);
                }
            } else {
                pause();
                setRemaining(std::nullopt);
                timerMinutes_ = 0;
                emit timerChanged();
            }
        }
    }
    sync();
}

void Session::stationTick(std::optional<int> hour) {
    const auto gathering = defaults_->gather();
    const int h = hour ? *hour : localWholeHour();

    if (stationSettings_.daytimeAuto && !retailProfileID_.isEmpty() &&
        (!retailClockHour_ || *retailClockHour_ != h)) {
        if (const RetailPreset* preset = CommercialCatalog::data().preset(retailProfileID_)) {
            retailClockHour_ = h;
            applyingMode_ = true;
            setMix(preset->mix(mix_.seed, h));
            applyingMode_ = false;
        }
    }

    const bool maySpeak = playing_ && audio_->isRunning() && audio_->hasCore() &&
                          !programmeRunning() &&
                          !(modeConfigured_ && selectedMode_ == SoundMode::sleep);
    if (!maySpeak && !stationVoice_->previewing() && stationVoice_->speaking())
        stationVoice_->stop(QString());

    const std::int64_t step = audio_->hasCore() ? audio_->musicStep() : 0;
    const auto announcement = stationScheduler_.poll(step, maySpeak, stationSettings_);
    if (announcement && !stationVoice_->speaking())
        stationVoice_->speak(announcement->text, stationSettings_.voiceIdentifier,
                             stationSettings_.voiceVolume, volume_ * fadeFactor(), false);
}

} // namespace selvo
