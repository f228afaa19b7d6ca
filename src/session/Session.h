#pragma once
// The one model object of the application. It holds the sound and every setting, persists
// them in the settings store, owns the long-lived services and the live audio output, and is the
// only object that drives the synthesis core. It lives on the main thread; views bind to its
// properties and call its operations.
//
// Every assignment of a field with a change hook runs that hook, changed or not (the hooks clean,
// push the sound and store). The change signal of a property fires only on a real change.
#include "adaptation/DailyRhythm.h"
#include "adaptation/HeartTempoFollower.h"
#include "model/DrumDesign.h"
#include "model/Mix.h"
#include "session/Favorite.h"
#include "session/ScheduledTask.h"
#include "session/SettingsKeys.h"
#include "session/SoundScene.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace selvo {

class AudioEngine;
class GlobalHotKey;
class HeartRate;
class ModesController;
class NowPlaying;
class ProgrammesController;
class Scheduler;
class SettingsStore;
class SleepNotifier;
class SleepStore;
class StationController;
class StationVoice;
class Weather;
class WallClock;
struct NowPlayingCommands;
struct NowPlayingPresentation;
struct SessionParameters;
struct LayerShape;
enum class MusicTheme;
enum class RhythmPreset;
enum class SoundJourney;
enum class SoundLayer;

using NowPlayingFactory = std::function<std::unique_ptr<NowPlaying>(NowPlayingCommands)>;
using GlobalHotKeyFactory = std::function<std::unique_ptr<GlobalHotKey>(std::function<void()>)>;

// What the session is built with. Services left empty get quiet stand-ins, so a session in a
// test needs only a store, clocks, a scheduler and an audio engine.
struct SessionEnvironment {
    SessionEnvironment();
    SessionEnvironment(SessionEnvironment&&) noexcept;
    SessionEnvironment& operator=(SessionEnvironment&&) noexcept;
    ~SessionEnvironment();

    SettingsStore* defaults = nullptr;    // not owned; outlives the session
    std::function<double()> heartClock;   // seconds, monotonic; default: SystemMonotonicClock
    const WallClock* wallClock = nullptr; // calendar time; not owned
    Scheduler* scheduler = nullptr;       // delayed work; not owned
    // The ticks on `scheduler`: the 0.5 s advance (once a minute while stopped) and the 0.1 s
    // station tick while the station is on air.
    bool startTicker = false;
    bool listenForSystemSleep = false; // logind's PrepareForSleep over the system bus

    std::unique_ptr<StationVoice> stationVoice;
    std::unique_ptr<SleepStore> sleepLog;
    std::unique_ptr<HeartRate> heart;
    std::unique_ptr<Weather> weather;
    std::unique_ptr<AudioEngine> audio;
    NowPlayingFactory makeNowPlaying;     // called on the first successful play
    GlobalHotKeyFactory makeGlobalHotKey; // called once by registerGlobalHotKey
};

class Session : public QObject {
    Q_OBJECT
    Q_PROPERTY(selvo::DrumDesign drumDesign READ drumDesign NOTIFY drumDesignChanged)
    Q_PROPERTY(QString scene READ sceneName WRITE setSceneName NOTIFY sceneChanged)
    Q_PROPERTY(selvo::Mix mix READ mix WRITE setMix NOTIFY mixChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(bool adaptive READ adaptive WRITE setAdaptive NOTIFY adaptiveChanged)
    Q_PROPERTY(double character READ character WRITE setCharacter NOTIFY characterChanged)
    Q_PROPERTY(double balance READ balance WRITE setBalance NOTIFY balanceChanged)
    Q_PROPERTY(double wakeHour READ wakeHour WRITE setWakeHour NOTIFY wakeHourChanged)
    Q_PROPERTY(double sleepHour READ sleepHour WRITE setSleepHour NOTIFY sleepHourChanged)
    Q_PROPERTY(
        double cycleMinutes READ cycleMinutes WRITE setCycleMinutes NOTIFY cycleMinutesChanged)
    Q_PROPERTY(bool cycles READ cycles WRITE setCycles NOTIFY cyclesChanged)
    Q_PROPERTY(bool heartSync READ heartSync WRITE setHeartSync NOTIFY heartSyncChanged)
    Q_PROPERTY(bool weatherSync READ weatherSync WRITE setWeatherSync NOTIFY weatherSyncChanged)
    Q_PROPERTY(int timerMinutes READ timerMinutes NOTIFY timerMinutesChanged)
    Q_PROPERTY(QVariant remaining READ remainingValue NOTIFY remainingChanged)
    Q_PROPERTY(bool pomodoro READ pomodoro NOTIFY pomodoroChanged)
    Q_PROPERTY(bool breakTime READ breakTime NOTIFY breakTimeChanged)
    Q_PROPERTY(double elapsed READ elapsed NOTIFY elapsedChanged)
    Q_PROPERTY(int appearanceSelection READ appearanceSelection WRITE setAppearanceSelection NOTIFY
                   appearanceSelectionChanged)
    Q_PROPERTY(int appearanceKey READ appearanceKey NOTIFY appearanceKeyChanged)
    Q_PROPERTY(QString error READ errorText WRITE setErrorText NOTIFY errorChanged)
    Q_PROPERTY(
        double effectiveMusicTempo READ effectiveMusicTempo NOTIFY effectiveMusicTempoChanged)
    Q_PROPERTY(QString phaseName READ phaseName NOTIFY sessionChanged)
    Q_PROPERTY(QUrl communityURL READ communityURL CONSTANT)

  public:
    explicit Session(SessionEnvironment environment, QObject* parent = nullptr);
    ~Session() override;

    // --- Published state --------------------------------------------------------------------
    const DrumDesign& drumDesign() const { return drumDesign_; }
    SoundScene scene() const { return scene_; }
    QString sceneName() const { return rawValue(scene_); }
    const Mix& mix() const { return mix_; }
    double volume() const { return volume_; }
    bool playing() const { return playing_; }
    bool adaptive() const { return adaptive_; }
    double character() const { return character_; }
    double balance() const { return balance_; }
    double wakeHour() const { return wakeHour_; }
    double sleepHour() const { return sleepHour_; }
    double cycleMinutes() const { return cycleMinutes_; }
    bool cycles() const { return cycles_; }
    bool heartSync() const { return heartSync_; }
    bool weatherSync() const { return weatherSync_; }
    int timerMinutes() const { return timerMinutes_; }
    const std::optional<double>& remaining() const { return remaining_; }
    QVariant remainingValue() const { return remaining_ ? QVariant(*remaining_) : QVariant(); }
    double elapsed() const { return elapsed_; }
    int appearanceSelection() const { return appearanceSelection_; }
    const std::optional<QString>& error() const { return error_; }
    QString errorText() const { return error_.value_or(QString()); }
    const QList<Favorite>& favorites() const { return favorites_; }
    bool pomodoro() const { return pomodoro_; }
    bool breakTime() const { return breakTime_; }
    double effectiveMusicTempo() const { return effectiveMusicTempo_; }
    // The community web page, read from the settings at start-up: an http or https address
    // whose fragment is "community", else empty (the views then offer no link).
    const QUrl& communityURL() const { return communityURL_; }
    static QUrl validCommunityURL(const QString& text);
    // The weather data's home page as the settings give it; the views link it only when it is
    // a web address.
    const QString& weatherAttributionURL() const { return weatherAttributionURL_; }

    // --- Owned services ---------------------------------------------------------------------
    SleepStore& sleepLog() const { return *sleepLog_; }
    HeartRate& heart() const { return *heart_; }
    Weather& weather() const { return *weather_; }
    AudioEngine& audio() const { return *audio_; }
    GlobalHotKey* globalHotKey() const { return globalHotKey_.get(); }
    NowPlaying* nowPlaying() const { return nowPlaying_.get(); }
    const HeartTempoFollower& heartTempoFollower() const { return heartTempoFollower_; }

    // --- Area controllers -------------------------------------------------------------------
    ProgrammesController& programmes() const { return *programmes_; }
    StationController& station() const { return *station_; }
    ModesController& modes() const { return *modes_; }
    // A ritual or a journey is running.
    bool programmeRunning() const;

    // --- Setters with change hooks ----------------------------------------------------------
    // Views write these freely and each keeps what start-up would read back: the volume and
    // character and balance are clamped into 0 to 1 (a volume that is not finite gives 0.5,
    // a character or balance that is not a number gives 0), hours wrapped into 0 to 24 (not
    // finite keeps the hour), the cycle length clamped into 60 to 120 minutes (not-a-number
    // gives 60), an appearance other than a theme number 0 to 6 reads -1 (follow the music).
    void setVolume(double volume);
    void setScene(SoundScene scene);
    void setSceneName(const QString& raw); // an unknown name is ignored
    void setAdaptive(bool adaptive);
    void setCharacter(double character);
    void setBalance(double balance);
    void setHeartSync(bool heartSync);
    void setAppearanceSelection(int selection);
    void setWeatherSync(bool weatherSync);
    void setCycles(bool cycles);
    void setWakeHour(double hour);
    void setSleepHour(double hour);
    void setCycleMinutes(double minutes);
    void setError(std::optional<QString> error);
    void setErrorText(const QString& text); // empty clears
    // Assigns the mix with its change hook: retail detach, mode ownership, sync, saveMix.
    void setMix(const Mix& mix);
    // A step along a mode's arc, inside the tick: the mix and the character are assigned
    // without a push or a store (the tick pushes the sound once at its end).
    void takeArcStep(const Mix& mix);
    // A layer edit from the studio: the mix (and the character) assigned without a "lastMix"
    // write, then the save debounced.
    void assignEditedMix(const Mix& mix, std::optional<double> character = std::nullopt);
    void setDrumDesign(const DrumDesign& design);

    // --- Playback ---------------------------------------------------------------------------
    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    // Pause while playing, else play.
    Q_INVOKABLE void togglePlay();
    void updateSleepTracking();
    Q_INVOKABLE void registerGlobalHotKey();

    // --- Parameter push ---------------------------------------------------------------------
    Mix effectiveMix() const;
    double effectiveCharacter() const;
    double effectiveBalance() const;
    bool heartFollowActive() const;
    double actualBPM() const;
    double fadeFactor() const;
    // Whether the daily rhythm shapes the sound: adaptive with an awake span of 6 to 20 hours.
    bool rhythmActive() const;
    // The day curve of the wake hour, the sleep hour and the cycle length; a fresh value on
    // every read.
    DailyRhythm rhythm() const { return DailyRhythm{wakeHour_, sleepHour_, cycleMinutes_}; }
    // The local clock hour the day curve is read at, to the whole second.
    double rhythmHour() const;
    // The 37 values for the current state; advances nothing.
    SessionParameters parameters(double musicTempo) const;
    // Pushes every parameter; writes reach the core only while the engine holds one.
    void sync();

    // --- Ticks ------------------------------------------------------------------------------
    void advance();
    // The session runs its own ticks.
    bool ticking() const { return ticking_; }

    // --- Now playing ------------------------------------------------------------------------
    NowPlayingPresentation nowPlayingPresentation() const;
    void publishNowPlaying();
    bool canChangeNowPlayingTheme() const;
    void changeNowPlayingTheme(int step);
    QString phaseName() const;
    // The local time of day as the clock shows it ("HH:mm"): the studio's day line.
    QString clockTime() const;
    // Seconds as "mm:ss", rounded up; negative, NaN and infinities read "00:00", minutes are
    // not wrapped into hours.
    static QString clock(double seconds);
    int appearanceKey() const;

    // --- Persistence ------------------------------------------------------------------------
    void saveMix();
    void persistFavorites();
    void scheduleLayerPersistence();
    void flushLayerEdits();

    // The local clock hour as a whole number, 0 to 23 (0 when the clock gives no number).
    int localWholeHour() const;

    // --- Favourites, timer and work/break cycle ---------------------------------------------
    // Keeps the sound as heard, named after the scene and the time.
    Q_INVOKABLE void saveFavorite();
    void loadFavorite(const Favorite& favorite);
    // Every favourite with this id; the list is written even when none matched.
    Q_INVOKABLE void removeFavorite(const QUuid& id);
    // Renames every favourite with this id and writes the list.
    Q_INVOKABLE void renameFavorite(const QUuid& id, const QString& name);
    // Replaces the whole list and writes it.
    void setFavorites(const QList<Favorite>& favorites);
    // Minutes of 0 or less switch the timer off.
    Q_INVOKABLE void setTimer(int minutes);
    Q_INVOKABLE void startPomodoro();
    Q_INVOKABLE void cancelPomodoro();

    // --- Mix files (the dialogs are the views'; the session takes their answers) ------------
    // The file name a save dialog suggests for a favourite.
    static QString suggestedExportName(const Favorite& favorite);
    // Writes the favourite as a mix file at `target`, replacing it atomically.
    void exportFavorite(const Favorite& favorite, const QUrl& target);
    // Reads a mix file, adds it to the favourites and plays its sound.
    Q_INVOKABLE void importRecipe(const QUrl& url);
    void importRecipe(const QString& path) { importRecipe(QUrl::fromLocalFile(path)); }

    // The application's quit: stops the voice, stores pending state, withdraws now playing.
    void terminate();

  signals:
    // A change of the session as a whole (the minute moved on, a heart reading, the hot key).
    void sessionChanged();
    void drumDesignChanged();
    void sceneChanged();
    void mixChanged();
    void volumeChanged();
    void playingChanged();
    void adaptiveChanged();
    void characterChanged();
    void balanceChanged();
    void wakeHourChanged();
    void sleepHourChanged();
    void cycleMinutesChanged();
    void cyclesChanged();
    void heartSyncChanged();
    void weatherSyncChanged();
    // Something of the timer changed: one of the four signals below.
    void timerChanged();
    void timerMinutesChanged();
    void remainingChanged();
    void pomodoroChanged();
    void breakTimeChanged();
    void elapsedChanged();
    void appearanceSelectionChanged();
    // The appearance in use changed: another selection, or the music's theme while following it.
    void appearanceKeyChanged();
    // The wake hour, the sleep hour or the cycle length changed.
    void rhythmChanged();
    void errorChanged();
    void favoritesChanged();
    void effectiveMusicTempoChanged();

  private:
    // Start-up, in its fixed order.
    void restoreSettings();
    void wireServices();
    // Something start-up could not read, added to the error alert.
    void reportStartupProblem(const QString& message);
    // The timers behind the ticks, each running only while it has work.
    void startTicks();
    void armAdvance(double delaySeconds, bool coarse);
    void armAdvanceForState();
    void followStateInTicks();

    void setPlaying(bool playing);
    void pushDrumDesign();
    QDateTime nowDate() const;
    void publishNowPlaying(const Mix& effective);
    NowPlayingPresentation nowPlayingPresentation(const Mix& effective) const;
    SessionParameters parameters(const Mix& effective, double musicTempo) const;
    int appearanceKeyFor(const Mix& effective) const;
    void publishAppearanceKey(const Mix& effective);
    // The session behind a callback's weak reference, or null once it is gone or going.
    static Session* live(const QPointer<Session>& self);
    std::optional<double> dayLevelNow() const;
    void onHeartReading(std::optional<int> bpm);
    void onAudioFailure(const QString& message);
    void setRemaining(std::optional<double> remaining);
    // What the timer's properties read, taken before a change so that each property's signal
    // fires only when its value moved.
    struct TimerFacts {
        int minutes;
        std::optional<double> remaining;
        bool pomodoro;
        bool breakTime;
    };
    TimerFacts timerFacts() const { return {timerMinutes_, remaining_, pomodoro_, breakTime_}; }
    void publishTimer(const TimerFacts& before);

    // The change hook shared by the wake hour, the sleep hour and the cycle length.
    void setRhythmField(double& field, double value, void (Session::*changed)(),
                        const SettingKey& key);

    // Settings store access.
    bool stored(const SettingKey& key) const;
    std::optional<QByteArray> storedData(const SettingKey& key) const;
    std::optional<QString> storedText(const SettingKey& key) const;
    void store(const SettingKey& key, double value);
    void store(const SettingKey& key, int value);
    void store(const SettingKey& key, bool value);
    void store(const SettingKey& key, const QString& value);
    void storeData(const SettingKey& key, const QByteArray& data);

    // First in, last out: the voice it holds may still report while the rest goes.
    std::unique_ptr<StationController> station_;
    // Before the mix's first assignment: the mix's change hook asks it about ownership.
    std::unique_ptr<ModesController> modes_;
    DrumDesign drumDesign_;
    bool preparedModeSession_ = false; // the owning mode composed afresh for this run
    SoundScene scene_ = SoundScene::focus;
    Mix mix_ = sceneMix(SoundScene::focus);
    double volume_ = settings::volume.defaultValue;
    bool playing_ = false;
    bool adaptive_ = settings::adaptive.defaultValue != 0;
    double character_ = settings::character.defaultValue;
    double balance_ = settings::balance.defaultValue;
    double wakeHour_ = settings::wakeHour.defaultValue;
    double sleepHour_ = settings::sleepHour.defaultValue;
    double cycleMinutes_ = settings::cycleMinutes.defaultValue;
    bool cycles_ = settings::cycles.defaultValue != 0;
    bool heartSync_ = settings::heartSync.defaultValue != 0;
    bool weatherSync_ = false;
    int timerMinutes_ = 0;
    std::optional<double> remaining_;
    double elapsed_ = 0.0;
    int appearanceSelection_ = int(settings::appearanceSelection.defaultValue);
    std::optional<QString> error_;
    QList<Favorite> favorites_;
    bool pomodoro_ = false;
    bool breakTime_ = false;
    std::unique_ptr<ProgrammesController> programmes_;
    std::unique_ptr<SleepStore> sleepLog_;
    std::unique_ptr<HeartRate> heart_;
    std::unique_ptr<Weather> weather_;
    std::unique_ptr<AudioEngine> audio_;
    SettingsStore* defaults_;
    std::function<double()> heartClock_;
    HeartTempoFollower heartTempoFollower_;
    double effectiveMusicTempo_ = 64.0;
    bool ticking_ = false; // the session runs its own ticks (startTicker)
    ScheduledTask tick_;
    bool tickWhilePlaying_ = false; // the cadence `tick_` was set for
    double lastTick_ = 0.0;         // wall-clock seconds
    std::int64_t lastRhythmMinute_ = -1;
    ScheduledTask stopWork_;
    SleepNotifier* sleepNotifier_ = nullptr;
    QMetaObject::Connection terminateConnection_;
    std::optional<Mix> preBreakMix_;
    std::unique_ptr<GlobalHotKey> globalHotKey_;
    std::unique_ptr<NowPlaying> nowPlaying_;
    bool editingLayerShape_ = false;
    ScheduledTask layerPersistWork_;

    const WallClock* wallClock_;
    Scheduler* scheduler_;
    NowPlayingFactory makeNowPlaying_;
    GlobalHotKeyFactory makeGlobalHotKey_;

    int publishedAppearanceKey_ = 0;
    QUrl communityURL_;
    QString weatherAttributionURL_;
    // Set first thing in the destructor: nothing reported from then on reaches the session.
    bool going_ = false;
};

} // namespace selvo
