// The settings file and everything start-up reads from it. The input is tried twice: as the
// whole file, and as the stored value of every entry at once, which reaches each document's
// reader (favourites, rituals, drums, intent, station, retail, mode state, mixes) directly.
#include "session/AudioEngine.h"
#include "session/FileSettingsStore.h"
#include "session/MemorySettingsStore.h"
#include "session/Session.h"
#include "session/SettingsKeys.h"
#include "support/FakeAudioBackend.h"
#include "support/ManualClock.h"
#include "support/ManualScheduler.h"

#include <cstdint>

namespace {

void startSession(selvo::SettingsStore& store) {
    selvo::test::ManualClock clock;
    selvo::test::ManualScheduler scheduler(&clock);
    selvo::SessionEnvironment env;
    env.defaults = &store;
    env.wallClock = &clock;
    env.scheduler = &scheduler;
    env.audio =
        std::make_unique<selvo::AudioEngine>(std::make_unique<selvo::test::FakeAudioBackend>());
    selvo::Session session(std::move(env));
    // A first save of the favourites and the rituals, as the user's next action would make.
    session.saveFavorite();
    scheduler.advance(10.0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    selvo::MemorySettingsStore fromFile;
    if (const auto contents = selvo::FileSettingsStore::decode(bytes)) {
        for (auto it = contents->values.constBegin(); it != contents->values.constEnd(); ++it)
            fromFile.setValue(it.key(), it.value());
        startSession(fromFile);
    }

    selvo::MemorySettingsStore asEntries;
    for (const selvo::SettingKey& key : selvo::settings::all) {
        if (key.kind == selvo::SettingKind::data)
            asEntries.setData(key.key(), bytes);
        else if (key.kind == selvo::SettingKind::text)
            asEntries.setString(key.key(), QString::fromUtf8(bytes));
    }
    startSession(asEntries);
    return 0;
}
