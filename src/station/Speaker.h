#pragma once
// The speech engine under the announcer: it speaks what it is handed, stops at once, lists its
// voices, and reports the start and the end of each utterance by the number the announcer gave
// it. The announcer keeps every rule (one utterance at a time, volumes, watchdogs, statuses);
// an engine only speaks.
#include "station/SpeechVoice.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

namespace selvo {

struct Utterance {
    QString text;        // plain text; an engine never reads markup in it
    QString voice;       // an identifier from `voices()`; empty: chosen by `language`
    QString language;    // used when `voice` is empty; empty: the engine's own choice
    double volume = 1.0; // 0 to 1 of the engine's full level
    double rate = 1.0;   // factor on the engine's normal speaking rate
};

enum class SpeakerEvent { started, finished, cancelled };

class Speaker {
  public:
    virtual ~Speaker();

    // Starts speaking at once. False when the engine cannot take the utterance (none
    // installed, not running, connection lost); no report follows then.
    virtual bool speak(std::uint64_t id, const Utterance& utterance) = 0;
    // Silences whatever is being spoken; a cancel report may follow.
    virtual void stop() = 0;
    // Every installed voice, in the engine's order; empty without an engine.
    virtual QList<SpeechVoice> voices() = 0;
    // Reports about the utterances handed to `speak`, each on the main thread.
    virtual void setOnEvent(std::function<void(std::uint64_t id, SpeakerEvent event)> cb) = 0;
};

} // namespace selvo
