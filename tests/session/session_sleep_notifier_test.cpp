// logind's will-sleep signal on a private bus is reported as sleep when it begins and as waking
// when it ends; without a bus nothing is reported and nothing fails.
#include "session/SleepNotifier.h"
#include "support/PrivateSessionBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace selvo::test {
namespace {

TEST(SleepNotifierTest, WithoutABusItNeverListens) {
    SleepNotifier notifier(QDBusConnection(QStringLiteral("selvo-no-bus")));
    EXPECT_FALSE(notifier.listening());
}

TEST(SleepNotifierTest, PrepareForSleepFromLogindTellsSleepFromWaking) {
    PrivateSessionBus bus;
    if (bus.missing()) GTEST_SKIP() << bus.error().toStdString();
    ASSERT_TRUE(bus.error().isEmpty()) << bus.error().toStdString();

    QDBusConnection listener = bus.connect(QStringLiteral("listener"));
    QDBusConnection logind = bus.connect(QStringLiteral("logind"));
    ASSERT_TRUE(listener.isConnected());
    ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));

    SleepNotifier notifier(listener);
    ASSERT_TRUE(notifier.listening());
    int reports = 0;
    int wakings = 0;
    QObject::connect(&notifier, &SleepNotifier::willSleep, [&] { ++reports; });
    QObject::connect(&notifier, &SleepNotifier::woke, [&] {
        EXPECT_EQ(reports, 0) << "the waking was sent first";
        ++wakings;
    });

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
    EXPECT_EQ(wakings, 1); // one sender's signals arrive in order
}

} // namespace
} // namespace selvo::test
