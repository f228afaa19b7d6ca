// Rituals and journeys: starting, skipping, ending with the sound from before restored, and
// saving the user's rituals.
#include "session/Session.h"

#include "programmes/StoredRituals.h"
#include "session/SettingsKeys.h"

namespace selvo {

namespace {

SoundScene sceneOfIntent(RitualIntent intent) {
    return soundSceneFromRawValue(rawValue(intent)).value_or(SoundScene::focus);
}

} // namespace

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

void Session::followRitualStep() {
    if (ritual_) setScene(sceneOfIntent(ritual_->sample().step.intent));
}

void Session::startRitual(const RitualDefinition& definition) {
    if (!definition.valid()) {
        setError(QStringLiteral("Проверь этапы ритуала: 1–12 этапов, до 12 часов всего."));
        return;
    }
    if (modeConfigured_ && !applyingMode_) {
        setModeConfigured(false);
        persistModeState();
    }
    endRitual(false);
    endJourney(false);
    setTimer(0);
    ritualSnapshot_ = takeProgrammeSnapshot();
    ritual_ = RitualRun{definition, mix_, character_, balance_, 0.0};
    emit programmeChanged();
    setAdaptive(false);
    setHeartSync(false);
    setWeatherSync(false);
    setScene(sceneOfIntent(definition.steps.front().intent));
    play();
}

void Session::skipRitualStep() {
    if (!ritual_) return;
    ritual_->skip();
    emit programmeChanged();
    if (ritual_->finished()) {
        endRitual(true);
        return;
    }
    followRitualStep();
    sync();
}

std::optional<QUuid> Session::saveRitual(const RitualDefinition& definition) {
    if (!definition.valid()) return std::nullopt;
    RitualDefinition saved = definition;
    // A modified built-in ritual becomes a custom one beside the original.
    if (RitualDefinition::isLibraryId(saved.id)) saved.id = QUuid::createUuid();
    const auto same =
        std::find_if(customRituals_.begin(), customRituals_.end(),
                     [&saved](const RitualDefinition& r) { return r.id == saved.id; });
    if (same != customRituals_.end())
        *same = saved;
    else
        customRituals_.push_back(saved);
    emit customRitualsChanged();

    if (const auto data = StoredRituals::encode(customRituals_)) {
        // What could not be read at start-up is kept aside before it is overwritten.
        if (!unreadRituals_.isEmpty()) {
            storeData(settings::ritualsBackup, unreadRituals_);
            unreadRituals_.clear();
        }
        storeData(settings::rituals, *data);
    }
    return saved.id;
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
