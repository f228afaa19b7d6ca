/*
 * Turns the session's play state and played time into the two footer strings. Both are read from
 * the session at the moment of the call, so the model holds no copy that could go stale.
 */
#include "ui/studio/StudioFooterModel.h"

#include "session/Session.h"

namespace selvo {

QString StudioFooterModel::statusTextFor(bool playing) {
    return playing ? QStringLiteral("Синтез в реальном времени")
                   : QStringLiteral("Готово, когда будешь готов");
}

QString StudioFooterModel::timeTextFor(double elapsed) {
    return Session::clock(elapsed) + QStringLiteral(" В ПРОСТРАНСТВЕ");
}

StudioFooterModel::StudioFooterModel(Session& session, QObject* parent)
    : QObject(parent), session_(session) {
    // The session's signals are relayed without comparing texts, so a binding may read the same
    // string again.
    connect(&session_, &Session::playingChanged, this, &StudioFooterModel::statusChanged);
    connect(&session_, &Session::elapsedChanged, this, &StudioFooterModel::timeChanged);
}

QString StudioFooterModel::statusText() const {
    return statusTextFor(session_.playing());
}

QString StudioFooterModel::timeText() const {
    return timeTextFor(session_.elapsed());
}

} // namespace selvo
