#pragma once
// A view test's session whose announcer speaks to a scripted engine (two installed voices), its
// delays on the session's hand-driven scheduler.
#include "session/SettingsKeys.h"
#include "station/StationAnnouncer.h"
#include "support/ScriptedSpeaker.h"
#include "ui_session.h"

namespace selvo::test {

struct StationSession {
    ScriptedSpeaker* speaker = nullptr; // before `ui`, which sets it
    UiSession ui;

    explicit StationSession(const QString& communityURL = {})
        : ui({}, [this, communityURL](UiSession& s, SessionEnvironment& env) {
              if (!communityURL.isEmpty())
                  s.store.setString(settings::communityURL.key(), communityURL);
              auto engine = std::make_unique<ScriptedSpeaker>();
              speaker = engine.get();
              speaker->installed = {{"ru-anna", "Анна", "ru"}, {"en-bob", "Bob", "en"}};
              env.stationVoice =
                  std::make_unique<StationAnnouncer>(std::move(engine), delaysOn(s.scheduler));
          }) {}

    Session& session() { return *ui.session; }
};

} // namespace selvo::test
