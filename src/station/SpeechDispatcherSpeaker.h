#pragma once
// The speech engine of the desktop: speech-dispatcher through its C library, plain text only,
// Russian through whichever output module the user's speech-dispatcher runs (espeak-ng where
// nothing else is set up). Each utterance is one speech-dispatcher message; its begin, end and
// cancel notifications arrive on the library's own thread and are posted to the thread that
// made the speaker.
//
// The connection is opened on first use (speech-dispatcher starts its server on demand, which
// can take a moment) and again after it was lost. A lost connection is noticed as it goes (the
// socket's hang-up wakes the event loop; nothing is polled): what it was speaking ends as
// cancelled, and the next use connects afresh, with the voices listed again. A send that fails
// is tried once more on a fresh connection. Without speech-dispatcher every `speak` fails and
// the voice list is empty.
#include "station/Speaker.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace selvo {

class SpeechDispatcherSpeaker final : public Speaker {
  public:
    // speech-dispatcher's own scales run from -100 to 100. Full volume (1) is its loudest,
    // 0 its quietest; a rate factor moves the normal rate (0) by that fraction of the scale,
    // so 0.92 is -8.
    static int volumeValue(double volume);
    static int rateValue(double factor);

    // `address` in speech-dispatcher's form ("unix_socket:/path/to/socket"); empty: the
    // user's own server, found and started as every speech-dispatcher client does.
    explicit SpeechDispatcherSpeaker(QString address = {});
    ~SpeechDispatcherSpeaker() override;

    bool speak(std::uint64_t id, const Utterance& utterance) override;
    void stop() override;
    // The voices of the output module in use. An engine such as espeak-ng lists each language
    // a hundred times over with its voice variants; only the plain voice of each is listed.
    QList<SpeechVoice> voices() override;
    void setOnEvent(std::function<void(std::uint64_t id, SpeakerEvent event)> cb) override;

  private:
    friend struct SpeechDispatcherNotifications;

    bool open();
    void close();
    // Whether the server has hung up the connection held.
    bool hungUp() const;
    void connectionLost();
    // The message number of `utterance` on the connection held; 0 or less when not sent.
    int say(const Utterance& utterance);
    void deliver(std::uint64_t generation, int message, SpeakerEvent event);

    QString address_;
    struct Connection; // the library's connection, kept out of this header
    std::unique_ptr<Connection> connection_;
    std::size_t client_ = 0;
    // Counts connections, so that a late report of an earlier one (whose server numbered its
    // messages afresh) is never taken for the current one's.
    std::uint64_t generation_ = 0;
    // Receives the posted notifications; queued ones die with it.
    QObject events_;
    std::function<void(std::uint64_t, SpeakerEvent)> onEvent_ = [](std::uint64_t, SpeakerEvent) {};
    std::map<int, std::uint64_t> messages_; // speech-dispatcher message → utterance
    std::optional<QList<SpeechVoice>> voices_;
};

} // namespace selvo
