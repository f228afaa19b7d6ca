/*
 * Answers the root interface's capability queries and commands by asking the owner, which is also
 * the Qt parent that deletes the adaptor.
 */
#include "adaptation/MprisRootAdaptor.h"

#include "adaptation/MprisNowPlaying.h"

namespace selvo {

MprisRootAdaptor::MprisRootAdaptor(MprisNowPlaying* owner)
    : QDBusAbstractAdaptor(owner), owner_(owner) {}

bool MprisRootAdaptor::canQuit() const {
    return owner_->canQuit();
}

bool MprisRootAdaptor::canRaise() const {
    return owner_->canRaise();
}

void MprisRootAdaptor::Raise() {
    owner_->raise();
}

void MprisRootAdaptor::Quit() {
    owner_->quit();
}

} // namespace selvo
