// Rituals and journeys: starting, skipping, ending with the sound from before restored, and
// saving the user's rituals.
#include "session/Session.h"

#include "programmes/StoredRituals.h"
#include "session/SettingsKeys.h"

namespace selvo {

namespace {

// Matches by raw value, so an intent finds its scene only while both enums share the same text; an
// unmatched one becomes focus.
SoundScene sceneOfIntent(RitualIntent intent) {
    return soundSceneFromRawValue(rawValue(intent)).value_or(SoundScene::focus);
}

} // namespace

ProgrammeSnapshot Session::takeProgrammeSnapshot() const {
    // Filled by position, so the order here must follow the fields of ProgrammeSnapshot.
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

// The snapshot is taken last. Ending a running programme first brings back the listener's sound,
// so the new snapshot holds that sound and not the one of the programme being replaced. A mode
// that is just being applied keeps its configured flag.
ProgrammeSnapshot Session::beginProgramme() {
    if (modeConfigured_ && !applyingMode_) {
        setModeConfigured(false);
        persistModeState();
    }
    endProgrammes(false);
    setTimer(0);
    return takeProgrammeSnapshot();
}

void Session::startRitual(const RitualDefinition& definition) {
    // Checked before anything changes, so a refused ritual leaves the current sound and programme
    // alone; it also ensures that steps.front() below has a step.
    if (!definition.valid()) {
        setError(QStringLiteral("Проверь этапы ритуала: 1–12 этапов, до 12 часов всего."));
        return;
    }
    ritualSnapshot_ = beginProgramme();
    ritual_ = RitualRun{definition, mix_, character_, balance_, 0.0};
    emit programmeChanged();
    // Switched off for the length of the ritual; the snapshot taken above already holds their
    // earlier values and brings them back at the end.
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
    // Skipping the last step ends the ritual and pauses. The return is needed because ritual_ is
    // empty from then on.
    if (ritual_->finished()) {
        endRitual(true);
        return;
    }
    followRitualStep();
    sync();
}

// Returns the id actually stored, which differs from the given one when a library ritual was
// edited; an invalid definition gives no id and changes nothing.
std::optional<QUuid> Session::saveRitual(const RitualDefinition& definition) {
    if (!definition.valid()) return std::nullopt;
    RitualDefinition saved = definition;
    // A modified built-in ritual becomes a custom one beside the original.
    if (RitualDefinition::isLibraryId(saved.id)) saved.id = QUuid::createUuid();
    // A ritual with a known id is replaced in place and keeps its position in the list; a new one
    // goes to the end.
    const auto same =
        std::find_if(customRituals_.begin(), customRituals_.end(),
                     [&saved](const RitualDefinition& r) { return r.id == saved.id; });
    if (same != customRituals_.end())
        *same = saved;
    else
        customRituals_.push_back(saved);
    emit customRitualsChanged();

    if (const auto data = StoredRituals::encode(customRituals_))
        storeData(settings::rituals, *data);
    return saved.id;
}

void Session::startJourney(SoundJourney journey) {
    journeySnapshot_ = beginProgramme();
    // The minutes are turned into seconds here, 10 giving 600, so changing journeyMinutes_ later
    // does not alter a journey under way.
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

// Shared by rituals and journeys. A requested pause happens even when no programme runs; the rest
// needs a run. The run is cleared before the sound is restored, so the setters and slots reached
// from here find it already over. The snapshot is cleared only afterwards, because the restore
// reads it by reference.
template <typename Run>
void Session::endProgramme(std::optional<Run>& run, std::optional<ProgrammeSnapshot>& snapshot,
                           bool pauseAudio) {
    if (pauseAudio) pause();
    if (!run) return;
    run.reset();
    emit programmeChanged();
    if (snapshot) restoreProgrammeSnapshot(*snapshot);
    snapshot.reset();
    sync();
}

void Session::endRitual(bool pauseAudio) {
    endProgramme(ritual_, ritualSnapshot_, pauseAudio);
}

void Session::endJourney(bool pauseAudio) {
    endProgramme(journey_, journeySnapshot_, pauseAudio);
}

void Session::endProgrammes(bool pauseAudio) {
    endRitual(pauseAudio);
    endJourney(pauseAudio);
}

} // namespace selvo
