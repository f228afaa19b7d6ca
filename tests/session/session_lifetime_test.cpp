// The session's end: services that still report while the session goes, and the quit that
// stores what is pending. Run under AddressSanitizer, a report that reached the session after
// its audio engine was freed fails here with a use after free.
#include "session_fixture.h"

#include "model/Json.h"
#include "model/LayerShape.h"
#include "station/StationVoice.h"

namespace selvo::test {
namespace {

// What the voice sends as it is destroyed.
class DyingVoice final : public StationVoice {
  public:
    ~DyingVoice() override {
        if (onDuck_) onDuck_(1.0); // the duck restored
        if (onStatus_) onStatus_(QStringLiteral("Голос выключен"));
        if (musicPlaying_) musicPlaying_();
    }
    void speak(const QString&, const QString&, double, double, bool) override {}
    void stop(const QString&) override {}
    bool speaking() const override { return false; }
    bool previewing() const override { return false; }
    double lastMaster() const override { return 0; }
    void setOnDuck(std::function<void(double)> c) override { onDuck_ = std::move(c); }
    void setOnStatus(std::function<void(const QString&)> c) override { onStatus_ = std::move(c); }
    void setMusicPlaying(std::function<bool()> c) override { musicPlaying_ = std::move(c); }

  private:
    std::function<void(double)> onDuck_;
    std::function<void(const QString&)> onStatus_;
    std::function<bool()> musicPlaying_;
};

using LifetimeTest = SessionFixture;

TEST_F(LifetimeTest, ServicesReportingWhileTheSessionGoesReachNothing) {
    auto dyingWeather = std::make_unique<TestWeather>();
    dyingWeather->rain = true;
    dyingWeather->changeOnDestruction = true;
    weather = std::move(dyingWeather);
    auto dyingHeart = std::make_unique<TestHeartRate>();
    dyingHeart->lastReadings = {72, std::nullopt}; // a last reading, then the sensor dropped
    heart = std::move(dyingHeart);
    voice = std::make_unique<DyingVoice>();
    nowPlaying.commandsOnDestruction = true;
    start();
    session->setWeatherSync(true);
    session->setHeartSync(true);
    session->play(); // a core, a running stream and a now-playing display
    ASSERT_TRUE(session->audio().hasCore());
    ASSERT_EQ(nowPlaying.created, 1);

    int reached = 0;
    for (const auto signal : {&Session::sessionChanged, &Session::playingChanged,
                              &Session::mixChanged, &Session::errorChanged,
                              &Session::effectiveMusicTempoChanged, &Session::appearanceKeyChanged})
        QObject::connect(session.get(), signal, [&reached] { ++reached; });
    QObject::connect(&session->modes(), &ModesController::modeChanged, [&reached] { ++reached; });
    QObject::connect(&session->station(), &StationController::stationStatusChanged,
                     [&reached] { ++reached; });
    const int writes = store.writeCount();
    const std::size_t updates = nowPlaying.updates.size();

    session.reset();
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(store.writeCount(), writes);
    EXPECT_EQ(nowPlaying.updates.size(), updates);
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

// Counts flushes; keeps the values in memory.
class FlushCountingStore final : public SettingsStore {
  public:
    std::optional<SettingValue> value(const QString& key) const override {
        return inner.value(key);
    }
    void setValue(const QString& key, const SettingValue& v) override { inner.setValue(key, v); }
    void remove(const QString& key) override { inner.remove(key); }
    void flush() override { ++flushes; }

    MemorySettingsStore inner;
    int flushes = 0;
};

TEST_F(LifetimeTest, QuitStoresTheLayerEditAndFlushesTheStore) {
    FlushCountingStore counting;
    defaults = &counting;
    start();
    session->modes().setLayerShape(LayerShape{0.9, 0.1}, SoundLayer::pad); // still held back
    ASSERT_NE(counting.dataValue(QStringLiteral("lastMix")),
              *json::compact(session->mix().toJson()));

    session->terminate();
    EXPECT_EQ(counting.dataValue(QStringLiteral("lastMix")),
              *json::compact(session->mix().toJson()));
    EXPECT_EQ(counting.flushes, 1);
    session.reset(); // before the store it writes to
}

} // namespace
} // namespace selvo::test
