#pragma once
// The brand station and the venue presets: the station settings and the voice that reads the
// announcements, a venue preset applied with the listener's own sound kept aside, that sound
// brought back, the preset following the clock hour, and the station package and its import.
#include "session/ScheduledTask.h"
#include "station/RetailSessionSnapshot.h"
#include "station/StationScheduler.h"
#include "station/StationSettings.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

namespace selvo {

class Scheduler;
class Session;
class SettingsStore;
class StationVoice;
struct RetailPreset;
struct StationMixPackage;

class StationController : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        selvo::StationSettings stationSettings READ stationSettings NOTIFY stationSettingsChanged)
    Q_PROPERTY(QString stationStatus READ stationStatus NOTIFY stationStatusChanged)
    Q_PROPERTY(QString retailProfileID READ retailProfileID NOTIFY retailProfileIDChanged)

  public:
    // `session` plays the presets' sound, `store` keeps the station and the venue preset,
    // `scheduler` runs the station tick; all three outlive it.
    StationController(Session& session, SettingsStore& store, Scheduler& scheduler,
                      std::unique_ptr<StationVoice> voice, QObject* parent = nullptr);
    ~StationController() override;

    const StationSettings& stationSettings() const { return settings_; }
    const QString& stationStatus() const { return status_; }
    const QString& retailProfileID() const { return retailProfileID_; }
    const std::optional<RetailSessionSnapshot>& retailSnapshot() const { return retailSnapshot_; }
    StationVoice& stationVoice() const { return *voice_; }
    const StationScheduler& stationScheduler() const { return scheduler_; }

    void setStationSettings(const StationSettings& settings);
    void applyRetailPreset(const RetailPreset& preset);
    // Back to the sound from before the first preset.
    Q_INVOKABLE void restoreRetailMix();
    Q_INVOKABLE void previewStation();
    // The station studio's stop button: the voice falls silent with no status and the
    // announcement timing starts over (the text rotation goes on).
    Q_INVOKABLE void stopStationVoice();
    // The sound as heard, with the drum design, the station and the intent.
    StationMixPackage stationPackage() const;
    // Installs a package's sound; the station comes in switched off. Leaves playback paused.
    void importStationPackage(const StationMixPackage& package);
    // An edit of the sound lets go of the venue preset (not while a mode applies its own).
    void detachRetailForEdit();
    // The venue preset lets go of the sound: a sound mode was chosen.
    void leaveRetailProfile();
    void persistRetail();
    // The voice falls silent and the announcement timing starts over.
    void resetStation();

    // --- Ticks ------------------------------------------------------------------------------
    // The hourly venue preset, then the station's turn to speak.
    void stationTick(std::optional<int> hour = std::nullopt);
    // The venue preset of the current clock hour, when the day curve is on.
    void followDaytimeCurve();
    // Arms the station tick when the station has come on air.
    void followState();

    // Start-up: the stored station and venue preset, and the voice's callbacks.
    void restore();
    // The session goes: the ticks stop and the voice reports nothing more.
    void shutDown();

  signals:
    void stationSettingsChanged();
    void stationStatusChanged();
    void retailProfileIDChanged();
    void retailSnapshotChanged();

  private:
    void setRetailSnapshot(std::optional<RetailSessionSnapshot> snapshot);
    void setRetailProfileID(const QString& id);
    // The venue preset for this clock hour, when the day curve is on and the hour is new.
    void applyDaytimePreset(int hour);
    // Lets the station speak a due announcement at the start of a phrase.
    void stationSpeechTick();
    // Playing on a running output, no programme, no sleep mode.
    bool stationMaySpeak() const;
    // The station and its voice are on and may speak: the only time the station tick runs.
    bool stationOnAir() const;
    void armStationTick();
    // Forgets the hour the preset was applied for; the preset follows at the next tick.
    void forgetRetailHour();
    // The controller behind a callback's weak reference, or null once the session is going.
    static StationController* live(const QPointer<StationController>& self);

    Session& session_;
    SettingsStore& store_;
    Scheduler& timers_;
    std::unique_ptr<StationVoice> voice_;
    StationSettings settings_;
    QString status_;
    QString retailProfileID_;
    std::optional<RetailSessionSnapshot> retailSnapshot_;
    StationScheduler scheduler_;
    ScheduledTask stationTimer_;
    ScheduledTask daytimeCheck_;
    std::optional<int> retailClockHour_;
    bool going_ = false;
};

} // namespace selvo
