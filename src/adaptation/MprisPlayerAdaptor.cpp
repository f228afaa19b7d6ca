/*
 * Forwards transport reads and commands from the bus to the owning MprisNowPlaying and relays its
 * seek signal back, so the adaptor holds no playback state of its own.
 */
#include "adaptation/MprisPlayerAdaptor.h"

#include "adaptation/MprisNowPlaying.h"

namespace selvo {

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisNowPlaying* owner)
    : QDBusAbstractAdaptor(owner), owner_(owner) {
    // Signal to signal: the owner's notice leaves under the capitalised name that the bus
    // interface exports. The owner is also the Qt parent, which deletes the adaptor.
    connect(owner, &MprisNowPlaying::seeked, this, &MprisPlayerAdaptor::Seeked);
}

QString MprisPlayerAdaptor::playbackStatus() const {
    return owner_->playbackStatus();
}

QVariantMap MprisPlayerAdaptor::metadata() const {
    return owner_->metadata();
}

double MprisPlayerAdaptor::volume() const {
    return owner_->volume();
}

void MprisPlayerAdaptor::setVolume(double volume) {
    owner_->setVolume(volume);
}

qlonglong MprisPlayerAdaptor::position() const {
    return owner_->position();
}

bool MprisPlayerAdaptor::canGoNext() const {
    return owner_->canGoNext();
}

void MprisPlayerAdaptor::Next() {
    owner_->next();
}

void MprisPlayerAdaptor::Previous() {
    owner_->previous();
}

void MprisPlayerAdaptor::Pause() {
    owner_->pause();
}

void MprisPlayerAdaptor::PlayPause() {
    owner_->playPause();
}

void MprisPlayerAdaptor::Play() {
    owner_->play();
}

} // namespace selvo
