#include "station/SpeechDispatcherSpeaker.h"

#include <QMetaObject>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <speech-dispatcher/libspeechd.h>
#include <vector>

namespace selvo {

// speech-dispatcher calls back on its own thread with nothing but the message and client
// numbers, so the live speakers are found by client number. A speaker leaves the table before
// its connection closes; what it had not received by then is dropped.
struct SpeechDispatcherNotifications {
    struct Entry {
        std::size_t client;
        SpeechDispatcherSpeaker* speaker;
    };

    static std::mutex& lock() {
        static std::mutex m;
        return m;
    }
    static std::vector<Entry>& entries() {
        static std::vector<Entry> e;
        return e;
    }

    static void add(std::size_t client, SpeechDispatcherSpeaker* speaker) {
        const std::lock_guard guard(lock());
        entries().push_back({client, speaker});
    }

    static void remove(SpeechDispatcherSpeaker* speaker) {
        const std::lock_guard guard(lock());
        std::erase_if(entries(), [speaker](const Entry& e) { return e.speaker == speaker; });
    }

    static void post(std::size_t message, std::size_t client, SpeakerEvent event) {
        const std::lock_guard guard(lock());
        for (const Entry& e : entries()) {
            if (e.client != client) continue;
            SpeechDispatcherSpeaker* speaker = e.speaker;
            const int id = int(message);
            // The speaker outlives this call while it is in the table, and the queued call
            // is dropped if its receiver goes first.
            QMetaObject::invokeMethod(
                &speaker->events_, [speaker, id, event] { speaker->deliver(id, event); },
                Qt::QueuedConnection);
        }
    }

    static void begin(std::size_t message, std::size_t client, SPDNotificationType) {
        post(message, client, SpeakerEvent::started);
    }
    static void end(std::size_t message, std::size_t client, SPDNotificationType) {
        post(message, client, SpeakerEvent::finished);
    }
    static void cancel(std::size_t message, std::size_t client, SPDNotificationType) {
        post(message, client, SpeakerEvent::cancelled);
    }
};

struct SpeechDispatcherSpeaker::Connection {
    SPDConnection* spd = nullptr;
};

int SpeechDispatcherSpeaker::volumeValue(double volume) {
    const double v = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
    return int(std::lround(v * 200.0 - 100.0));
}

int SpeechDispatcherSpeaker::rateValue(double factor) {
    const double f = std::isfinite(factor) ? factor : 1.0;
    return int(std::lround(std::clamp((f - 1.0) * 100.0, -100.0, 100.0)));
}

SpeechDispatcherSpeaker::SpeechDispatcherSpeaker(QString address) : address_(std::move(address)) {}

SpeechDispatcherSpeaker::~SpeechDispatcherSpeaker() {
    if (connection_ && !messages_.empty()) spd_cancel(connection_->spd);
    close();
}

void SpeechDispatcherSpeaker::setOnEvent(
    std::function<void(std::uint64_t id, SpeakerEvent event)> cb) {
    onEvent_ = std::move(cb);
}

bool SpeechDispatcherSpeaker::open() {
    if (connection_) return true;

    SPDConnectionAddress* address = nullptr;
    QByteArray socket;
    SPDConnectionAddress given{};
    if (!address_.isEmpty()) {
        const QString prefix = QStringLiteral("unix_socket:");
        if (!address_.startsWith(prefix)) return false;
        socket = address_.mid(prefix.size()).toLocal8Bit();
        given.method = SPD_METHOD_UNIX_SOCKET;
        given.unix_socket_name = socket.data();
        address = &given;
    }
    char* error = nullptr;
    SPDConnection* spd = spd_open2("selvo", "station", nullptr, SPD_MODE_THREADED, address,
                                   address_.isEmpty() ? 1 : 0, &error);
    free(error);
    if (spd == nullptr) return false;
    connection_ = std::make_unique<Connection>(Connection{spd});

    client_ = std::size_t(std::max(0, spd_get_client_id(spd)));
    SpeechDispatcherNotifications::add(client_, this);
    spd->callback_begin = &SpeechDispatcherNotifications::begin;
    spd->callback_end = &SpeechDispatcherNotifications::end;
    spd->callback_cancel = &SpeechDispatcherNotifications::cancel;
    if (spd_set_notification_on(spd, SPD_BEGIN) != 0 ||
        spd_set_notification_on(spd, SPD_END) != 0 ||
        spd_set_notification_on(spd, SPD_CANCEL) != 0 ||
        spd_set_data_mode(spd, SPD_DATA_TEXT) != 0) {
        close();
        return false;
    }
    return true;
}

void SpeechDispatcherSpeaker::close() {
    SpeechDispatcherNotifications::remove(this);
    if (connection_) spd_close(connection_->spd);
    connection_.reset();
    messages_.clear();
}

bool SpeechDispatcherSpeaker::speak(std::uint64_t id, const Utterance& utterance) {
    if (!open()) return false;
    SPDConnection* spd = connection_->spd;
    const QByteArray language = utterance.language.toUtf8();
    const QByteArray voice = utterance.voice.toUtf8();
    const QByteArray text = utterance.text.toUtf8();
    bool set = spd_set_volume(spd, volumeValue(utterance.volume)) == 0 &&
               spd_set_voice_rate(spd, rateValue(utterance.rate)) == 0;
    // A named voice stays with the connection until a voice type replaces it; the language
    // then picks that language's own voice.
    if (set && voice.isEmpty()) set = spd_set_voice_type(spd, SPD_MALE1) == 0;
    if (set && !language.isEmpty()) set = spd_set_language(spd, language.constData()) == 0;
    if (set && !voice.isEmpty()) set = spd_set_synthesis_voice(spd, voice.constData()) == 0;
    const int message = set ? spd_say(spd, SPD_MESSAGE, text.constData()) : -1;
    if (message <= 0) {
        // The server went away or refused; the next utterance connects afresh.
        close();
        return false;
    }
    messages_[message] = id;
    return true;
}

void SpeechDispatcherSpeaker::stop() {
    if (!connection_) return;
    if (spd_cancel(connection_->spd) != 0) close();
}

void SpeechDispatcherSpeaker::deliver(int message, SpeakerEvent event) {
    const auto it = messages_.find(message);
    if (it == messages_.end()) return;
    const std::uint64_t id = it->second;
    if (event != SpeakerEvent::started) messages_.erase(it);
    onEvent_(id, event);
}

QList<SpeechVoice> SpeechDispatcherSpeaker::voices() {
    if (voices_) return *voices_;
    if (!open()) return {};
    SPDVoice** listed = spd_list_synthesis_voices(connection_->spd);
    if (listed == nullptr) return {};
    QList<SpeechVoice> found;
    for (SPDVoice** v = listed; *v != nullptr; ++v) {
        const QByteArray variant((*v)->variant);
        if (!variant.isEmpty() && variant != "none") continue;
        found.append({QString::fromUtf8((*v)->name), QString::fromUtf8((*v)->name),
                      QString::fromUtf8((*v)->language)});
    }
    free_spd_voices(listed);
    voices_ = found;
    return found;
}

} // namespace selvo
