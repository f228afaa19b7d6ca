// Play and pause, the delayed pause of the output, the sleep log's listening records and the
// hot key.
#include "session/Session.h"

#include "adaptation/GlobalHotKey.h"
#include "adaptation/NowPlaying.h"
#include "adaptation/NowPlayingPresentation.h"
#include "model/ModeCatalogue.h"
#include "model/Numbers.h"
#include "session/AudioEngine.h"
#include "session/AudioError.h"
#include "session/ModesController.h"
#include "session/Scheduler.h"
#include "session/SettingsStore.h"
#include "session/StationController.h"
#include "session/WallClock.h"
#include "sleep/SleepStore.h"
#include "station/StationVoice.h"

#include <QDateTime>
#include <limits>

namespace selvo {

namespace {

// Counted from pause(). A play one second after the pause cancels the stop and the stream runs on;
// a play two seconds after it finds the output already paused and goes through prepare().
constexpr double enginePauseDelay = 1.5; // seconds of silence before the output stream stops

} // namespace

// Works on a bounded copy because the kick, snare and hat patterns are narrowed to 16 bits here;
// drumDesign_ itself is not changed.
void Session::pushDrumDesign() {
    const DrumDesign d = drumDesign_.bounded();
    AudioEngine::DrumDesignWords words;
    words.mode = d.mode;
    words.kick = static_cast<std::uint16_t>(d.kick);
    words.snare = static_cast<std::uint16_t>(d.snare);
    words.hat = static_cast<std::uint16_t>(d.hat);
    words.x = static_cast<float>(d.x);
    words.y = static_cast<float>(d.y);
    audio_->setDrumDesign(words);
}

// Also called while already playing, by a starting ritual for example; the station is then not
// reset. The pending stop is cancelled before prepare(), so it cannot pause the output that is
// about to be used.
void Session::play() {
    if (!playing_) station_->resetStation();
    stopWork_.cancel();
    // A configured mode gets its recipe with the next seed on the first play. While the flag stays
    // set, a later play keeps the current composition.
    if (modes_->modeConfigured() && !preparedModeSession_) {
        modes_->applyModeRecipe(ModeCatalog::data().nextSeed(mix_.seed), false);
        preparedModeSession_ = true;
    }
    try {
        audio_->prepare();
    } catch (const AudioError& e) {
        // The session ends up paused with the error shown, and neither the now-playing display nor
        // sync() is reached.
        setError(e.text());
        setPlaying(false);
        return;
    }
    // Made only once the output is ready. The display can outlive the session, so its commands
    // hold a guarded pointer and check it on each call.
    if (!nowPlaying_ && makeNowPlaying_) {
        QPointer<Session> self(this);
        NowPlayingCommands commands;
        commands.play = [self] {
            if (Session* s = live(self)) s->play();
        };
        commands.pause = [self] {
            if (Session* s = live(self)) s->pause();
        };
        commands.toggle = [self] {
            if (Session* s = live(self)) s->togglePlay();
        };
        commands.next = [self] {
            if (Session* s = live(self)) s->changeNowPlayingTheme(1);
        };
        commands.previous = [self] {
            if (Session* s = live(self)) s->changeNowPlayingTheme(-1);
        };
        commands.volume = [self] {
            const Session* s = live(self);
            return s ? s->volume() : 0.0;
        };
        commands.setVolume = [self](double volume) {
            if (Session* s = live(self)) s->setVolume(volume);
        };
        nowPlaying_ = makeNowPlaying_(std::move(commands));
    }
    setPlaying(true);
    setError(std::nullopt);
    // Moves the reference time to now, so the length of the pause is not part of the next interval
    // measured from it.
    lastTick_ = wallClock_->epochSeconds();
    sync();
}

void Session::togglePlay() {
    playing_ ? pause() : play();
}

void Session::pause() {
    // Read before setPlaying() clears it: a pause while nothing plays must not cause another disk
    // write.
    const bool wasPlaying = playing_;
    station_->resetStation();
    setPlaying(false);
    sync();
    modes_->persistModeState();
    // The store gathers writes for a long while; stopping the sound (by hand, or as the system
    // goes to sleep) is the moment to put them on disk.
    if (wasPlaying) defaults_->flush();
    QPointer<Session> self(this);
    stopWork_ = scheduler_->schedule(enginePauseDelay, [self] {
        // Checked when it runs: a play within the delay keeps the output running.
        if (Session* s = live(self); s && !s->playing_) s->audio_->pause();
    });
}

// A listening record is begun only while the sleep scene is playing; a pause or a change to
// another scene takes the checkpoint branch instead.
void Session::updateSleepTracking() {
    const QDateTime now = nowDate();
    if (playing_ && scene_ == SoundScene::sleep)
        sleepLog_->beginListening(now);
    else
        sleepLog_->checkpoint(now, true);
}

QDateTime Session::nowDate() const {
    // Seconds become milliseconds, 1.5 giving 1500. The bounds are half the integer range because
    // its maximum, turned into a double, rounds up to a value that no longer fits.
    const double ms = wallClock_->epochSeconds() * 1000.0;
    return QDateTime::fromMSecsSinceEpoch(
        saturatingRound(ms, std::numeric_limits<qint64>::min() / 2,
                        std::numeric_limits<qint64>::max() / 2, 0),
        Qt::UTC);
}

// Does nothing once a hot key exists or when no factory was given. If the factory returned
// nothing, a later call tries again.
void Session::registerGlobalHotKey() {
    if (globalHotKey_ || !makeGlobalHotKey_) return;
    QPointer<Session> self(this);
    globalHotKey_ = makeGlobalHotKey_([self] {
        if (Session* s = live(self)) s->togglePlay();
    });
    emit sessionChanged();
}

// The effective mix is computed only when a display exists; callers that already have it use the
// overload below.
void Session::publishNowPlaying() {
    if (nowPlaying_) publishNowPlaying(effectiveMix());
}

void Session::publishNowPlaying(const Mix& effective) {
    if (nowPlaying_) nowPlaying_->update(nowPlayingPresentation(effective), playing_);
}

} // namespace selvo
