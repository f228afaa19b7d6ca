#pragma once
// Rituals and journeys: starting one with the sound kept aside, its course through the ticks,
// ending it with that sound brought back, and the user's own rituals.
#include "model/Mix.h"
#include "programmes/JourneyRun.h"
#include "programmes/RitualDefinition.h"
#include "programmes/RitualRun.h"
#include "session/SoundScene.h"

#include <QObject>
#include <QUuid>
#include <optional>
#include <vector>

namespace selvo {

class Session;
class SettingsStore;
enum class SoundJourney;

// The sound saved before a ritual or journey, restored when it ends.
struct ProgrammeSnapshot {
    Mix mix;
    SoundScene scene = SoundScene::focus;
    bool adaptive = true;
    bool heart = false;
    bool weather = false;
    double balance = 0.5;
    double character = 0.5;
};

class ProgrammesController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool ritualRunning READ ritualRunning NOTIFY ritualRunningChanged)
    Q_PROPERTY(bool journeyRunning READ journeyRunning NOTIFY journeyRunningChanged)
    Q_PROPERTY(
        int journeyMinutes READ journeyMinutes WRITE setJourneyMinutes NOTIFY journeyMinutesChanged)
    Q_PROPERTY(bool ritualsRequested READ ritualsRequested WRITE setRitualsRequested NOTIFY
                   ritualsRequestedChanged)

  public:
    // `session` plays the programmes' sound; `store` keeps the user's rituals. Both outlive it.
    ProgrammesController(Session& session, SettingsStore& store, QObject* parent = nullptr);

    const std::optional<RitualRun>& ritual() const { return ritual_; }
    bool ritualRunning() const { return ritual_.has_value(); }
    const std::vector<RitualDefinition>& customRituals() const { return customRituals_; }
    const std::optional<JourneyRun>& journey() const { return journey_; }
    bool journeyRunning() const { return journey_.has_value(); }
    int journeyMinutes() const { return journeyMinutes_; }
    bool ritualsRequested() const { return ritualsRequested_; }
    bool programmeRunning() const { return ritual_.has_value() || journey_.has_value(); }

    void setJourneyMinutes(int minutes);
    void setRitualsRequested(bool requested);

    void startRitual(const RitualDefinition& definition);
    Q_INVOKABLE void skipRitualStep();
    // The id it was saved under (a built-in ritual gets a new one); nullopt when invalid.
    std::optional<QUuid> saveRitual(const RitualDefinition& definition);
    void startJourney(SoundJourney journey);
    void endRitual(bool pauseAudio);
    void endJourney(bool pauseAudio);
    // Ends a running ritual, then a running journey.
    void endProgrammes(bool pauseAudio);

    // The user's rituals as start-up read them.
    void restoreCustomRituals(std::vector<RitualDefinition> rituals);
    // Moves a running programme on by `dt` seconds of playing. False when it ended with it
    // (playback is then paused and the sound from before is back).
    bool advance(double dt);

  signals:
    // A programme started, moved on or ended.
    void programmeChanged();
    void ritualRunningChanged();
    void journeyRunningChanged();
    void customRitualsChanged();
    void journeyMinutesChanged();
    void ritualsRequestedChanged();

  private:
    ProgrammeSnapshot takeSnapshot() const;
    void restoreSnapshot(const ProgrammeSnapshot& snapshot);
    // The scene of the ritual step now playing.
    void followRitualStep();
    // Before a ritual or journey starts: the mode lets go of the sound, a running programme and
    // the timer end. Returns the sound as it is then, restored when the new programme ends.
    ProgrammeSnapshot beginProgramme();
    template <typename Run>
    void endProgramme(std::optional<Run>& run, std::optional<ProgrammeSnapshot>& snapshot,
                      void (ProgrammesController::*runningChanged)(), bool pauseAudio);

    Session& session_;
    SettingsStore& store_;
    std::optional<RitualRun> ritual_;
    std::vector<RitualDefinition> customRituals_;
    std::optional<ProgrammeSnapshot> ritualSnapshot_;
    std::optional<JourneyRun> journey_;
    int journeyMinutes_ = 30;
    std::optional<ProgrammeSnapshot> journeySnapshot_;
    bool ritualsRequested_ = false;
};

} // namespace selvo
