/*
 * Runs timed programmes, rituals made of steps and journeys with one fixed mix, by taking over the
 * session's settings and giving them back afterwards. Starting one ends whatever ran before,
 * stores the listener's settings and then applies its own. Periodic calls to advance() move the
 * elapsed time, change the scene at step borders and end the programme when its time is up. Both
 * kinds finish through one shared template, so signals, restoring and syncing happen in the same
 * order.
 */
#include "session/ProgrammesController.h"

#include "programmes/SoundJourney.h"
#include "programmes/StoredRituals.h"
#include "session/ModesController.h"
#include "session/Session.h"
#include "session/SettingsKeys.h"
#include "session/SettingsStore.h"

#include <algorithm>

namespace selvo {

namespace {

// Scenes and intents are matched by raw value; an intent without a scene of the same value gets
// focus.
SoundScene sceneOfIntent(RitualIntent intent) {
    return soundSceneFromRawValue(rawValue(intent)).value_or(SoundScene::focus);
}

} // namespace

ProgrammesController::ProgrammesController(Session& session, SettingsStore& store, QObject* parent)
    : QObject(parent), session_(session), store_(store) {}

void ProgrammesController::setJourneyMinutes(int minutes) {
    if (journeyMinutes_ == minutes) return;
    journeyMinutes_ = minutes;
    emit journeyMinutesChanged();
}

void ProgrammesController::setRitualsRequested(bool requested) {
    if (ritualsRequested_ == requested) return;
    ritualsRequested_ = requested;
    emit ritualsRequestedChanged();
}

// Only replaces the list: nothing is signalled and nothing is written back to the store.
void ProgrammesController::restoreCustomRituals(std::vector<RitualDefinition> rituals) {
    customRituals_ = std::move(rituals);
}

// The values are matched to the snapshot's fields by position, so their order here must follow the
// struct.
ProgrammeSnapshot ProgrammesController::takeSnapshot() const {
    const Session& s = session_;
    return {s.mix(),         s.scene(),   s.adaptive(), s.heartSync(),
            s.weatherSync(), s.balance(), s.character()};
}

void ProgrammesController::restoreSnapshot(const ProgrammeSnapshot& s) {
    // The scene goes back before the mix, so that the stored mix has the last word over whatever
    // the scene change leaves.
    session_.setScene(s.scene);
    session_.setMix(s.mix);
    session_.setAdaptive(s.adaptive);
    session_.setHeartSync(s.heart);
    session_.setWeatherSync(s.weather);
    session_.setBalance(s.balance);
    session_.setCharacter(s.character);
}

void ProgrammesController::followRitualStep() {
    if (ritual_) session_.setScene(sceneOfIntent(ritual_->sample().step.intent));
}

// The order matters: ending the old programme restores the listener's settings, and only then is
// the new snapshot taken. Taken earlier, it would hold the old programme's settings. The timer is
// cleared and is not part of the snapshot.
ProgrammeSnapshot ProgrammesController::beginProgramme() {
    session_.modes().releaseModeOwnership();
    endProgrammes(false);
    session_.setTimer(0);
    return takeSnapshot();
}

void ProgrammesController::startRitual(const RitualDefinition& definition) {
    // Checked before anything is touched, so a refused ritual leaves a running programme going.
    if (!definition.valid()) {
        session_.setError(QStringLiteral("Проверь этапы ритуала: 1–12 этапов, до 12 часов всего."));
        return;
    }
    ritualSnapshot_ = beginProgramme();
    // The run starts from the mix, character and balance just restored, with no time elapsed.
    ritual_ = RitualRun{definition, session_.mix(), session_.character(), session_.balance(), 0.0};
    emit programmeChanged();
    emit ritualRunningChanged();
    session_.setAdaptive(false);
    session_.setHeartSync(false);
    session_.setWeatherSync(false);
    session_.setScene(sceneOfIntent(definition.steps.front().intent));
    session_.play();
}

void ProgrammesController::skipRitualStep() {
    if (!ritual_) return;
    ritual_->skip();
    emit programmeChanged();
    // Skipping the last step ends the ritual like its natural end, with a pause.
    if (ritual_->finished()) {
        endRitual(true);
        return;
    }
    followRitualStep();
    session_.sync();
}

std::optional<QUuid> ProgrammesController::saveRitual(const RitualDefinition& definition) {
    if (!definition.valid()) return std::nullopt;
    RitualDefinition saved = definition;
    // A modified built-in ritual becomes a custom one beside the original.
    if (RitualDefinition::isLibraryId(saved.id)) saved.id = QUuid::createUuid();
    const auto same =
        std::find_if(customRituals_.begin(), customRituals_.end(),
                     [&saved](const RitualDefinition& r) { return r.id == saved.id; });
    // A known id is replaced in place and keeps its position; a new one goes to the end.
    if (same != customRituals_.end())
        *same = saved;
    else
        customRituals_.push_back(saved);
    emit customRitualsChanged();

    // The whole list is stored each time; if encoding yields nothing, the store keeps its earlier
    // data.
    if (const auto data = StoredRituals::encode(customRituals_))
        store_.setData(settings::rituals.key(), *data);
    return saved.id;
}

void ProgrammesController::startJourney(SoundJourney journey) {
    journeySnapshot_ = beginProgramme();
    // The length is fixed here in seconds, 20 minutes giving 1200, so a later change of the
    // minutes does not affect a running journey.
    journey_ = JourneyRun{journey, double(journeyMinutes_) * 60.0, 0.0};
    emit programmeChanged();
    emit journeyRunningChanged();
    session_.setScene(SoundScene::relax);
    session_.setMix(journeyMix(journey));
    session_.setAdaptive(false);
    session_.setHeartSync(false);
    session_.setWeatherSync(false);
    session_.setBalance(0.65);
    session_.setCharacter(0.2);
    session_.play();
}

// The pause is asked for even when nothing runs; the rest then does nothing. The run is cleared
// before the signals, so listeners already see it as ended, and the settings come back after them.
template <typename Run>
void ProgrammesController::endProgramme(std::optional<Run>& run,
                                        std::optional<ProgrammeSnapshot>& snapshot,
                                        void (ProgrammesController::*runningChanged)(),
                                        bool pauseAudio) {
    if (pauseAudio) session_.pause();
    if (!run) return;
    run.reset();
    emit programmeChanged();
    emit(this->*runningChanged)();
    if (snapshot) restoreSnapshot(*snapshot);
    snapshot.reset();
    session_.sync();
}

void ProgrammesController::endRitual(bool pauseAudio) {
    endProgramme(ritual_, ritualSnapshot_, &ProgrammesController::ritualRunningChanged, pauseAudio);
}

void ProgrammesController::endJourney(bool pauseAudio) {
    endProgramme(journey_, journeySnapshot_, &ProgrammesController::journeyRunningChanged,
                 pauseAudio);
}

void ProgrammesController::endProgrammes(bool pauseAudio) {
    endRitual(pauseAudio);
    endJourney(pauseAudio);
}

// The time step is in seconds. Returns false when a programme ended during this call, with the
// audio paused and the settings restored.
bool ProgrammesController::advance(double dt) {
    if (ritual_) {
        // Comparing the index before and after sets the scene only at a step border, not on every
        // tick.
        const int before = ritual_->sample().index;
        ritual_->elapsed += dt;
        emit programmeChanged();
        if (ritual_->definition.steps.empty() ||
            ritual_->elapsed >= ritual_->definition.totalDuration()) {
            // Ending clears the run, so the function must return before the sample below would
            // read it.
            endRitual(true);
            return false;
        }
        if (ritual_->sample().index != before) followRitualStep();
    }
    if (journey_) {
        journey_->elapsed += dt;
        emit programmeChanged();
        if (journey_->finished()) {
            endJourney(true);
            return false;
        }
    }
    return true;
}

} // namespace selvo
