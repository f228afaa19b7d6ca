#include "station/SpeechDispatcherSpeaker.h"

#include <QMetaObject>
#include <QSocketNotifier>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <speech-dispatcher/libspeechd.h>
#include <sys/epoll.h>
#include <unistd.h>
#include <vector>

namespace selvo {

// speech-dispatcher calls back on its own thread with nothing but the message and client
// numbers, so the live speakers are found by client number. A speaker leaves the table before
// its connection closes; what it had not received by then is dropped.
struct SpeechDispatcherNotifications {
    struct Entry {
        std::size_t client;
        SpeechDispatcherSpeaker* speaker;
        std::uint64_t generation;
    };

    static std::mutex& lock() {
        static std::mutex m;
        return m;
    }
    static std::vector<Entry>& entries() {
        static std::vector<Entry> e;
        return e;
    }

    static void add(std::size_t client, SpeechDispatcherSpeaker* speaker,
                    std::uint64_t generation) {
        const std::lock_guard guard(lock());
        entries().push_back({client, speaker, generation});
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
            const std::uint64_t generation = e.generation;
            const int id = int(message);
            // The speaker outlives this call while it is in the table, and the queued call
            // is dropped if its receiver goes first.
            QMetaObject::invokeMethod(
                &speaker->events_,
                [speaker, generation, id, event] { speaker->deliver(generation, id, event); },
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

namespace {

// The library writes to the server on the calling thread, and a write to a server that has just
// gone raises SIGPIPE, which would end the program. While one of these lives, that signal is
// held back on this thread and dropped.
class HeldPipeSignal {
  public:
    HeldPipeSignal() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        wasPending_ = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
        held_ = pthread_sigmask(SIG_BLOCK, &pipe_, &previous_) == 0;
    }
    ~HeldPipeSignal() {
        if (!held_) return;
        sigset_t pending;
        if (!wasPending_ && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{};
            sigtimedwait(&pipe_, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    HeldPipeSignal(const HeldPipeSignal&) = delete;
    HeldPipeSignal& operator=(const HeldPipeSignal&) = delete;

  private:
    sigset_t pipe_{};
    sigset_t previous_{};
    bool wasPending_ = false;
    bool held_ = false;
};

} // namespace

struct SpeechDispatcherSpeaker::Connection {
    SPDConnection* spd = nullptr;
    // A second descriptor of the connection's socket, so that its hang-up can be asked about
    // whatever the library has done with its own; and an epoll set that becomes readable only
    // on that hang-up (never on the replies the library reads), watched by the event loop.
    int socket = -1;
    int hangUp = -1;
    QSocketNotifier* notifier = nullptr;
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
    const HeldPipeSignal held;
    if (connection_ && !messages_.empty() && !hungUp()) spd_cancel(connection_->spd);
    close();
}

void SpeechDispatcherSpeaker::setOnEvent(
    std::function<void(std::uint64_t id, SpeakerEvent event)> cb) {
    onEvent_ = std::move(cb);
}

bool SpeechDispatcherSpeaker::open() {
    if (connection_ && hungUp()) close();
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
    connection_ = std::make_unique<Connection>();
    connection_->spd = spd;
    ++generation_;

    Connection& c = *connection_;
    c.socket = ::fcntl(spd->socket, F_DUPFD_CLOEXEC, 0);
    c.hangUp = c.socket < 0 ? -1 : ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event watched{};
    watched.events = EPOLLRDHUP; // hang-ups and errors are always reported
    if (c.hangUp >= 0 && ::epoll_ctl(c.hangUp, EPOLL_CTL_ADD, c.socket, &watched) == 0) {
        c.notifier = new QSocketNotifier(c.hangUp, QSocketNotifier::Read, &events_);
        QObject::connect(c.notifier, &QSocketNotifier::activated, &events_,
                         [this] { connectionLost(); });
    }

    client_ = std::size_t(std::max(0, spd_get_client_id(spd)));
    SpeechDispatcherNotifications::add(client_, this, generation_);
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

bool SpeechDispatcherSpeaker::hungUp() const {
    if (!connection_ || connection_->socket < 0) return false;
    pollfd socket{connection_->socket, POLLRDHUP, 0};
    return ::poll(&socket, 1, 0) == 1 &&
           (socket.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void SpeechDispatcherSpeaker::close() {
    SpeechDispatcherNotifications::remove(this);
    if (connection_) {
        Connection& c = *connection_;
        if (c.notifier != nullptr) {
            // Possibly inside its own signal: it goes once that has returned.
            c.notifier->setEnabled(false);
            c.notifier->deleteLater();
        }
        // The library's reader closes the socket itself when it reads the server's end;
        // closing it again could close a descriptor opened since by another thread.
        if (hungUp()) c.spd->socket = -1;
        spd_close(c.spd);
        if (c.hangUp >= 0) ::close(c.hangUp);
        if (c.socket >= 0) ::close(c.socket);
    }
    connection_.reset();
    messages_.clear();
    voices_.reset();
}

void SpeechDispatcherSpeaker::connectionLost() {
    if (!connection_ || !hungUp()) return;
    // The server took what it was speaking with it: each of those ends as cancelled.
    std::vector<std::uint64_t> held;
    for (const auto& [message, id] : messages_)
        held.push_back(id);
    close();
    for (const std::uint64_t id : held)
        onEvent_(id, SpeakerEvent::cancelled);
}

int SpeechDispatcherSpeaker::say(const Utterance& utterance) {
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
    return set ? spd_say(spd, SPD_MESSAGE, text.constData()) : -1;
}

bool SpeechDispatcherSpeaker::speak(std::uint64_t id, const Utterance& utterance) {
    const HeldPipeSignal held;
    // A server restarted since the last utterance, or one that refused it, gets one more try on
    // a fresh connection.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!open()) return false;
        const int message = say(utterance);
        if (message > 0) {
            messages_[message] = id;
            return true;
        }
        close();
    }
    return false;
}

void SpeechDispatcherSpeaker::stop() {
    if (!connection_) return;
    const HeldPipeSignal held;
    if (hungUp() || spd_cancel(connection_->spd) != 0) close();
}

void SpeechDispatcherSpeaker::deliver(std::uint64_t generation, int message, SpeakerEvent event) {
    if (generation != generation_) return;
    const auto it = messages_.find(message);
    if (it == messages_.end()) return;
    const std::uint64_t id = it->second;
    if (event != SpeakerEvent::started) messages_.erase(it);
    onEvent_(id, event);
}

QList<SpeechVoice> SpeechDispatcherSpeaker::voices() {
    const HeldPipeSignal held;
    if (!open()) return {};
    if (voices_) return *voices_;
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
