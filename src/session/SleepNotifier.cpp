#include "session/SleepNotifier.h"

namespace selvo {

SleepNotifier::SleepNotifier(QObject* parent)
    : SleepNotifier(QDBusConnection::systemBus(), parent) {}

SleepNotifier::SleepNotifier(const QDBusConnection& bus, QObject* parent) : QObject(parent) {
    if (!bus.isConnected()) return;
    // Only logind itself may put us to sleep, so the sender's name is part of the match.
    QDBusConnection connection(bus);
    listening_ = connection.connect(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
        SLOT(onPrepareForSleep(bool)));
}

void SleepNotifier::onPrepareForSleep(bool start) {
    if (start)
        emit willSleep();
    else
        emit woke();
}

} // namespace selvo
