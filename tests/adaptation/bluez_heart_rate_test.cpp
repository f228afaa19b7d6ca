// The heart-rate client on BlueZ: bluetoothd is python-dbusmock's bluez5 template with
// heart-rate sensors added (bluez_heart_rate.py), on a private bus the test starts; time runs
// on a hand-driven scheduler.
#include "adaptation/BluezCentral.h"
#include "adaptation/HeartRateClient.h"
#include "session/AdaptationServices.h"
#include "support/DbusMockService.h"
#include "support/ManualClock.h"
#include "support/ManualScheduler.h"
#include "support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace selvo::test {
namespace {

constexpr int capMs = 30000; // a bound on a broken test, never the expected wait
// The object path is built from the adapter's name and the address C0:11:22:33:44:55 with
// underscores for colons. The client uses the same string as the device's id, so tests pass it to
// connectTo() as well as to the mock.
const QString sensor = QStringLiteral("/org/bluez/hci0/dev_C0_11_22_33_44_55");
const QString searching = QStringLiteral("Ищем Bluetooth-датчики…");

// A private bus, and bluetoothd's stand-in on it when asked for.
class PrivateBluez {
  public:
    // A bus that didn't start leaves bluetoothd_ null. The constructor can't fail a test itself,
    // so callers must ask ready() before they use anything else here.
    explicit PrivateBluez(bool withDaemon) {
        if (!bus_.error().isEmpty()) return;
        bluetoothd_ = std::make_unique<DbusMockService>(bus_, QStringLiteral(SELVO_BLUEZ_TEMPLATE),
                                                        QStringLiteral("org.bluez"));
        // ready() tells whether it came up.
        if (withDaemon) (void)bluetoothd_->start();
    }

    // Takes the same flag as the constructor: without the daemon a connection to the bus is
    // enough, with it the service must also have registered its name.
    bool ready(bool withDaemon) const {
        return bluetoothd_ && bluetoothd_->connected() &&
               (!withDaemon || bluetoothd_->registered());
    }
    QDBusConnection clientBus() { return bus_.connect(QStringLiteral("client")); }

    // A call to the stand-in's own methods; fails the test on an error.
    QDBusMessage mock(const QString& method, const QVariantList& args = {},
                      const QString& path = QStringLiteral("/"),
                      const QString& interface = QStringLiteral("org.bluez.Mock")) {
        // Dereferences bluetoothd_ unchecked, so it may be called only after ready() has held. An
        // error reply marks the test as failed but is still returned, and the test goes on.
        const QDBusMessage reply = bluetoothd_->call(path, method, args, interface);
        EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage)
            << method.toStdString() << ": " << reply.errorMessage().toStdString();
        return reply;
    }
    // How often a method of the object at `path` was called.
    int calls(const QString& path, const QString& method) {
        const QDBusMessage reply = mock(QStringLiteral("GetMethodCalls"), {method}, path,
                                        QStringLiteral("org.freedesktop.DBus.Mock"));
        // A reply without arguments gives an invalid variant, which casts to an empty list, so a
        // failed query counts as 0 calls.
        const auto list = qdbus_cast<QVariantList>(reply.arguments().value(0));
        return int(list.size());
    }

  private:
    PrivateSessionBus bus_;
    // Goes before the bus, which ends with its connections.
    std::unique_ptr<DbusMockService> bluetoothd_;
};

// Each test calls start() itself, because some need a bus without the daemon. The client works
// through real D-Bus traffic, while its timers run only when a test advances the scheduler.
class BluezHeartRateTest : public ::testing::Test {
  protected:
    ManualClock clock;
    // Holds a pointer to the clock, so it has to be declared after it and is destroyed before it.
    ManualScheduler scheduler{&clock};
    std::unique_ptr<PrivateBluez> bluez;
    std::unique_ptr<HeartRateClient> client;
    std::vector<std::optional<int>> readings;

    void start(bool withDaemon = true) {
        // Replaces the bus, so a client left from an earlier start() must be reset first, or it
        // would be left on a bus that has ended.
        bluez = std::make_unique<PrivateBluez>(withDaemon);
        ASSERT_TRUE(bluez->ready(withDaemon)) << "no dbus-daemon or python3-dbusmock";
        // The client gets a factory instead of a finished central, because the central needs the
        // client as its delegate. The connection is captured by value, so the factory doesn't
        // depend on the PrivateBluez object.
        client = std::make_unique<HeartRateClient>(
            [bus = bluez->clientBus()](BluetoothCentralDelegate& d) {
                return std::make_unique<BluezCentral>(bus, d);
            },
            serviceTimers(scheduler, [this] { return clock.seconds(); }));
        // Keeps the readings in order, empty ones included, so tests can check when the pulse was
        // withdrawn as well as its values.
        client->setOnReading([this](std::optional<int> bpm) { readings.push_back(bpm); });
    }

    void TearDown() override {
        // The client goes first, while the bus its central talks on is still there.
        client.reset();
        bluez.reset();
    }

    bool waitForStatus(const QString& status) {
        // qWaitFor runs the event loop, which lets D-Bus replies come in. The manual clock stands
        // still meanwhile, so no timeout of the client can cause the status waited for.
        return QTest::qWaitFor([&] { return client->status() == status; }, capMs);
    }
    // The search has reached the adapter: its 20-second end is pending.
    bool waitForDiscovery() {
        // Any pending timer satisfies this, so it tells something only while the client has no
        // other timer scheduled, as right after scan().
        return QTest::qWaitFor([&] { return scheduler.pendingCount() > 0; }, capMs);
    }
    void addAdapter() {
        bluez->mock(QStringLiteral("AddAdapter"), {QStringLiteral("hci0"), QStringLiteral("pc")});
    }
};

TEST_F(BluezHeartRateTest, WithoutBluetoothDaemonOrAdapterBluetoothIsUnavailable) {
    start(false);
    client->scan();
    ASSERT_TRUE(waitForStatus(QStringLiteral("Bluetooth недоступен")));
    EXPECT_FALSE(client->searching());
    // Dropped before the second start() replaces the bus under it.
    client.reset();

    start(true); // bluetoothd without an adapter
    client->scan();
    ASSERT_TRUE(waitForStatus(QStringLiteral("Bluetooth недоступен")));

    HeartRateClient offBus(
        [](BluetoothCentralDelegate& d) {
            // A name that was never connected gives a QDBusConnection that isn't connected, which
            // stands for a system with no bus at all.
            return std::make_unique<BluezCentral>(QDBusConnection(QStringLiteral("no such bus")),
                                                  d);
        },
        serviceTimers(scheduler, [this] { return clock.seconds(); }));
    offBus.scan();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return offBus.status() == QStringLiteral("Bluetooth недоступен"); }, capMs));
}

TEST_F(BluezHeartRateTest, TheSearchFollowsTheAdapterPower) {
    start();
    addAdapter();
    bluez->mock(QStringLiteral("SetPowered"), {QStringLiteral("hci0"), false});
    client->scan();
    ASSERT_TRUE(waitForStatus(QStringLiteral("Включи Bluetooth")));
    // The failed search also hands out an empty reading, so a listener doesn't keep an old pulse.
    EXPECT_EQ(readings.back(), std::nullopt);

    // A scan with the adapter still off starts out as searching. Power that comes on afterwards
    // carries this same search on to discovery, with no further scan().
    client->scan();
    EXPECT_EQ(client->status(), searching);
    bluez->mock(QStringLiteral("SetPowered"), {QStringLiteral("hci0"), true});
    ASSERT_TRUE(waitForDiscovery());
    EXPECT_TRUE(client->searching());
    // Polled, because the client's timer can be pending before the mock has recorded the call.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return bluez->calls(QStringLiteral("/org/bluez/hci0"), "StartDiscovery") == 1; },
        capMs));

    // Losing power in the middle of a search ends it with the same status as starting without
    // power.
    bluez->mock(QStringLiteral("SetPowered"), {QStringLiteral("hci0"), false});
    ASSERT_TRUE(waitForStatus(QStringLiteral("Включи Bluetooth")));
    EXPECT_FALSE(client->searching());
}

TEST_F(BluezHeartRateTest, AFoundSensorIsConnectedAndItsMeasurementsRead) {
    start();
    addAdapter();
    client->scan();
    ASSERT_TRUE(waitForDiscovery());

    // A phone that offers no heart-rate service is not listed; a sensor without a name is.
    bluez->mock(
        QStringLiteral("AddDevice"),
        {QStringLiteral("hci0"), QStringLiteral("AA:BB:CC:DD:EE:FF"), QStringLiteral("Телефон")});
    bluez->mock(
        QStringLiteral("AddHeartRateSensor"),
        {QStringLiteral("hci0"), QStringLiteral("C0:11:22:33:44:55"), QStringLiteral("Polar H10")});
    bluez->mock(QStringLiteral("AddHeartRateSensor"),
                {QStringLiteral("hci0"), QStringLiteral("C0:11:22:33:44:66"), QString()});
    // Three devices were added, and the count settles at 2 because the phone is left out. The
    // comparison below also fixes the order and the empty name.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->devices().size() == 2; }, capMs));
    EXPECT_EQ(client->devices(),
              (QList<HeartRateDevice>{{sensor, "Polar H10"},
                                      {"/org/bluez/hci0/dev_C0_11_22_33_44_66", ""}}));

    // Drops what the search reported, so the exact list checked further down starts with the
    // connection.
    readings.clear();
    client->connectTo(sensor);
    ASSERT_TRUE(waitForStatus(QStringLiteral("Читаем пульс…")));
    EXPECT_EQ(client->deviceName(), "Polar H10");
    EXPECT_FALSE(client->searching());
    // The mock puts the measurement characteristic at this path under the sensor. StartNotify
    // there shows that the client has subscribed, so measurements sent from now on are heard.
    const QString measurement = sensor + QStringLiteral("/service000c/char000f");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return bluez->calls(measurement, QStringLiteral("StartNotify")) == 1; }, capMs));

    const auto send = [&](const QByteArray& value) {
        bluez->mock(QStringLiteral("SendMeasurement"), {sensor, value});
    };
    // The first byte holds flags, the rest the value: 0x48 is 72. The length is given because the
    // leading zero byte would otherwise end the string at once.
    send(QByteArray("\x00\x48", 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->bpm() == 72; }, capMs));
    EXPECT_EQ(client->status(), "Пульс с датчика · сейчас");
    // Flag bit 0 makes the value two bytes wide, low byte first: 4b 00 is 0x004b, or 75. Read as
    // big-endian it would be 19200.
    send(QByteArray("\x01\x4b\x00", 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->bpm() == 75; }, capMs));
    // These flags say that the sensor can detect skin contact and has none, so the 80 in the
    // second byte must not become a reading.
    send(QByteArray("\x04\x50", 2));
    ASSERT_TRUE(waitForStatus(QStringLiteral("Нет контакта датчика с кожей")));
    // The first empty entry comes from connecting, the last from the lost contact. Each value is
    // handed out once.
    EXPECT_EQ(readings, (std::vector<std::optional<int>>{std::nullopt, 72, 75, std::nullopt}));

    // A pulse is brought back first, so that the check after the lost link shows it being cleared.
    send(QByteArray("\x00\x50", 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->bpm() == 80; }, capMs));
    bluez->mock(QStringLiteral("DropLink"), {sensor});
    ASSERT_TRUE(waitForStatus(QStringLiteral("Связь с датчиком потеряна")));
    EXPECT_TRUE(client->deviceName().isEmpty());
    EXPECT_EQ(client->bpm(), std::nullopt);

    scheduler.advance(15.0); // 12 s without data, seen by the next 3-second check
    EXPECT_EQ(client->status(), "Нет свежих данных · используется ручной BPM");

    // Back in range: choosing it again links it again.
    client->connectTo(sensor);
    ASSERT_TRUE(waitForStatus(QStringLiteral("Читаем пульс…")));
    // The mock's count runs on over both connections, so the second subscription makes it 2.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return bluez->calls(measurement, QStringLiteral("StartNotify")) == 2; }, capMs));
    send(QByteArray("\x00\x41", 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->bpm() == 65; }, capMs));
    EXPECT_EQ(readings.back(), 65);
}

TEST_F(BluezHeartRateTest, DisconnectingDropsTheLinkAndARefusedLinkFails) {
    start();
    addAdapter();
    client->scan();
    ASSERT_TRUE(waitForDiscovery());
    bluez->mock(
        QStringLiteral("AddHeartRateSensor"),
        {QStringLiteral("hci0"), QStringLiteral("C0:11:22:33:44:55"), QStringLiteral("Polar H10")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->devices().size() == 1; }, capMs));

    client->connectTo(sensor);
    ASSERT_TRUE(waitForStatus(QStringLiteral("Читаем пульс…")));
    client->disconnectSensor();
    EXPECT_EQ(client->status(), "Датчик не подключён");
    // The status changes at once, while the call travels over the bus and has to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bluez->calls(sensor, "Disconnect") == 1; }, capMs));
    EXPECT_EQ(client->devices().size(), 1) << "the list stays";

    // The sensor is still listed, so connectTo() accepts it and the failure comes from the link
    // itself. The name, set while connecting, has to be empty again afterwards.
    bluez->mock(QStringLiteral("RefuseConnections"), {sensor});
    client->connectTo(sensor);
    ASSERT_TRUE(waitForStatus(QStringLiteral("Не удалось подключиться")))
        << client->status().toStdString();
    EXPECT_TRUE(client->deviceName().isEmpty());
}

} // namespace
} // namespace selvo::test
