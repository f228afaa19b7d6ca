#pragma once
// A session on stand-ins for the view tests: an in-memory store, hand-driven clocks and
// scheduler, a fake output device; no timer runs.
#include "session/AudioEngine.h"
#include "session/MemorySettingsStore.h"
#include "session/Session.h"
#include "support/FakeAudioBackend.h"
#include "support/ManualClock.h"
#include "support/ManualScheduler.h"

#include <memory>

namespace selvo::test {

struct UiSession {
    MemorySettingsStore store;
    ManualClock clock{1'700'000'000.0};
    ManualScheduler scheduler{&clock};
    FakeAudioBackend* backend = nullptr;
    std::unique_ptr<Session> session;

    explicit UiSession(GlobalHotKeyFactory hotKey = {}, std::unique_ptr<SleepStore> sleepLog = {}) {
        auto device = std::make_unique<FakeAudioBackend>();
        backend = device.get();
        SessionEnvironment env;
        env.defaults = &store;
        env.wallClock = &clock;
        env.scheduler = &scheduler;
        env.heartClock = [this] { return clock.seconds(); };
        env.audio = std::make_unique<AudioEngine>(std::move(device));
        env.makeGlobalHotKey = std::move(hotKey);
        env.sleepLog = std::move(sleepLog);
        session = std::make_unique<Session>(std::move(env));
    }
};

} // namespace selvo::test
