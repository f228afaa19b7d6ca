/*
 * Builds the session from its environment, restores the stored settings and holds the change hooks
 * behind its setters. A hook cleans its value, assigns it through assignPublished, pushes the
 * sound with sync where it is affected and then writes the store; start-up runs the same hooks, so
 * stored values get the same cleaning. Sound borrowed by a programme, a mode or a layer edit in
 * progress is kept out of the store through checks on programmeRunning, modeTransient and
 * editingLayerShape_. Service callbacks reach the session through live, and the destructor sets
 * going_ before it takes anything apart.
 */
#include "session/Session.h"

#include "adaptation/GlobalHotKey.h"
#include "adaptation/HeartRate.h"
#include "adaptation/NowPlaying.h"
#include "adaptation/QuietHeartRate.h"
#include "adaptation/QuietWeather.h"
#include "adaptation/Weather.h"
#include "model/Json.h"
#include "model/ModeCatalogue.h"
#include "model/Numbers.h"
#include "programmes/StoredRituals.h"
#include "session/AdaptationServices.h"
#include "session/AudioEngine.h"
#include "session/ChangeSignals.h"
#include "session/ModesController.h"
#include "session/ProgrammesController.h"
#include "session/Scheduler.h"
#include "session/SettingsKeys.h"
#include "session/SettingsStore.h"
#include "session/SleepNotifier.h"
#include "session/StationController.h"
#include "session/StoredFavorites.h"
#include "session/SystemMonotonicClock.h"
#include "session/WallClock.h"
#include "sleep/QuietSleepStore.h"
#include "sleep/SleepStore.h"
#include "station/QuietStationVoice.h"
#include "station/StationVoice.h"

#include <QCoreApplication>
#include <cmath>

namespace selvo {

namespace {

// An hour wrapped into the day; one that is not finite gives `fallback`.
double wrappedHourOr(double v, double fallback) {
    // Relies on wrap giving NaN for infinities as well; 25.5 comes back as 1.5.
    const double hour = DailyRhythm::wrap(v);
    return std::isnan(hour) ? fallback : hour;
}

} // namespace

// Defined here because the header only forward-declares the services, and a unique_ptr needs the
// complete type to delete what it holds.
SessionEnvironment::SessionEnvironment() = default;
SessionEnvironment::SessionEnvironment(SessionEnvironment&&) noexcept = default;
SessionEnvironment& SessionEnvironment::operator=(SessionEnvironment&&) noexcept = default;
SessionEnvironment::~SessionEnvironment() = default;

// The store and the scheduler must not be null: the initialiser list dereferences them before the
// body runs. The audio engine and the wall clock are required too, while the voice, sleep log,
// heart and weather services fall back to quiet ones.
Session::Session(SessionEnvironment env, QObject* parent)
    : QObject(parent),
      station_(std::make_unique<StationController>(
          *this, *env.defaults, *env.scheduler,
          env.stationVoice ? std::move(env.stationVoice) : std::make_unique<QuietStationVoice>())),
      modes_(std::make_unique<ModesController>(*this, *env.defaults)),
      programmes_(std::make_unique<ProgrammesController>(*this, *env.defaults)),
      sleepLog_(env.sleepLog ? std::move(env.sleepLog) : std::make_unique<QuietSleepStore>()),
      heart_(env.heart ? std::move(env.heart) : std::make_unique<QuietHeartRate>()),
      weather_(env.weather ? std::move(env.weather) : std::make_unique<QuietWeather>()),
      audio_(std::move(env.audio)), defaults_(env.defaults),
      heartClock_(env.heartClock ? std::move(env.heartClock)
                                 : [] { return SystemMonotonicClock().seconds(); }),
      wallClock_(env.wallClock), scheduler_(env.scheduler),
      makeNowPlaying_(std::move(env.makeNowPlaying)),
      makeGlobalHotKey_(std::move(env.makeGlobalHotKey)) {
    Q_ASSERT(defaults_ && scheduler_ && audio_ && wallClock_);
    lastTick_ = wallClock_->epochSeconds();
    // Before anything is stored: a save that fails from the first one on is shown.
    defaults_->setOnSaveFailure([self = QPointer<Session>(this)](const QString& message) {
        if (Session* s = live(self)) s->setErrorText(message);
    });
    reportStartupProblem(defaults_->loadProblem());
    // Said now, not only in the sleep window: without it this run's listening records go unkept
    // and unnoticed.
    reportStartupProblem(sleepLog_->loadProblem());
    // Runs before the service callbacks are attached, so no heart, weather or audio report can
    // enter the session while its settings are half restored.
    restoreSettings();
    wireServices();
    if (auto text = storedText(settings::communityURL)) communityURL_ = validCommunityURL(*text);
    weatherAttributionURL_ = weatherEndpoints(*defaults_).homePage;
    publishedAppearanceKey_ = appearanceKey();

    if (env.listenForSystemSleep) {
        sleepNotifier_ = new SleepNotifier(this);
        connect(sleepNotifier_, &SleepNotifier::willSleep, this, &Session::pause);
        // The ticks' timers count monotonic time, which stood still: catch up with the clock.
        connect(sleepNotifier_, &SleepNotifier::woke, this, [this] {
            // A zero delay brings the next tick at once after waking, instead of after the rest of
            // a wait that was frozen during sleep.
            if (ticking_) armAdvance(0.0, false);
        });
    }
    // The connection is kept so that the destructor can drop it by hand. QObject would drop it
    // too, but only after the session's members are gone.
    if (auto* app = QCoreApplication::instance())
        terminateConnection_ =
            connect(app, &QCoreApplication::aboutToQuit, this, &Session::terminate);

    if (env.startTicker) startTicks();
}

Session::~Session() {
    // Services may still report while they shut down (a request aborted, a sensor dropped, a
    // voice restoring its duck), and members go in reverse order, the audio engine before them.
    // Whatever arrives from here on must not reach the session.
    going_ = true;
    station_->shutDown();
    tick_.cancel();
    QObject::disconnect(terminateConnection_);
    if (sleepNotifier_) sleepNotifier_->disconnect(this);
    stopWork_.cancel();
    // A layer edit still waiting for its delayed save is dropped here, not written; terminate is
    // the step that flushes it at quit.
    layerPersistWork_.cancel();
    // The store outlives the session, so the callback has to be taken out of it.
    defaults_->setOnSaveFailure({});
    // No-ops rather than empty callbacks: a service may call what it holds without testing it.
    heart_->setOnReading([](std::optional<int>) {});
    weather_->setOnChange([] {});
    audio_->setOnFailure([](const QString&) {});
    // Their commands check `going_`, so a command sent while they go does nothing.
    nowPlaying_.reset();
    globalHotKey_.reset();
}

Session* Session::live(const QPointer<Session>& self) {
    // The QPointer turns null only in the QObject base destructor, when the members are already
    // destroyed. The flag covers the time between that and the first line of the session's own
    // destructor.
    return self && !self->going_ ? self.data() : nullptr;
}

// Start-up: every stored value, read and cleaned in a fixed order.
void Session::restoreSettings() {
    if (auto data = storedData(settings::drumDesign))
        if (auto design = DrumDesign::decode(*data)) drumDesign_ = *design;
    // Pushed even when nothing readable was stored, so that the default design goes out as well.
    pushDrumDesign();

    modes_->restoreMusicalIntent();

    station_->restore();

    const std::optional<QByteArray> savedMix = storedData(settings::lastMix);
    if (savedMix)
        if (auto obj = json::parseObject(*savedMix))
            if (auto m = Mix::fromJson(QJsonValue(*obj)); m && m->isValid()) setMix(*m);

    // Entry by entry: one bad favourite costs only itself, and its bytes are kept aside before
    // the list is written back.
    const StoredFavorites favorites = StoredFavorites::decode(storedData(settings::favorites));
    if (favorites.needsBackup()) {
        storeData(settings::favoritesBackup, favorites.unreadText);
        reportStartupProblem(favorites.message());
    }
    // With any other status the list stays empty and the stored bytes stay as they are until the
    // next persistFavorites.
    if (favorites.status == StoredFavorites::Status::decoded) {
        favorites_ = favorites.items;
        emit favoritesChanged();
        persistFavorites();
    }

    // The setters also store, so they run only for keys that are present: a setting that was never
    // written keeps its default and is not written at start-up.
    if (stored(settings::volume)) setVolume(defaults_->realValue(settings::volume.key()));

    // The same for the rituals, though their list is not written back here: the bytes are
    // kept aside at once, so the first save cannot take what was left out with it.
    const StoredRituals rituals = StoredRituals::decode(storedData(settings::rituals));
    programmes_->restoreCustomRituals(rituals.items);
    if (rituals.needsBackup()) {
        storeData(settings::ritualsBackup, rituals.unreadText);
        reportStartupProblem(rituals.message(settings::ritualsBackup.key()));
    }

    if (stored(settings::appearanceSelection)) {
        const std::int64_t v = defaults_->integerValue(settings::appearanceSelection.key());
        setAppearanceSelection(musicThemeFromRawValue(v) ? int(v) : -1);
    }

    std::optional<SoundScene> savedScene;
    if (auto raw = storedText(settings::scene)) savedScene = soundSceneFromRawValue(*raw);
    // Without a usable stored name the scene is found by its sound: the first one whose preset
    // equals the restored mix exactly. If none matches, the scene stays as it is and nothing is
    // stored for it.
    if (!savedScene)
        for (SoundScene s : allSoundScenes)
            if (sceneMix(s) == mix_) {
                savedScene = s;
                break;
            }
    if (savedScene) setScene(*savedScene);

    if (stored(settings::character))
        setCharacter(clamp01(defaults_->realValue(settings::character.key())));
    if (stored(settings::balance))
        setBalance(clamp01(defaults_->realValue(settings::balance.key())));
    // A stored hour that is not finite falls back to the default (and is rewritten as such).
    if (stored(settings::wakeHour))
        setWakeHour(wrappedHourOr(defaults_->realValue(settings::wakeHour.key()),
                                  settings::wakeHour.defaultValue));
    if (stored(settings::sleepHour))
        setSleepHour(wrappedHourOr(defaults_->realValue(settings::sleepHour.key()),
                                   settings::sleepHour.defaultValue));
    if (stored(settings::cycleMinutes)) {
        const double v = defaults_->realValue(settings::cycleMinutes.key());
        setCycleMinutes(std::isnan(v) ? 60.0 : std::clamp(v, 60.0, 120.0));
    }
    if (stored(settings::adaptive)) setAdaptive(defaults_->boolValue(settings::adaptive.key()));
    if (stored(settings::heartSync)) setHeartSync(defaults_->boolValue(settings::heartSync.key()));
    if (stored(settings::cycles)) setCycles(defaults_->boolValue(settings::cycles.key()));

    // Follows the setters because the mix, the balance and the adaptive switch each make the modes
    // reconcile ownership; the selection is restored once those values are final. The argument
    // says whether a mix was stored, not whether it could be read.
    modes_->restoreModeSelection(savedMix.has_value());
    modes_->persistModeState();
}

// Last in start-up: the services report back; each callback holds the session weakly.
void Session::wireServices() {
    QPointer<Session> self(this);
    heart_->setOnReading([self](std::optional<int> bpm) {
        if (Session* s = live(self)) s->onHeartReading(bpm);
    });
    weather_->setOnChange([self] {
        if (Session* s = live(self)) s->sync();
    });
    audio_->setOnFailure([self](const QString& message) {
        if (Session* s = live(self)) s->onAudioFailure(message);
    });
}

void Session::reportStartupProblem(const QString& message) {
    if (message.isEmpty()) return;
    // Joins the messages with a blank line, since setErrorText alone would replace an earlier one:
    // a store problem and a favourites problem are then both shown.
    setErrorText(error_ ? *error_ + QStringLiteral("\n\n") + message : message);
}

void Session::onHeartReading(std::optional<int> bpm) {
    const double now = heartClock_();
    // A pulse counts from 30 to 220 with a finite clock time. A reading of 250, or none at all,
    // clears the previous one, so the tempo does not keep following an old pulse.
    if (bpm && *bpm >= 30 && *bpm <= 220 && std::isfinite(now))
        heartTempoFollower_.reading = HeartTempoFollower::Reading{*bpm, now};
    else
        heartTempoFollower_.reading.reset();
    sync();
    emit sessionChanged();
}

void Session::onAudioFailure(const QString& message) {
    // Pausing comes first so that the message stands whatever pause does with the error.
    pause();
    setError(message);
}

// The store is flushed last because the steps before it may still write to it. While a programme
// runs, flushLayerEdits only drops the pending save, and endProgrammes then brings back the sound
// from before.
void Session::terminate() {
    station_->resetStation();
    flushLayerEdits();
    programmes_->endProgrammes(true);
    modes_->persistModeState();
    sleepLog_->flush();
    if (nowPlaying_) nowPlaying_->invalidate();
    defaults_->flush();
}

// --- Change hooks -----------------------------------------------------------------------------

void Session::setVolume(double value) {
    const auto gathering = defaults_->gather(); // sliders: continuous input
    // Cleaned before it is kept, so the views only ever see the value in force.
    const double volume = clamp01Or(value, 0.5);
    assignPublished(*this, volume_, volume, &Session::volumeChanged);
    StationVoice& voice = station_->stationVoice();
    // Compared with the voice's own level, not with the previous volume, so that tiny slider steps
    // add up: with lastMaster at 0.5, a move to 0.5005 lets it speak on and 0.502 stops it.
    if (voice.speaking() && std::abs(volume_ - voice.lastMaster()) > 0.001)
        voice.stop(QStringLiteral("Голос остановлен после изменения громкости"));
    sync();
    // Stored during a programme too, because the volume is not part of the snapshot that a
    // programme restores.
    store(settings::volume, volume_);
}

void Session::setScene(SoundScene scene) {
    assignPublished(*this, scene_, scene, &Session::sceneChanged);
    // A programme borrows the scene and gives it back at its end. Skipping the write keeps the
    // user's own scene in the settings even if the application dies midway.
    if (!programmeRunning()) store(settings::scene, rawValue(scene_));
    updateSleepTracking();
}

void Session::setSceneName(const QString& raw) {
    if (auto scene = soundSceneFromRawValue(raw)) setScene(*scene);
}

void Session::setAdaptive(bool adaptive) {
    assignPublished(*this, adaptive_, adaptive, &Session::adaptiveChanged);
    modes_->reconcileModeOwnership();
    sync();
    if (!programmeRunning()) store(settings::adaptive, adaptive_);
}

void Session::setCharacter(double value) {
    const auto gathering = defaults_->gather();
    // Views may write anything; what is kept is what start-up would read back.
    assignPublished(*this, character_, clamp01(value), &Session::characterChanged);
    sync();
    // A temporary character of a mode is not stored. One set during a layer edit is written later
    // by flushLayerEdits.
    if (modes_->modeTransient() || editingLayerShape_) return;
    if (!programmeRunning()) store(settings::character, character_);
}

void Session::setBalance(double value) {
    const auto gathering = defaults_->gather();
    assignPublished(*this, balance_, clamp01(value), &Session::balanceChanged);
    modes_->reconcileModeOwnership();
    sync();
    if (!programmeRunning()) store(settings::balance, balance_);
}

void Session::setHeartSync(bool heartSync) {
    assignPublished(*this, heartSync_, heartSync, &Session::heartSyncChanged);
    sync();
    if (!programmeRunning()) store(settings::heartSync, heartSync_);
}

void Session::setAppearanceSelection(int selection) {
    // As start-up reads a stored value: anything but a theme number means "follow the music".
    const int cleaned = musicThemeFromRawValue(selection) ? selection : -1;
    assignPublished(*this, appearanceSelection_, cleaned, &Session::appearanceSelectionChanged);
    store(settings::appearanceSelection, appearanceSelection_);
    // Computed once and shared, so the appearance and the now-playing display are derived from the
    // same mix.
    const Mix effective = effectiveMix();
    publishAppearanceKey(effective);
    publishNowPlaying(effective);
}

void Session::setPlaying(bool playing) {
    assignPublished(*this, playing_, playing, &Session::playingChanged);
    updateSleepTracking();
    publishNowPlaying();
}

// Unlike the adaptive, heart and cycles switches this one is not stored, so a new session begins
// with it off.
void Session::setWeatherSync(bool weatherSync) {
    assignPublished(*this, weatherSync_, weatherSync, &Session::weatherSyncChanged);
    modes_->reconcileModeOwnership();
    weather_->setEnabled(weatherSync_);
    sync();
}

void Session::setCycles(bool cycles) {
    assignPublished(*this, cycles_, cycles, &Session::cyclesChanged);
    sync();
    store(settings::cycles, cycles_);
}

void Session::setRhythmField(double& field, double value, void (Session::*changed)(),
                             const SettingKey& key) {
    const auto gathering = defaults_->gather();
    // The signals need a real change, but the sync and the write below run even when the value is
    // the same. Since `field` refers to the member, the write stores the value in force.
    if (assignPublished(*this, field, value, changed)) emit rhythmChanged();
    sync();
    store(key, field);
}

void Session::setWakeHour(double value) {
    // Wrapped into the day as start-up does; an hour that is not finite changes nothing.
    setRhythmField(wakeHour_, wrappedHourOr(value, wakeHour_), &Session::wakeHourChanged,
                   settings::wakeHour);
}

void Session::setSleepHour(double value) {
    setRhythmField(sleepHour_, wrappedHourOr(value, sleepHour_), &Session::sleepHourChanged,
                   settings::sleepHour);
}

void Session::setCycleMinutes(double value) {
    // NaN is tested first because std::clamp would let it through. 45 becomes 60, and both 200 and
    // infinity become 120.
    const double minutes = std::isnan(value) ? 60.0 : std::clamp(value, 60.0, 120.0);
    setRhythmField(cycleMinutes_, minutes, &Session::cycleMinutesChanged, settings::cycleMinutes);
}

bool Session::programmeRunning() const {
    return programmes_->programmeRunning();
}

void Session::setError(std::optional<QString> error) {
    assignPublished(*this, error_, error, &Session::errorChanged);
}

void Session::setErrorText(const QString& text) {
    setError(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
}

void Session::setMix(const Mix& mix) {
    assignPublished(*this, mix_, mix, &Session::mixChanged);
    station_->detachRetailForEdit();
    // Has to come before saveMix, which asks the modes whether they are loading or hold a
    // temporary sound.
    modes_->reconcileModeOwnership();
    sync();
    saveMix();
}

void Session::takeArcStep(const Mix& mix) {
    // Assigned directly because setMix would also reconcile ownership, sync and save at each step
    // of the arc. The character follows the melody complexity of the new mix.
    assignPublished(*this, mix_, mix, &Session::mixChanged);
    station_->detachRetailForEdit();
    assignPublished(*this, character_, clamp01(mix.melodyShape.complexity),
                    &Session::characterChanged);
}

void Session::assignEditedMix(const Mix& mix, std::optional<double> character) {
    // While the flag is up, setMix and setCharacter push the sound but write nothing. It must be
    // down again before the delayed save runs, since saveMix returns early while it is set.
    editingLayerShape_ = true;
    setMix(mix);
    if (character) setCharacter(*character);
    editingLayerShape_ = false;
    scheduleLayerPersistence();
}

void Session::setDrumDesign(const DrumDesign& design) {
    // Ignored during a programme, whose snapshot holds no drum design to give back afterwards.
    if (programmeRunning()) return;
    assignPublished(*this, drumDesign_, design.bounded(), &Session::drumDesignChanged);
    pushDrumDesign();
    if (auto data = drumDesign_.encode()) storeData(settings::drumDesign, *data);
}

void Session::setRemaining(std::optional<double> remaining) {
    const TimerFacts before = timerFacts();
    remaining_ = remaining;
    publishTimer(before);
}

// --- Persistence --------------------------------------------------------------------------------

void Session::saveMix() {
    // Keeps "lastMix" to the user's own sound: a mix being loaded or held for a time by a mode, a
    // layer edit in progress and a programme's mix are all left out.
    if (modes_->loadingMode() || modes_->modeTransient() || editingLayerShape_ ||
        programmeRunning())
        return;
    if (auto data = json::compact(mix_.toJson())) storeData(settings::lastMix, *data);
}

void Session::persistFavorites() {
    if (auto data = Favorite::encodeList(favorites_)) storeData(settings::favorites, *data);
}

void Session::scheduleLayerPersistence() {
    // Each edit restarts the wait: with edits every 50 ms the save happens once, 0.3 s after the
    // last of them.
    layerPersistWork_.cancel();
    QPointer<Session> self(this);
    layerPersistWork_ = scheduler_->schedule(0.3, [self] {
        if (Session* s = live(self)) {
            const auto gathering = s->defaults_->gather(); // the end of a drag
            s->flushLayerEdits();
        }
    });
}

void Session::flushLayerEdits() {
    // Called early, this stops the waiting save so that it does not run a second time. Called from
    // that save itself it does nothing, because the task has already started.
    layerPersistWork_.cancel();
    layerPersistWork_ = {};
    if (programmeRunning()) return;
    saveMix();
    // Written here because setCharacter skips its own write during a layer edit.
    store(settings::character, character_);
}

bool Session::stored(const SettingKey& key) const {
    return defaults_->contains(key.key());
}

std::optional<QByteArray> Session::storedData(const SettingKey& key) const {
    return defaults_->storedData(key.key());
}

std::optional<QString> Session::storedText(const SettingKey& key) const {
    return defaults_->storedText(key.key());
}

void Session::store(const SettingKey& key, double value) {
    defaults_->setReal(key.key(), value);
}

void Session::store(const SettingKey& key, int value) {
    defaults_->setInteger(key.key(), value);
}

void Session::store(const SettingKey& key, bool value) {
    defaults_->setBool(key.key(), value);
}

// Text must arrive as a QString: a plain string literal would convert to bool and pick the
// overload above.
void Session::store(const SettingKey& key, const QString& value) {
    defaults_->setString(key.key(), value);
}

void Session::storeData(const SettingKey& key, const QByteArray& data) {
    defaults_->setData(key.key(), data);
}

} // namespace selvo
