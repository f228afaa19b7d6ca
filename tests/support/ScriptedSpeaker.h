#pragma once
// A speech engine that the test drives: it keeps what it was asked to speak and reports start,
// finish and cancel only when told to, as a real engine would later on the main thread.
#include "station/Speaker.h"
#include "station/StationAnnouncer.h"
#include "support/ManualScheduler.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace selvo::test {

class ScriptedSpeaker final : public Speaker {
  public:
    struct Spoken {
        std::uint64_t id;
        Utterance utterance;
    };

    // What happened, in order, for tests that check the order against other callbacks.
    std::function<void(const char*)> trace = [](const char*) {};
    std::vector<Spoken> spoken;
    int stops = 0;
    bool available = true; // false: every speak fails, as without an engine
    QList<SpeechVoice> installed;

    bool speak(std::uint64_t id, const Utterance& utterance) override {
        trace("speak");
        if (!available) return false;
        spoken.push_back({id, utterance});
        return true;
    }
    void stop() override {
        trace("stop");
        ++stops;
    }
    QList<SpeechVoice> voices() override { return installed; }
    void setOnEvent(std::function<void(std::uint64_t, SpeakerEvent)> cb) override {
        onEvent_ = std::move(cb);
    }

    std::uint64_t lastID() const { return spoken.empty() ? 0 : spoken.back().id; }
    void report(std::uint64_t id, SpeakerEvent event) { onEvent_(id, event); }
    void start(std::uint64_t id) { report(id, SpeakerEvent::started); }
    void finish(std::uint64_t id) { report(id, SpeakerEvent::finished); }
    void cancel(std::uint64_t id) { report(id, SpeakerEvent::cancelled); }

  private:
    std::function<void(std::uint64_t, SpeakerEvent)> onEvent_ = [](std::uint64_t, SpeakerEvent) {};
};

// The announcer's delays on a scheduler whose time the test moves.
inline StationAnnouncer::StartDelay delaysOn(ManualScheduler& scheduler) {
    return [&scheduler](double seconds, std::function<void()> work) {
        auto task = std::make_shared<ScheduledTask>(scheduler.schedule(seconds, std::move(work)));
        return std::function<void()>([task] { task->cancel(); });
    };
}

} // namespace selvo::test
