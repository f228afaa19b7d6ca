#pragma once
// A session on an in-memory store, hand-driven clocks and scheduler and a fake output device;
// no timer runs, so every tick is called by the test.
#include "session/AudioEngine.h"
#include "session/MemorySettingsStore.h"
#include "session/Session.h"
#include "support/FakeAudioBackend.h"
#include "support/ManualClock.h"
#include "support/ManualScheduler.h"

#include <gtest/gtest.h>
#include <memory>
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

    void start(double outputRate = 48000.0) {
        auto device = std::make_unique<FakeAudioBackend>();
        device->rate = outputRate;
        backend = device.get();
        SessionEnvironment env;
        env.defaults = defaults;
        env.stationVoice = std::move(voice);
        env.heart = std::move(heart);
        env.weather = std::move(weather);
        env.wallClock = &clock;
        env.scheduler = &scheduler;
        env.heartClock = [this] { return clock.seconds(); };
        env.audio = std::make_unique<AudioEngine>(std::move(device));
        env.makeNowPlaying = [this](NowPlayingCommands commands) {
            ++nowPlaying.created;
            nowPlaying.commands = std::move(commands);
            return std::make_unique<RecordingNowPlaying>(&nowPlaying);
        };
        session = std::make_unique<Session>(std::move(env));
    }

    // Moves the wall clock and the heart clock on, then runs one 0.5 s tick.
    void tick(double seconds = 0.5) {
        clock.advance(seconds);
        session->advance();
    }
};

} // namespace selvo::test
