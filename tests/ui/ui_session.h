#pragma once
// A session on stand-ins for the view tests: an in-memory store, hand-driven clocks and
// scheduler, a fake output device; no timer runs.
#include "session/AudioEngine.h"
#include "session/MemorySettingsStore.h"
#include "session/Session.h"
#include "support/FakeAudioBackend.h"
#include "support/ManualClock.h"
#include "support/ManualScheduler.h"

#include <functional>
#include <memory>

namespace selvo::test {

struct UiSession {
    MemorySettingsStore store;
    ManualClock clock{1'700'000'000.0};
    ManualScheduler scheduler{&clock};
    FakeAudioBackend* backend = nullptr;
    std::unique_ptr<Session> session;

    // `adjust` may change the environment (a service, a stored setting) before the session is
    // built from it.
    explicit UiSession(GlobalHotKeyFactory hotKey = {},
                       const std::function<void(UiSession&, SessionEnvironment&)>& adjust = {}) {
        auto device = std::make_unique<FakeAudioBackend>();
        backend = device.get();
        SessionEnvironment env;
        env.defaults = &store;
        env.wallClock = &clock;
        env.scheduler = &scheduler;
        env.heartClock = [this] { return clock.seconds(); };
        env.audio = std::make_unique<AudioEngine>(std::move(device));
        env.makeGlobalHotKey = std::move(hotKey);
        if (adjust) adjust(*this, env);
        session = std::make_unique<Session>(std::move(env));
    }
};

} // namespace selvo::test
