#pragma once
// The speech announcer: speaks one announcement at a time, lowers the music while it speaks
// (through `onDuck`: 0.32 while speaking, 1 after) and reports a Russian status line.
//
// Threads: every member is called on the main thread, and every callback below is invoked on
// the main thread. A speech engine that reports on its own thread (speech-dispatcher does) must
// post each report to the main thread before it calls back, as the audio engine does with its
// backend failures: the owner's handlers touch the audio engine and the UI without a lock.
#include "station/SpeechVoice.h"

#include <QList>
#include <QString>
#include <functional>

namespace selvo {

class StationVoice {
  public:
    virtual ~StationVoice();

    // Ignored while already speaking. Volume is min(level, 1) × min(master, 1).
    virtual void speak(const QString& text, const QString& voiceID, double level, double master,
                       bool preview) = 0;
    // Ends whatever is in progress and restores the duck to 1; an empty status is not reported.
    virtual void stop(const QString& status) = 0;

    virtual bool speaking() const = 0;
    virtual bool previewing() const = 0;
    // The master level of the utterance being spoken.
    virtual double lastMaster() const = 0;

    // Each callback is called on the main thread only (see above).
    virtual void setOnDuck(std::function<void(double level)> callback) = 0;
    virtual void setOnStatus(std::function<void(const QString& status)> callback) = 0;
    // Asked whether the music can be heard.
    virtual void setMusicPlaying(std::function<bool()> callback) = 0;

    // The installed voices, sorted by language and then by name; none without an engine.
    virtual QList<SpeechVoice> voices() const { return {}; }
};

} // namespace selvo
