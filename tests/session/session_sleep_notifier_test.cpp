// logind's will-sleep signal on a private bus is reported when sleep begins, not on waking;
// without a bus nothing is reported and nothing fails.
#include "session/SleepNotifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

namespace selvo::test {
namespace {

TEST(SleepNotifierTest, WithoutABusItNeverListens) {
    SleepNotifier notifier(QDBusConnection(QStringLiteral("selvo-no-bus")));
    EXPECT_FALSE(notifier.listening());
}

TEST(SleepNotifierTest, PrepareForSleepFromLogindIsReportedOnlyWhenSleepBegins) {
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"),
                  QStringLiteral("--print-address")});
    // Deadlines here only keep a broken bus from hanging the suite.
    if (!daemon.waitForStarted(60000)) GTEST_SKIP() << "no dbus-daemon";
    ASSERT_TRUE(daemon.waitForReadyRead(60000));
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();

    QDBusConnection listener = QDBusConnection::connectToBus(address, QStringLiteral("listener"));
    QDBusConnection logind = QDBusConnection::connectToBus(address, QStringLiteral("logind"));
    ASSERT_TRUE(listener.isConnected());
    ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));

    SleepNotifier notifier(listener);
    ASSERT_TRUE(notifier.listening());
    int reports = 0;
    QObject::connect(&notifier, &SleepNotifier::willSleep, [&] { ++reports; });

    auto send = [&](bool start) {
        QDBusMessage m = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
        m << start;
        logind.send(m);
    };
    auto waitFor = [&](int n) {
        QElapsedTimer t;
        t.start();
        while (reports < n && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    };
    send(false); // waking up
    send(true);
    waitFor(1);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(reports, 1);

    QDBusConnection::disconnectFromBus(QStringLiteral("listener"));
    QDBusConnection::disconnectFromBus(QStringLiteral("logind"));
    daemon.kill();
    daemon.waitForFinished();
}

} // namespace
} // namespace selvo::test
