#pragma once
// A session on an in-memory store, hand-driven clocks and scheduler and a fake output device;
// unless `ticking` is set no timer runs, so every tick is called by the test.
#include "adaptation/HeartRate.h"
#include "adaptation/NowPlaying.h"
#include "adaptation/Weather.h"
#include "model/Json.h"
#include "session/AudioEngine.h"
#include "session/MemorySettingsStore.h"
#include "session/ModesController.h"
#include "session/Session.h"
#include "session/StationController.h"
#include "sleep/SleepStore.h"
#include "station/StationVoice.h"
#include "support/FakeAudioBackend.h"
#include "support/ManualClock.h"
#include "support/ManualScheduler.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace selvo::test {

// Records what the session hands to the now-playing display.
struct NowPlayingLog {
    std::vector<std::pair<NowPlayingPresentation, bool>> updates;
    int invalidations = 0;
    int created = 0;
    NowPlayingCommands commands;
    // Sends every command once as the display goes, as a system display may while it closes.
    bool commandsOnDestruction = false;
};

class RecordingNowPlaying final : public NowPlaying {
  public:
    explicit RecordingNowPlaying(NowPlayingLog* log) : log_(log) {}
    ~RecordingNowPlaying() override {
        if (!log_->commandsOnDestruction) return;
        const NowPlayingCommands& c = log_->commands;
        for (const auto* command : {&c.play, &c.pause, &c.toggle, &c.next, &c.previous})
            if (*command) (*command)();
    }
    void update(const NowPlayingPresentation& p, bool playing) override {
        log_->updates.emplace_back(p, playing);
    }
    void invalidate() override { ++log_->invalidations; }

  private:
    NowPlayingLog* log_;
};

// A heart-rate sensor the test drives: `report` sends a reading as the real client does, and
// `lastReadings` are sent as it is destroyed, as a client may while it shuts down.
class TestHeartRate final : public HeartRate {
  public:
    std::vector<std::optional<int>> lastReadings;

    ~TestHeartRate() override {
        for (const std::optional<int>& bpm : lastReadings)
            report(bpm);
    }
    void report(std::optional<int> bpm) {
        if (onReading_) onReading_(bpm);
    }

    QString status() const override { return {}; }
    std::optional<int> bpm() const override { return {}; }
    bool searching() const override { return false; }
    QList<HeartRateDevice> devices() const override { return {}; }
    QString deviceName() const override { return {}; }
    void scan() override {}
    void connectTo(const QString&) override {}
    void disconnectSensor() override {}
    void setOnReading(ReadingCallback c) override { onReading_ = std::move(c); }

  private:
    ReadingCallback onReading_;
};

// A weather service the test drives: `rain` is what it answers, `change` reports an update, and
// with `changeOnDestruction` it reports one more as it is destroyed.
class TestWeather final : public Weather {
  public:
    bool rain = false;
    bool changeOnDestruction = false;

    ~TestWeather() override {
        if (changeOnDestruction) change();
    }
    void change() {
        if (onChange_) onChange_();
    }

    QString city() const override { return {}; }
    void setCity(const QString&) override {}
    QString status() const override { return {}; }
    std::optional<double> temperature() const override { return {}; }
    std::optional<int> code() const override { return {}; }
    bool loading() const override { return false; }
    void fetch() override {}
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool rainy() const override { return rain; }
    void setOnChange(std::function<void()> c) override { onChange_ = std::move(c); }

  private:
    bool enabled_ = false;
    std::function<void()> onChange_;
};

class SessionFixture : public ::testing::Test {
  protected:
    MemorySettingsStore store;
    ManualClock clock{1'700'000'000.0}; // 22:13:20 UTC
    ManualScheduler scheduler{&clock};
    FakeAudioBackend* backend = nullptr;
    NowPlayingLog nowPlaying;
    std::unique_ptr<Session> session;
    // What the next start() uses instead of `store` and the quiet services, when set.
    SettingsStore* defaults = &store;
    std::unique_ptr<StationVoice> voice;
    std::unique_ptr<HeartRate> heart;
    std::unique_ptr<Weather> weather;
    std::unique_ptr<SleepStore> sleepLog;
    // The session's own ticks, on `scheduler`.
    bool ticking = false;
    // The real desktop services, when a test sets them; else the recorder and no hot key.
    NowPlayingFactory makeNowPlaying;
    GlobalHotKeyFactory makeGlobalHotKey;

    void start(double outputRate = 48000.0) {
        auto device = std::make_unique<FakeAudioBackend>();
        device->rate = outputRate;
        backend = device.get();
        SessionEnvironment env;
        env.defaults = defaults;
        env.stationVoice = std::move(voice);
        env.heart = std::move(heart);
        env.weather = std::move(weather);
        env.sleepLog = std::move(sleepLog);
        env.wallClock = &clock;
        env.scheduler = &scheduler;
        env.startTicker = ticking;
        env.heartClock = [this] { return clock.seconds(); };
        env.audio = std::make_unique<AudioEngine>(std::move(device));
        env.makeNowPlaying = [this](NowPlayingCommands commands) {
            ++nowPlaying.created;
            if (makeNowPlaying) return makeNowPlaying(std::move(commands));
            nowPlaying.commands = std::move(commands);
            return std::unique_ptr<NowPlaying>(std::make_unique<RecordingNowPlaying>(&nowPlaying));
        };
        env.makeGlobalHotKey = makeGlobalHotKey;
        session = std::make_unique<Session>(std::move(env));
    }

    // Starts on an own mix of theme 2 in the relax scene: no sound mode, so next and previous
    // step themes; no timer, no programme.
    void startWithOwnMix() {
        Mix own = sceneMix(SoundScene::relax);
        own.seed = 5;
        store.setData(QStringLiteral("lastMix"), *json::compact(own.toJson()));
        store.setString(QStringLiteral("scene"), QStringLiteral("Выдох"));
        start();
        ASSERT_FALSE(session->modes().modeConfigured());
    }

    // Moves the wall clock and the heart clock on, then runs one 0.5 s tick.
    void tick(double seconds = 0.5) {
        clock.advance(seconds);
        session->advance();
    }
};

} // namespace selvo::test
