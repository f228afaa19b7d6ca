// The adaptation tab: its view-model over a session whose heart-rate client runs on a central
// the test plays and whose weather service the test scripts; the tab's QML loaded alone,
// offscreen, failing on any QML warning.
#include "adaptation/HeartRateClient.h"
#include "session/AdaptationServices.h"
#include "support/FakeBluetoothCentral.h"
#include "support/WaitUntil.h"
#include "ui/adaptation/AdaptationModel.h"
#include "ui/shell/AppearanceModel.h"
#include "ui_session.h"
#include "window_support.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>

namespace selvo::test {
namespace {

// A weather service whose state the test sets; it counts the fetches asked of it.
class ScriptedWeather final : public Weather {
  public:
    int fetches = 0;
    QString statusText = QStringLiteral("Город не выбран");
    bool busy = false;

    // Plays a later answer of the service. Both values are set before the signal, so a slot that
    // reads them back sees the new pair.
    void publish(const QString& status, bool loading) {
        statusText = status;
        busy = loading;
        emit stateChanged();
    }

    QString city() const override { return city_; }
    void setCity(const QString& city) override {
        // Setting the same city again emits nothing, so signal counts in the tests reflect real
        // changes.
        if (city == city_) return;
        city_ = city;
        emit stateChanged();
    }
    QString status() const override { return statusText; }
    std::optional<double> temperature() const override { return {}; }
    std::optional<int> code() const override { return {}; }
    bool loading() const override { return busy; }
    // Only counts: the state stays as it was until a test calls publish().
    void fetch() override { ++fetches; }
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool rainy() const override { return false; }
    void setOnChange(std::function<void()>) override {}

  private:
    QString city_;
    bool enabled_ = false;
};

// A session on manual time with fake audio, Bluetooth and weather. Members are destroyed in
// reverse order, so the model goes before the session it refers to, and the session before the
// store, clock and scheduler it was given by address.
class AdaptationFixture : public ::testing::Test {
  protected:
    MemorySettingsStore store;
    ManualClock clock{1'700'000'000.0};
    ManualScheduler scheduler{&clock};
    // Borrowed: the heart-rate client owns the central. It is null until the client calls the
    // factory in SetUp(), so the tests use it only after starting a search.
    FakeBluetoothCentral* central = nullptr;
    // Borrowed too; ownership passes to the session through the environment.
    ScriptedWeather* weather = nullptr;
    std::unique_ptr<Session> session;
    std::unique_ptr<AdaptationModel> model;

    void SetUp() override {
        SessionEnvironment env;
        env.defaults = &store;
        env.wallClock = &clock;
        env.scheduler = &scheduler;
        // The same clock that the scheduler moves, so the times of readings and of timers cannot
        // drift apart.
        env.heartClock = [this] { return clock.seconds(); };
        env.audio = std::make_unique<AudioEngine>(std::make_unique<FakeAudioBackend>());
        env.heart = std::make_unique<HeartRateClient>(
            [this](BluetoothCentralDelegate& d) {
                auto made = std::make_unique<FakeBluetoothCentral>(d);
                // The raw pointer is kept before the return hands over ownership.
                central = made.get();
                return made;
            },
            serviceTimers(scheduler, [this] { return clock.seconds(); }));
        auto scripted = std::make_unique<ScriptedWeather>();
        weather = scripted.get();
        env.weather = std::move(scripted);
        session = std::make_unique<Session>(std::move(env));
        model =
            std::make_unique<AdaptationModel>(*session, QStringLiteral("https://open-meteo.com/"));
    }

    // Starts a search on a powered adapter that finds `found`.
    void find(const QList<HeartRateDevice>& found) {
        // This is a toggle, so find() must be called with no search running; otherwise it would
        // stop that search instead.
        model->toggleSearch();
        central->report(BluetoothState::poweredOn);
        for (const HeartRateDevice& d : found)
            central->delegate.peripheralDiscovered(d);
    }

    // Connected to `id` and reading `bpm` from it.
    void reading(const QString& id, int bpm) {
        // Follows the order of a real connection: the request, the central's confirmation, then a
        // value.
        model->connectDevice(id);
        central->delegate.peripheralConnected(id);
        // A heart-rate measurement starts with a flags byte, and zero there means that the pulse
        // follows as a single byte: 91 is sent as 00 5B. The explicit length of 1 keeps the zero
        // byte, which would otherwise end the string and leave it empty. `bpm` must fit in one
        // byte.
        central->delegate.valueUpdated(
            id, {id + "/c", QString(HeartRateClient::measurementCharacteristic)},
            QByteArray("\x00", 1) + char(bpm), false);
    }
};

using AdaptationModelTest = AdaptationFixture;

TEST(AdaptationModelTexts, FormatsAndAddressesAsTheTabShowsThem) {
    // Fractions are cut towards zero, not rounded: 72.9 gives 72 and -3.5 gives -3. NaN has no
    // integer value and shows as 0, and 1e30 stops at the largest signed 64-bit integer.
    const struct {
        double bpm;
        const char* text;
    } rates[] = {
        {72.9, "72"}, {64.0, "64"}, {-3.5, "-3"}, {NAN, "0"}, {1e30, "9223372036854775807"}};
    for (const auto& r : rates)
        EXPECT_EQ(AdaptationModel::bpmTextFor(r.bpm), QString::fromLatin1(r.text)) << r.bpm;
    EXPECT_EQ(AdaptationModel::bpmSourceFor(true), "ДАТЧИК");
    EXPECT_EQ(AdaptationModel::bpmSourceFor(false), "ВРУЧНУЮ");
    EXPECT_EQ(AdaptationModel::searchTitleFor(true), "Остановить поиск");
    EXPECT_EQ(AdaptationModel::searchTitleFor(false), "Найти датчик");
    // A sensor that reports no name still needs a label on its button.
    EXPECT_EQ(HeartDeviceListModel::labelFor(QString()), "Датчик пульса");
    EXPECT_EQ(HeartDeviceListModel::labelFor("Polar H10"), "Polar H10");
    EXPECT_EQ(AdaptationModel::phaseTextFor("Подъём"),
              "Подъём. Время пробуждения и сна настраивается во вкладке «Ритмы».");

    // An address counts when it is http or https and has a host; spaces around it are tolerated.
    // Another scheme, no scheme or no host yields an empty URL, which is how the tab knows to hide
    // the link.
    const struct {
        const char* setting;
        bool shown;
    } links[] = {{"https://open-meteo.com/", true},
                 {"http://localhost:8080/about", true},
                 {" https://example.org ", true},
                 {"javascript:alert(1)", false},
                 {"file:///etc/passwd", false},
                 {"open-meteo.com", false},
                 {"https://", false},
                 {"", false}};
    for (const auto& l : links)
        EXPECT_EQ(!AdaptationModel::validAttributionURL(QString::fromLatin1(l.setting)).isEmpty(),
                  l.shown)
            << l.setting;
}

TEST_F(AdaptationModelTest, WithoutASensorTheTempoIsTheMixesAndManual) {
    // Compared with the session's own values instead of literals, so a different default mix does
    // not break the test.
    EXPECT_EQ(model->adaptive(), session->adaptive());
    EXPECT_EQ(model->bpmText(), AdaptationModel::bpmTextFor(session->mix().bpm));
    EXPECT_EQ(model->bpmSource(), "ВРУЧНУЮ");
    EXPECT_EQ(model->heartStatus(), "Датчик не подключён");
    EXPECT_EQ(model->searchTitle(), "Найти датчик");
    EXPECT_TRUE(model->deviceName().isEmpty());
    EXPECT_EQ(model->devices()->rowCount(), 0);
    EXPECT_EQ(model->phaseText(),
              AdaptationModel::phaseTextFor(session->rhythm().phase(session->rhythmHour())));
    EXPECT_EQ(model->attributionUrl(), QUrl("https://open-meteo.com/"));

    // The two spies show that the change is announced for its own section alone: one schedule
    // signal and no heart signal.
    QSignalSpy schedule(model.get(), &AdaptationModel::scheduleChanged);
    QSignalSpy heart(model.get(), &AdaptationModel::heartChanged);
    const bool adaptive = session->adaptive();
    model->setAdaptive(!adaptive);
    EXPECT_EQ(session->adaptive(), !adaptive);
    EXPECT_EQ(schedule.count(), 1);
    EXPECT_EQ(heart.count(), 0);
}

TEST_F(AdaptationModelTest, TheSearchButtonStartsAndStopsASearchAndListsTheSensors) {
    // Attached before the first sensor is found, so it checks the model's consistency through
    // every insertion, update and clearing below. In Fatal mode an inconsistency aborts the test
    // program.
    QAbstractItemModelTester tester(model->devices(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy heart(model.get(), &AdaptationModel::heartChanged);
    find({{"a", "Polar H10"}, {"b", ""}});
    EXPECT_TRUE(model->searching());
    EXPECT_EQ(model->searchTitle(), "Остановить поиск");
    EXPECT_GT(heart.count(), 0);
    ASSERT_EQ(model->devices()->rowCount(), 2);
    // The same index is read again after the rename below, so sensor "b" has to keep row 1.
    const QModelIndex second = model->devices()->index(1);
    EXPECT_EQ(second.data(HeartDeviceListModel::labelRole).toString(), "Датчик пульса");
    EXPECT_EQ(second.data(HeartDeviceListModel::idRole).toString(), "b");
    // A name may arrive in a later discovery of the same id. It must update the existing row; the
    // row count of 2 checked further down shows that no duplicate was added.
    central->delegate.peripheralDiscovered({"b", "Garmin"});
    EXPECT_EQ(second.data(HeartDeviceListModel::labelRole).toString(), "Garmin");

    model->toggleSearch();
    EXPECT_FALSE(model->searching());
    EXPECT_EQ(model->heartStatus(), "Датчик не подключён");
    EXPECT_EQ(model->devices()->rowCount(), 2) << "the list stays until the next search";
    // Starting again clears the old results at once, before the central reports any sensor.
    model->toggleSearch();
    EXPECT_EQ(model->devices()->rowCount(), 0);
}

TEST_F(AdaptationModelTest, AFreshSensorReadingShowsThePulseFromTheSensor) {
    model->setHeartSync(true);
    find({{"a", "Polar H10"}});
    // Manual time does not move after this, so the reading cannot grow stale before it is checked.
    reading("a", 91);
    EXPECT_EQ(model->deviceName(), "Polar H10");
    EXPECT_EQ(model->bpmText(), "91");
    EXPECT_EQ(model->bpmSource(), "ДАТЧИК");

    model->disconnectSensor();
    EXPECT_TRUE(model->deviceName().isEmpty());
    EXPECT_EQ(model->bpmSource(), "ВРУЧНУЮ");
}

TEST_F(AdaptationModelTest, OnlySwitchingTheWeatherOnFetches) {
    model->setWeatherSync(true);
    EXPECT_TRUE(session->weatherSync());
    EXPECT_TRUE(weather->enabled());
    EXPECT_EQ(weather->fetches, 1);
    // Already on: repeating the value must not fetch again, so the count stays at 1.
    model->setWeatherSync(true);
    EXPECT_EQ(weather->fetches, 1);
    model->setWeatherSync(false);
    EXPECT_FALSE(weather->enabled());
    EXPECT_EQ(weather->fetches, 1);

    // Created after the switching above, so it sees just two changes: the new city and the
    // published state. The fetch between them emits nothing in the scripted service.
    QSignalSpy changes(model.get(), &AdaptationModel::weatherChanged);
    model->setCity("Казань");
    EXPECT_EQ(weather->city(), "Казань");
    // An explicit fetch works although weather sync was switched off above.
    model->fetchWeather();
    EXPECT_EQ(weather->fetches, 2);
    weather->publish("Загружаем погоду…", true);
    EXPECT_TRUE(model->weatherLoading());
    EXPECT_EQ(model->weatherStatus(), "Загружаем погоду…");
    EXPECT_EQ(changes.count(), 2);
}

// The tab alone in an offscreen window; every QML warning fails the test.
class AdaptationTabTest : public AdaptationFixture {
  protected:
    AppearanceModel appearance;
    QmlWarnings warnings;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem* tab = nullptr;

    // GoogleTest calls only the most derived SetUp, so the base one must be called here to build
    // the session and model.
    void SetUp() override {
        AdaptationFixture::SetUp();
        // Started before the engine exists, so warnings from loading the tab are caught too.
        warnings.start();
        engine = std::make_unique<QQmlEngine>();
        window = std::make_unique<QQuickWindow>();
        window->resize(640, 900);
    }

    void TearDown() override {
        // The tab goes first, while its engine and models are still alive. Deleting null is
        // harmless when a test never showed the tab or has already deleted it.
        delete tab;
        window.reset();
        engine.reset();
        // Read last, so warnings raised while the tab, window and engine are torn down also fail
        // the test.
        const QStringList messages = warnings.stop();
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    }

    bool show(AdaptationModel& shown) {
        QQmlComponent component(engine.get(), QUrl("qrc:/qt/qml/Selvo/AdaptationTab.qml"));
        // The models are passed as part of creation. If they were set afterwards, bindings would
        // first run without them and could raise the very warnings that fail the test.
        tab = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{"adaptation", QVariant::fromValue(&shown)},
             {"appearance", QVariant::fromValue(&appearance)}}));
        // Null both when the QML failed to load and when its root is not a QQuickItem.
        if (tab == nullptr) {
            ADD_FAILURE() << component.errorString().toStdString();
            return false;
        }
        // Sets the visual parent only. The fixture still owns the tab and has to delete it.
        tab->setParentItem(window->contentItem());
        tab->setSize(window->size());
        window->show();
        // Input is sent only to a window that is on screen; false means that it was not exposed in
        // time.
        return QTest::qWaitForWindowExposed(window.get());
    }

    QQuickItem* item(const QString& name) const { return findItem(window->contentItem(), name); }
    // A missing item and a hidden one both count as not shown, so tests need not know whether the
    // QML creates an item on demand or hides it.
    bool shown(const QString& name) const {
        QQuickItem* i = item(name);
        return i != nullptr && i->isVisible();
    }
    // A failed ASSERT leaves only this function: the click is not sent, but the calling test goes
    // on. An item's enabled state is not checked, so a disabled button can be clicked to show that
    // nothing happens.
    void click(const QString& name) {
        QQuickItem* target = item(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        ASSERT_TRUE(target->isVisible()) << name.toStdString();
        // Mouse events take window coordinates, hence the mapping: an unscaled 100 x 40 item at
        // scene position (20, 300) is clicked at (70, 320).
        const QPointF centre = target->mapToScene({target->width() / 2, target->height() / 2});
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
};

TEST_F(AdaptationTabTest, WithNoSensorTheHeartSectionOffersOnlyTheSearch) {
    ASSERT_TRUE(show(*model));
    EXPECT_EQ(item("searchButton")->property("text").toString(), "Найти датчик");
    EXPECT_FALSE(shown("disconnectButton"));
    EXPECT_FALSE(shown("deviceName"));
    EXPECT_FALSE(shown("deviceButton0"));
    EXPECT_EQ(item("bpmSource")->property("text").toString(), "ВРУЧНУЮ");
    EXPECT_EQ(item("phaseText")->property("text").toString(), model->phaseText());
    EXPECT_TRUE(shown("attributionLink"));
}

TEST_F(AdaptationTabTest, FoundSensorsAreButtonsAndTheirNamesStayPlainText) {
    ASSERT_TRUE(show(*model));
    click("searchButton");
    // Shows that the click reached the search, since the central exists only once the client has
    // asked for it.
    ASSERT_NE(central, nullptr);
    central->report(BluetoothState::poweredOn);
    EXPECT_EQ(item("searchButton")->property("text").toString(), "Остановить поиск");
    // Rendered as rich text, this name would lose its tags and try to load the image; as plain
    // text it appears letter for letter.
    const QString markup = QStringLiteral("<b>Strap</b> <img src=\"file:///x\">");
    central->delegate.peripheralDiscovered({"a", markup});
    central->delegate.peripheralDiscovered({"b", ""});
    // Laid out one below the other before a click can find the first.
    ASSERT_TRUE(waitUntil([&] {
        // The visibility check comes first so that the positions are not read before the second
        // button exists.
        return shown("deviceButton1") && item("deviceButton1")->y() > item("deviceButton0")->y();
    }));
    EXPECT_EQ(item("deviceButton1")->property("text").toString(), "Датчик пульса");

    click("deviceButton0");
    // Only the last command matters here; those sent for the search come before it.
    EXPECT_EQ(central->take().last(), "connect a");
    central->delegate.peripheralConnected("a");
    // Lets pending events run before the tab is read.
    QCoreApplication::processEvents();
    ASSERT_TRUE(shown("deviceName"));
    EXPECT_EQ(item("deviceName")->property("text").toString(), markup);
    EXPECT_EQ(item("deviceName")->property("textFormat").toInt(), int(Qt::PlainText));
    EXPECT_TRUE(shown("disconnectButton"));
    click("disconnectButton");
    EXPECT_TRUE(model->deviceName().isEmpty());
}

TEST_F(AdaptationTabTest, TheWeatherControlsFetchAndTheRefreshWaitsForTheLastFetch) {
    ASSERT_TRUE(show(*model));
    click("weatherSwitch");
    EXPECT_TRUE(session->weatherSync());
    EXPECT_EQ(weather->fetches, 1);
    click("weatherSwitch");
    EXPECT_FALSE(session->weatherSync());
    EXPECT_EQ(weather->fetches, 1);

    // Gives the field keyboard focus, so the keys below reach it.
    click("cityField");
    // A std::string holds just the five typed characters; looping over the bare literal would also
    // send its terminating zero.
    for (const char c : std::string("Omsk "))
        QTest::keyClick(window.get(), c);
    // The city follows each key without waiting for Return, and the trailing space is kept.
    EXPECT_EQ(weather->city(), "Omsk ") << "the field types spaces";
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(weather->fetches, 2);

    click("refreshButton");
    EXPECT_EQ(weather->fetches, 3);
    weather->publish("Загружаем погоду…", true);
    EXPECT_FALSE(item("refreshButton")->isEnabled());
    // The button is disabled but still visible, so click() sends the event and the unchanged count
    // shows that it was ignored.
    click("refreshButton");
    EXPECT_EQ(weather->fetches, 3);
    weather->publish("Omsk · -12°C", false);
    EXPECT_TRUE(item("refreshButton")->isEnabled());
    EXPECT_EQ(item("weatherStatus")->property("text").toString(), "Omsk · -12°C");
}

TEST_F(AdaptationTabTest, TabReachesTheSwitchesEnterFlipsThemAndSpaceStaysPlayPause) {
    ASSERT_TRUE(show(*model));
    // The main window's play / pause is a window-wide Space shortcut.
    QQmlComponent host(engine.get());
    // Stands for that shortcut and counts its activations, which tells whether Space reached it or
    // was taken by the focused switch.
    host.setData("import QtQuick\nItem { id: host; property int plays: 0\n"
                 "Shortcut { sequence: \"Space\"; onActivated: host.plays += 1 } }",
                 QUrl());
    // Owned by the test body, so it is gone before TearDown() destroys the window.
    std::unique_ptr<QQuickItem> player(qobject_cast<QQuickItem*>(host.create()));
    ASSERT_NE(player, nullptr) << host.errorString().toStdString();
    player->setParentItem(window->contentItem());
    // Key focus and window shortcuts work only in an active window.
    window->requestActivate();
    QQuickItem* adaptiveSwitch = item("adaptiveSwitch");
    ASSERT_NE(adaptiveSwitch, nullptr);
    // The test does not fix how many stops come before the switch; the limit of 10 ends the loop
    // if Tab never reaches it.
    for (int i = 0; i < 10 && !adaptiveSwitch->hasActiveFocus(); ++i)
        QTest::keyClick(window.get(), Qt::Key_Tab);
    ASSERT_TRUE(adaptiveSwitch->hasActiveFocus());
    // Qt Quick Controls sets visualFocus only for focus gained by keyboard, so this also covers
    // the visible focus mark.
    EXPECT_TRUE(adaptiveSwitch->property("visualFocus").toBool());

    const bool adaptive = session->adaptive();
    // Qt Quick switches normally toggle on Space. Here the switch must stay as it is while the
    // shortcut fires once.
    QTest::keyClick(window.get(), Qt::Key_Space);
    EXPECT_EQ(session->adaptive(), adaptive);
    EXPECT_EQ(player->property("plays").toInt(), 1);
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(session->adaptive(), !adaptive);

    // One further Tab must land on the heart switch, which pins the order of these two stops.
    QTest::keyClick(window.get(), Qt::Key_Tab);
    EXPECT_TRUE(item("heartSwitch")->hasActiveFocus());
    const bool heartSync = session->heartSync();
    // Key_Enter is the keypad key, with a code of its own, so it is tested apart from Key_Return.
    QTest::keyClick(window.get(), Qt::Key_Enter);
    EXPECT_EQ(session->heartSync(), !heartSync);
}

TEST_F(AdaptationTabTest, TheAttributionLinkNeedsAWebAddress) {
    // A second model on the same session. It lives only as long as this test body, which ends
    // before TearDown() runs.
    AdaptationModel unsafe(*session, QStringLiteral("javascript:alert(1)"));
    ASSERT_TRUE(show(unsafe));
    EXPECT_FALSE(shown("attributionLink"));
    // The exchange leaves `tab` null, so TearDown() does not delete it a second time.
    delete std::exchange(tab, nullptr); // before the model it shows
}

} // namespace
} // namespace selvo::test
