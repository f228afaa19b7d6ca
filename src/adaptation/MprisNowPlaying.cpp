/*
 * Keeps the latest state for the adaptors to read and tells listeners about differences from what
 * they last heard. `update` stores the values, claims the bus name the first time, and afterwards
 * queues `announceChanges`, which compares them with `announced_`. Commands travel the other way,
 * through `runLater` to the functions lent by the session. `position_` and `positionClock_` are
 * set together in `update`, so that the next one can tell normal progress from a jump.
 */
#include "adaptation/MprisNowPlaying.h"

#include "adaptation/MprisMetadata.h"
#include "adaptation/MprisPlayerAdaptor.h"
#include "adaptation/MprisRootAdaptor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace selvo {

namespace {

const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// The published position runs on with the clock while playing; a difference larger than this
// from that course is a jump the desktop must hear about. Ticks come every half second.
constexpr qint64 seekToleranceMicroseconds = 2'000'000;

} // namespace

MprisNowPlaying::MprisNowPlaying(QDBusConnection bus, NowPlayingCommands commands,
                                 MprisDesktop desktop)
    : bus_(std::move(bus)), commands_(std::move(commands)), desktop_(std::move(desktop)),
      covers_(desktop_.coverFolder.isEmpty() ? CoverArtFolder::defaultPath()
                                             : desktop_.coverFolder) {
    // The adaptors belong to this object as their parent and must exist before `claimName`
    // registers it, since `ExportAdaptors` is what puts their interfaces on the bus.
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
    positionClock_.start();
}

MprisNowPlaying::~MprisNowPlaying() {
    withdraw();
    covers_.clear();
}

void MprisNowPlaying::update(const NowPlayingPresentation& presentation, bool playing) {
    if (invalidated_) return;

    const auto art = CoverArt::artwork(presentation.theme, presentation.appearanceTheme);
    // This compares pointers, so the cover is published again only when `artwork` returns a
    // different object.
    if (art != artwork_) {
        artwork_ = art;
        artUrl_ = covers_.publish(*art);
    }

    const QString status = playing ? QStringLiteral("Playing") : QStringLiteral("Paused");
    QVariantMap metadata = MprisMetadata::build(presentation, artUrl_);
    const bool sameTrack = metadata.value(QStringLiteral("mpris:trackid")) ==
                           metadata_.value(QStringLiteral("mpris:trackid"));

    // Listeners move the position on by themselves; only a jump is announced.
    const qint64 position = MprisMetadata::positionMicroseconds(presentation);
    // Must be computed before the status, position and clock below are overwritten. From a
    // published 10 s, after 500 ms of playing, the course is 10.5 s: a reported 12.4 s is 1.9 s
    // off and passes as drift, while 13 s is 2.5 s off and counts as a jump.
    const qint64 course =
        position_ + (status_ == QLatin1String("Playing") ? positionClock_.elapsed() * 1000 : 0);
    if (sameTrack && std::llabs(position - course) > seekToleranceMicroseconds) jumped_ = true;

    status_ = status;
    metadata_ = std::move(metadata);
    canChangeTheme_ = presentation.canChangeTheme;
    position_ = position;
    positionClock_.restart();
    if (commands_.volume) volume_ = std::clamp(commands_.volume(), 0.0, 1.0);

    // Taken before `claimName`, which may fill the name, so that the update that first claims it
    // records its state as already announced.
    const bool listed = !registeredName_.isEmpty();
    claimName();
    // A player that has just appeared is read afresh by its listeners.
    if (listed) {
        scheduleAnnouncement();
        return;
    }
    markAnnounced();
    jumped_ = false;
}

void MprisNowPlaying::invalidate() {
    if (invalidated_) return;
    invalidated_ = true;
    commands_ = {};
    desktop_.raise = nullptr;
    desktop_.quit = nullptr;
    // Listeners that do not watch the name still learn that nothing plays.
    status_ = QStringLiteral("Stopped");
    metadata_.clear();
    position_ = 0;
    jumped_ = false;
    // Called directly, because a queued call would run after `withdraw` had cleared the name and
    // would send nothing.
    if (!registeredName_.isEmpty()) announceChanges();
    withdraw();
    covers_.clear();
}

void MprisNowPlaying::play() {
    runLater(commands_.play);
}

void MprisNowPlaying::pause() {
    runLater(commands_.pause);
}

void MprisNowPlaying::playPause() {
    runLater(commands_.toggle);
}

void MprisNowPlaying::next() {
    if (canChangeTheme_) runLater(commands_.next);
}

void MprisNowPlaying::previous() {
    if (canChangeTheme_) runLater(commands_.previous);
}

void MprisNowPlaying::raise() {
    runLater(desktop_.raise);
}

void MprisNowPlaying::quit() {
    runLater(desktop_.quit);
}

void MprisNowPlaying::setVolume(double volume) {
    if (std::isnan(volume) || !commands_.setVolume) return;
    // `volume_` is left alone; the next `update` reads back the value the session settled on.
    commands_.setVolume(volume);
}

// Holds a pointer to the member, since a copy would still run after `invalidate` had emptied the
// original. A temporary passed here would be gone before the lambda runs.
void MprisNowPlaying::runLater(const std::function<void()>& action) {
    // The caller gets its answer first; the action runs from the event loop, and not at all once
    // this object is gone or withdrawn (which empties every action it holds).
    QMetaObject::invokeMethod(
        this,
        [held = &action] {
            if (*held) (*held)();
        },
        Qt::QueuedConnection);
}

void MprisNowPlaying::claimName() {
    if (!registeredName_.isEmpty() || claimTried_ || !bus_.isConnected()) return;
    // Set only once the bus is connected, so updates without a bus leave the attempt open; after a
    // real attempt, a failure is final.
    claimTried_ = true;
    // The object goes up before the name, so that a program noticing the name already finds the
    // player behind it.
    objectRegistered_ =
        bus_.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportAdaptors);
    if (!objectRegistered_) return;
    // The usual name held by another program: the desktop's convention for a second player.
    const QString usual = QString::fromLatin1(serviceName);
    for (const QString& name : {usual, usual + QStringLiteral(".instance") +
                                           QString::number(QCoreApplication::applicationPid())}) {
        if (bus_.registerService(name)) {
            registeredName_ = name;
            return;
        }
    }
    // Neither name could be had, so the object is taken down again.
    bus_.unregisterObject(QString::fromLatin1(objectPath));
    objectRegistered_ = false;
}

void MprisNowPlaying::withdraw() {
    // Takes things down in the reverse order of `claimName`; the cleared name and flag make a
    // second call do nothing.
    if (!registeredName_.isEmpty()) bus_.unregisterService(registeredName_);
    registeredName_.clear();
    if (objectRegistered_) bus_.unregisterObject(QString::fromLatin1(objectPath));
    objectRegistered_ = false;
}

void MprisNowPlaying::scheduleAnnouncement() {
    if (announcing_) return;
    announcing_ = true;
    QMetaObject::invokeMethod(this, &MprisNowPlaying::announceChanges, Qt::QueuedConnection);
}

void MprisNowPlaying::announceChanges() {
    // Cleared first, so that an update caused by the signals below can queue another announcement.
    announcing_ = false;
    // The queued call may run after the player has been withdrawn.
    if (registeredName_.isEmpty()) return;
    QVariantMap changed;
    if (status_ != announced_.status) changed.insert(QStringLiteral("PlaybackStatus"), status_);
    if (metadata_ != announced_.metadata) changed.insert(QStringLiteral("Metadata"), metadata_);
    if (canChangeTheme_ != announced_.canChangeTheme) {
        changed.insert(QStringLiteral("CanGoNext"), canChangeTheme_);
        changed.insert(QStringLiteral("CanGoPrevious"), canChangeTheme_);
    }
    if (volume_ != announced_.volume) changed.insert(QStringLiteral("Volume"), volume_);
    markAnnounced();
    if (!changed.isEmpty()) {
        QDBusMessage signal = QDBusMessage::createSignal(
            QString::fromLatin1(objectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("PropertiesChanged"));
        signal << playerInterface << changed << QStringList();
        bus_.send(signal);
    }
    // Position is not among the changed properties above; a jump goes out as its own signal. The
    // flag is cleared before emitting, so a jump recorded by a slot is kept for the next
    // announcement.
    if (std::exchange(jumped_, false)) emit seeked(position_);
}

void MprisNowPlaying::markAnnounced() {
    // The values must follow the member order of `Announced`.
    announced_ = {status_, metadata_, canChangeTheme_, volume_};
}

} // namespace selvo
