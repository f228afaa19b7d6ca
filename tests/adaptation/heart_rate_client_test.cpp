// The heart-rate client's search, connection and readings over a central the test plays, with
// time on a hand-driven scheduler.
#include "adaptation/HeartRateClient.h"
#include "session/AdaptationServices.h"
#include "support/FakeBluetoothCentral.h"
#include "support/ManualClock.h"
#include "support/ManualScheduler.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <vector>

namespace selvo::test {
namespace {

// Each test plays both sides of the client: it calls the client's methods as the session would,
// then answers through the central's delegate as a Bluetooth stack would. The fixture's helpers
// build on one another: searchFinding brings up a powered search, connectedTo walks one listed
// sensor to the point of reporting, and notify delivers measurement bytes from it. Results are
// read from the client's status, bpm and device list, from the callback's record in readings, and
// from the commands that take() hands over and clears. Time moves only when a test advances the
// scheduler, so the limits are checked to the second without waiting.
const QString service(HeartRateClient::heartRateService);
const QString measurement(HeartRateClient::measurementCharacteristic);
const QString searching = QStringLiteral("Ищем Bluetooth-датчики…");
const QString idle = QStringLiteral("Датчик не подключён");
const QString reading = QStringLiteral("Пульс с датчика · сейчас");
const QString stale = QStringLiteral("Нет свежих данных · используется ручной BPM");

// Builds the short form of a measurement: a zero flags byte, then the rate in one byte. The
// explicit length 1 is needed because a lone "\x00" read as a C string would be empty, leaving the
// rate where the flags belong. A rate above 127, such as 221, still goes out as the right byte.
QByteArray bpm8(int v) {
    return QByteArray("\x00", 1) + char(v);
}

// Member order matters: the clock, scheduler, central pointer and readings are declared before the
// client, whose callbacks use them, so they are built first and destroyed last.
class HeartRateClientTest : public ::testing::Test {
  protected:
    ManualClock clock;
    ManualScheduler scheduler{&clock};
    // Borrowed: the client owns the central through the pointer the factory returns. It is null
    // until the factory has run, so a test must scan before it touches this.
    FakeBluetoothCentral* central = nullptr;
    int centralsMade = 0;
    // Everything the client passed to its reading callback, in order; nullopt means there is no
    // current pulse.
    std::vector<std::optional<int>> readings;
    // The raw pointer is kept before ownership moves to the client. Timers and the time source
    // share one manual clock, so a single advance both fires the checks and ages the readings.
    HeartRateClient client{[this](BluetoothCentralDelegate& d) {
                               ++centralsMade;
                               auto made = std::make_unique<FakeBluetoothCentral>(d);
                               central = made.get();
                               return made;
                           },
                           serviceTimers(scheduler, [this] { return clock.seconds(); })};

    void SetUp() override {
        client.setOnReading([this](std::optional<int> bpm) { readings.push_back(bpm); });
    }

    // A search on a powered adapter that found `found`, in that order.
    void searchFinding(const QList<HeartRateDevice>& found) {
        // This has to come first, since the first scan creates the central that the next line
        // uses.
        client.scan();
        central->report(BluetoothState::poweredOn);
        for (const HeartRateDevice& d : found)
            central->delegate.peripheralDiscovered(d);
        // Drops the commands and readings of the setup, so a test compares only what it causes
        // itself. No time has passed, so the search is still running here.
        central->take();
        readings.clear();
    }

    // Connected to `id` with notifications on: the sensor is ready to report.
    void connectedTo(const QString& id) {
        // The reports follow the order of a real connection, and each step names an id from the
        // one before: for "a" the service is "a/s1" and its measurement characteristic "a/s1/c1".
        client.connectTo(id);
        central->delegate.peripheralConnected(id);
        central->delegate.servicesDiscovered(id, {{id + "/s1", service}}, false);
        // The measurement characteristic is listed second, so the client has to pick it by its
        // UUID and not by position.
        central->delegate.characteristicsDiscovered(
            id, id + "/s1",
            {{id + "/s1/c0", "00002a38-0000-1000-8000-00805f9b34fb"}, {id + "/s1/c1", measurement}},
            false);
        central->delegate.notificationStateChanged(id, {id + "/s1/c1", measurement}, {});
        central->take();
        readings.clear();
    }

    void notify(const QString& id, const QByteArray& value, bool failed = false) {
        central->delegate.valueUpdated(id, {id + "/s1/c1", measurement}, value, failed);
    }
};

TEST_F(HeartRateClientTest, ASearchListsEachSensorOnceAndEndsAfterTwentySeconds) {
    EXPECT_EQ(client.status(), idle);
    client.scan();
    ASSERT_EQ(centralsMade, 1);
    EXPECT_TRUE(client.searching());
    EXPECT_EQ(client.status(), searching);
    // Starting a search reports nullopt once, so a listener lets go of any earlier pulse.
    EXPECT_EQ(readings, std::vector<std::optional<int>>{std::nullopt});
    EXPECT_TRUE(central->take().isEmpty()) << "the search waits for the first state report";

    central->report(BluetoothState::poweredOn);
    EXPECT_EQ(central->take(), QStringList{"scan " + service});
    // Sensors advertise repeatedly; the three reports of "a" must give one entry.
    for (int i = 0; i < 3; ++i)
        central->delegate.peripheralDiscovered({"a", "Polar H10"});
    central->delegate.peripheralDiscovered({"b", ""});
    // A repeated id updates the entry in place, so "b" gains its name and keeps its position.
    central->delegate.peripheralDiscovered({"b", "Garmin HRM"}); // its name came later
    const QList<HeartRateDevice> found{{"a", "Polar H10"}, {"b", "Garmin HRM"}};
    EXPECT_EQ(client.devices(), found);
    EXPECT_EQ(client.status(), searching);

    // 19.9 s and then 0.1 s pin the end of the search to the 20 s mark.
    scheduler.advance(19.9);
    EXPECT_TRUE(client.searching());
    scheduler.advance(0.1);
    EXPECT_FALSE(client.searching());
    EXPECT_EQ(client.status(), "Выбери датчик из списка");
    EXPECT_EQ(central->take(), QStringList{"stop"});
    EXPECT_EQ(client.devices(), found) << "the list stays after the search";

    client.scan();
    EXPECT_EQ(centralsMade, 1) << "the central is kept";
    EXPECT_TRUE(client.devices().isEmpty());
    // The new search started with a cleared list and found nothing, so it ends with a different
    // message from the first one.
    scheduler.advance(20);
    EXPECT_EQ(client.status(), "Датчики не найдены. Включи датчик и повтори поиск.");
}

TEST_F(HeartRateClientTest, ConnectingReadsTheMeasurementCharacteristic) {
    searchFinding({{"a", "Polar H10"}, {"b", ""}});
    client.scan(); // a fresh search, then pick before it ends
    central->delegate.peripheralDiscovered({"a", "Polar H10"});
    central->take();
    QSignalSpy changes(&client, &HeartRate::stateChanged);

    client.connectTo("a");
    EXPECT_EQ(central->take(), (QStringList{"stop", "connect a"}));
    EXPECT_FALSE(client.searching());
    EXPECT_EQ(client.status(), "Подключаем Polar H10…");
    // The name appears only once the link is up, though the status already shows it.
    EXPECT_TRUE(client.deviceName().isEmpty());
    EXPECT_GT(changes.count(), 0);
    // 30 s goes past the 20 s limit of the search that connecting cut short; a timer left running
    // would overwrite the status.
    scheduler.advance(30);
    EXPECT_EQ(client.status(), "Подключаем Polar H10…") << "the search's end no longer speaks";

    central->delegate.peripheralConnected("a");
    EXPECT_EQ(client.status(), "Читаем пульс…");
    EXPECT_EQ(client.deviceName(), "Polar H10");
    EXPECT_EQ(central->take(), QStringList{"services a " + service});
    // Two services match, and only the first is asked for its characteristics.
    central->delegate.servicesDiscovered("a", {{"a/s1", service}, {"a/s2", service}}, false);
    EXPECT_EQ(central->take(), QStringList{"characteristics a a/s1"});
    central->delegate.characteristicsDiscovered(
        "a", "a/s1",
        {{"a/s1/c0", "00002a38-0000-1000-8000-00805f9b34fb"}, {"a/s1/c1", measurement}}, false);
    EXPECT_EQ(central->take(), QStringList{"notify a a/s1/c1 on"});
    readings.clear();

    notify("a", bpm8(72));
    EXPECT_EQ(client.bpm(), 72);
    EXPECT_EQ(client.status(), reading);
    // Flag bit 0 selects a 16-bit rate, low byte first: 0x48 0x00 is 72. The next packet sets the
    // same flag but lacks the high byte, so it is dropped.
    notify("a", QByteArray("\x01\x48\x00", 3));
    notify("a", QByteArray("\x01\x48", 2));
    // 29 and 221 are well-formed but outside the accepted range, so neither reaches the callback
    // nor replaces the 72.
    notify("a", bpm8(29));
    notify("a", bpm8(221));
    notify("a", bpm8(90), true); // carries an error
    notify("b", bpm8(90));       // not the chosen sensor
    // Of the seven notifications only the 8-bit 72 and the 16-bit 72 get through.
    EXPECT_EQ(readings, (std::vector<std::optional<int>>{72, 72}));

    // Flag 0x04 says the sensor can detect skin contact, and the clear 0x02 bit says there is
    // none. The rate that follows, 0x50 or 80, must therefore be discarded and the old 72
    // withdrawn.
    notify("a", QByteArray("\x04\x50", 2));
    EXPECT_EQ(client.bpm(), std::nullopt);
    EXPECT_EQ(client.status(), "Нет контакта датчика с кожей");
    EXPECT_EQ(readings.back(), std::nullopt);
}

TEST_F(HeartRateClientTest, ASensorWithoutANameConnectsAsBluetoothHR) {
    searchFinding({{"x", ""}});
    client.connectTo("x");
    EXPECT_EQ(client.status(), "Подключаем датчик…");
    central->delegate.peripheralConnected("x");
    EXPECT_EQ(client.deviceName(), "Bluetooth HR");
    // An id outside the device list is ignored and leaves the present choice alone.
    client.connectTo("unknown");
    EXPECT_EQ(client.chosenId(), "x") << "only listed sensors can be chosen";
}

TEST_F(HeartRateClientTest, ReadingsGoStaleTwelveToFifteenSecondsAfterTheLast) {
    searchFinding({{"a", "Polar H10"}});
    connectedTo("a");
    notify("a", bpm8(80));
    // Checks come every 3 s and a reading is stale only when older than 12 s. Taken at 0 s, it
    // passes at 12 s and fails at 15 s.
    scheduler.advance(12.0);
    EXPECT_EQ(client.status(), reading) << "the check at 12 s finds it just 12 s old";
    scheduler.advance(3.0);
    EXPECT_EQ(client.status(), stale);
    EXPECT_EQ(client.bpm(), std::nullopt);
    EXPECT_EQ(readings, (std::vector<std::optional<int>>{80, std::nullopt}));
    scheduler.advance(3.0);
    EXPECT_EQ(readings.size(), 3u) << "every later check says it again";

    // This reading arrives at 18 s, so at 27 s it is 9 s old and still fresh: a new reading brings
    // the client back from stale.
    notify("a", bpm8(81));
    EXPECT_EQ(client.status(), reading);
    scheduler.advance(9.0);
    EXPECT_EQ(client.status(), reading);
}

TEST_F(HeartRateClientTest, ALostLinkTurnsStaleOnceTheLastReadingIsOld) {
    searchFinding({{"a", "Polar H10"}});
    connectedTo("a");
    notify("a", bpm8(80));
    central->delegate.peripheralDisconnected("a");
    EXPECT_EQ(client.status(), "Связь с датчиком потеряна");
    EXPECT_TRUE(client.deviceName().isEmpty());
    EXPECT_EQ(client.chosenId(), QString());
    EXPECT_EQ(readings.back(), std::nullopt);
    // The checks outlive the link, so the lost-link message gives way to the stale one.
    scheduler.advance(15);
    EXPECT_EQ(client.status(), stale);

    client.disconnectSensor();
    EXPECT_EQ(client.status(), idle);
    const auto reported = readings.size();
    // 30 s would hold ten checks, each adding a nullopt if they still ran.
    scheduler.advance(30);
    EXPECT_EQ(readings.size(), reported) << "disconnecting stops the checks";
}

TEST_F(HeartRateClientTest, SwitchingSensorsDropsTheOldLinkAndIgnoresItsReports) {
    searchFinding({{"a", "A"}, {"b", "B"}});
    connectedTo("a");
    // Choosing the linked sensor again sends a connect but no cancel; the cancel appears only when
    // the choice moves to another id.
    client.connectTo("a");
    EXPECT_EQ(central->take(), (QStringList{"stop", "connect a"}))
        << "the same sensor stays linked";

    client.connectTo("b");
    EXPECT_EQ(central->take(), (QStringList{"stop", "cancel a", "connect b"}));
    // The old sensor's disconnect arrives after "b" was chosen. Unless reports are matched against
    // the chosen id, it would show a lost link and spoil the new attempt.
    central->delegate.peripheralDisconnected("a");
    EXPECT_EQ(client.status(), "Подключаем B…");
    central->delegate.peripheralFailedToConnect("b");
    EXPECT_EQ(client.status(), "Не удалось подключиться");
    EXPECT_EQ(client.chosenId(), QString());
}

TEST_F(HeartRateClientTest, EachStepOfTheConnectionCanFail) {
    searchFinding({{"a", "A"}});
    const QString id = "a";

    // Every round can connect again without a new search, because a failed step leaves the device
    // list in place.
    client.connectTo(id);
    central->delegate.peripheralConnected(id);
    central->delegate.servicesDiscovered(id, {}, false);
    EXPECT_EQ(client.status(), "Не удалось прочитать сервис пульса");

    client.connectTo(id);
    central->delegate.peripheralConnected(id);
    // The right service is present but the failure flag is set, and the flag wins.
    central->delegate.servicesDiscovered(id, {{"a/s1", service}}, true);
    EXPECT_EQ(client.status(), "Не удалось прочитать сервис пульса");

    client.connectTo(id);
    central->delegate.peripheralConnected(id);
    central->delegate.servicesDiscovered(id, {{"a/s1", service}}, false);
    central->delegate.characteristicsDiscovered(
        id, "a/s1", {{"a/s1/c0", "00002a38-0000-1000-8000-00805f9b34fb"}}, false);
    EXPECT_EQ(client.status(), "Датчик не отдаёт пульс");

    // Sent without reconnecting, this report is still accepted for "a", and its error text becomes
    // the status word for word.
    central->delegate.notificationStateChanged(id, {"a/s1/c1", measurement},
                                               "Датчик не разрешает читать пульс");
    EXPECT_EQ(client.status(), "Датчик не разрешает читать пульс");
}

TEST_F(HeartRateClientTest, BluetoothStatesEndTheSearchAndTheReading) {
    const struct {
        BluetoothState state;
        const char* status;
    } cases[] = {{BluetoothState::poweredOff, "Включи Bluetooth"},
                 {BluetoothState::unauthorized, "Разреши Bluetooth в настройках системы"},
                 {BluetoothState::unsupported, "Bluetooth недоступен"}};
    for (const auto& c : cases) {
        // The same client serves all three cases; the powered-on report inside this helper undoes
        // the state the previous case left behind.
        searchFinding({{"a", "A"}});
        connectedTo("a");
        notify("a", bpm8(70));
        central->report(c.state);
        EXPECT_EQ(client.status(), QString::fromUtf8(c.status));
        EXPECT_EQ(client.bpm(), std::nullopt);
        EXPECT_EQ(readings.back(), std::nullopt);

        // Second half of the case: the same state must also end a search in progress, not just a
        // live reading.
        client.scan();
        central->report(BluetoothState::poweredOn);
        ASSERT_TRUE(client.searching());
        central->report(c.state);
        EXPECT_EQ(client.status(), QString::fromUtf8(c.status));
        EXPECT_FALSE(client.searching());
    }

    searchFinding({});
    client.scan();
    const auto before = client.status();
    // These two states are passing ones and must neither change the status nor stop the search.
    for (const auto state : {BluetoothState::unknown, BluetoothState::resetting})
        central->report(state);
    EXPECT_EQ(client.status(), before);
    EXPECT_TRUE(client.searching());
}

TEST_F(HeartRateClientTest, PowerLostDuringASearchStillEndsItAfterTwentySeconds) {
    searchFinding({});
    client.scan();
    scheduler.advance(5);
    central->report(BluetoothState::poweredOff);
    EXPECT_EQ(client.status(), "Включи Bluetooth");
    // 5 s and 15 s make up the original 20 s: losing power does not cancel the time-out, whose
    // message then replaces the Bluetooth one.
    scheduler.advance(15);
    EXPECT_EQ(client.status(), "Датчики не найдены. Включи датчик и повтори поиск.");
}

TEST_F(HeartRateClientTest, ASearchWithBluetoothOffWaitsForItToComeOn) {
    client.scan();
    central->report(BluetoothState::poweredOff);
    EXPECT_EQ(client.status(), "Включи Bluetooth");
    EXPECT_EQ(scheduler.pendingCount(), 0) << "no time-out without a search";

    client.scan();
    EXPECT_TRUE(client.searching());
    EXPECT_EQ(client.status(), searching);
    EXPECT_FALSE(central->take().contains("scan " + service));
    // While Bluetooth is off the search waits with no limit, so even 60 s does not end it.
    scheduler.advance(60);
    EXPECT_TRUE(client.searching());

    central->report(BluetoothState::poweredOn);
    EXPECT_TRUE(central->take().contains("scan " + service));
    // The 20 s count from power-on, when the scan command goes out, and not from the call to
    // scan().
    scheduler.advance(20);
    EXPECT_FALSE(client.searching());
}

} // namespace
} // namespace selvo::test
