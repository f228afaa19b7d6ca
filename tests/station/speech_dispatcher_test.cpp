// The real speech engine: a speech-dispatcher of the test's own (its own home, configuration,
// runtime folder and socket) speaking Russian through espeak-ng on ALSA's null device.
#include "station/SpeechDispatcherSpeaker.h"
#include "station/StationAnnouncer.h"
#include "support/ScriptedSpeaker.h"
#include "support/WaitUntil.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace selvo::test {
namespace {

// A speech-dispatcher that nothing else talks to: private folders, its own socket, the null
// sound device (or the output a test names); ended by its process id when the test ends, or
// killed and started again on the same socket by the test.
class PrivateSpeechServer {
  public:
    explicit PrivateSpeechServer(const QString& alsaConfig = QStringLiteral(SELVO_ALSA_NULL_CONF)) {
        const QDir root(dir_.path());
        for (const char* sub : {"home", "config/speech-dispatcher", "run", "logs"})
            root.mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(root.filePath("run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile conf(root.filePath("config/speech-dispatcher/speechd.conf"));
        if (conf.open(QIODevice::WriteOnly))
            conf.write("AudioOutputMethod \"alsa\"\n"
                       "DefaultModule espeak-ng\n"
                       "DefaultLanguage \"ru\"\n"
                       "LogLevel 2\n");
        conf.close();
        socket_ = root.filePath("run/speechd.sock");
        start(alsaConfig);
    }

    ~PrivateSpeechServer() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(30000)) process_.kill();
        process_.waitForFinished(30000);
    }

    // Starts the server (again, once killed) with its sound going where `alsaConfig` says.
    void start(const QString& alsaConfig) {
        const QDir root(dir_.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", root.filePath("home"));
        env.insert("XDG_CONFIG_HOME", root.filePath("config"));
        env.insert("XDG_RUNTIME_DIR", root.filePath("run"));
        env.insert("ALSA_CONFIG_PATH", alsaConfig);
        env.remove("SPEECHD_ADDRESS");
        env.remove("PULSE_SERVER");
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        // In the foreground, never ending for lack of clients: the test ends it.
        process_.start(QStringLiteral("speech-dispatcher"),
                       {"--run-single", "--timeout", "0", "--communication-method", "unix_socket",
                        "--socket-path", socket_, "--config-dir",
                        root.filePath("config/speech-dispatcher"), "--log-dir",
                        root.filePath("logs")});
    }

    // Killed as a crash would end it: no goodbye to its clients.
    bool kill() {
        process_.kill();
        return process_.waitForFinished(30000);
    }

    // Started and taking connections.
    bool ready() {
        if (!process_.waitForStarted(30000)) return false;
        return waitUntil([this] {
                   if (process_.state() != QProcess::Running) return true;
                   QLocalSocket probe;
                   probe.connectToServer(socket_);
                   return probe.waitForConnected(1000);
               }) &&
               process_.state() == QProcess::Running;
    }

    QString address() const { return QStringLiteral("unix_socket:") + socket_; }
    QString output() { return QString::fromLocal8Bit(process_.readAll()); }

  private:
    QTemporaryDir dir_;
    QString socket_;
    QProcess process_;
};

// An output whose sound goes into a pipe that the test reads nothing from: once the pipe is
// full, playback stands still, so an utterance that has begun is still being spoken whenever
// the test acts. The pipe's end goes with this object, and with it a player still writing.
class StalledOutput {
  public:
    StalledOutput()
        : pipe_(dir_.filePath(QStringLiteral("sound.pipe"))),
          config_(dir_.filePath(QStringLiteral("alsa.conf"))) {
        if (::mkfifo(QFile::encodeName(pipe_).constData(), 0600) != 0) return;
        // Open before the player opens its side, which would wait for a reader otherwise.
        reader_ = ::open(QFile::encodeName(pipe_).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QFile conf(config_);
        if (reader_ < 0 || !conf.open(QIODevice::WriteOnly)) return;
        conf.write("pcm.!default {\n"
                   "    type file\n"
                   "    slave.pcm { type null }\n"
                   "    file \"" +
                   QFile::encodeName(pipe_) +
                   "\"\n"
                   "    format \"raw\"\n"
                   "}\n");
        ready_ = conf.flush();
    }
    ~StalledOutput() {
        if (reader_ >= 0) ::close(reader_);
    }
    StalledOutput(const StalledOutput&) = delete;
    StalledOutput& operator=(const StalledOutput&) = delete;

    bool ready() const { return ready_; }
    const QString& alsaConfig() const { return config_; }

  private:
    QTemporaryDir dir_;
    QString pipe_;
    QString config_;
    int reader_ = -1;
    bool ready_ = false;
};

// The real engine, with every report it makes kept in order on the way to the announcer.
class TracedSpeaker final : public Speaker {
  public:
    explicit TracedSpeaker(QString address)
        : engine_(std::make_unique<SpeechDispatcherSpeaker>(std::move(address))) {
        engine_->setOnEvent([this](std::uint64_t id, SpeakerEvent e) {
            reports.emplace_back(id, e);
            onEvent_(id, e);
        });
    }

    std::vector<std::pair<std::uint64_t, SpeakerEvent>> reports;

    bool speak(std::uint64_t id, const Utterance& u) override { return engine_->speak(id, u); }
    void stop() override { engine_->stop(); }
    QList<SpeechVoice> voices() override { return engine_->voices(); }
    void setOnEvent(std::function<void(std::uint64_t, SpeakerEvent)> cb) override {
        onEvent_ = std::move(cb);
    }

    bool reported(SpeakerEvent e) const {
        return std::any_of(reports.begin(), reports.end(),
                           [e](const auto& r) { return r.second == e; });
    }

  private:
    std::unique_ptr<SpeechDispatcherSpeaker> engine_;
    std::function<void(std::uint64_t, SpeakerEvent)> onEvent_ = [](std::uint64_t, SpeakerEvent) {};
};

class SpeechDispatcherTest : public ::testing::Test {
  protected:
    PrivateSpeechServer server;

    void SetUp() override { ASSERT_TRUE(server.ready()) << server.output().toStdString(); }
};

TEST_F(SpeechDispatcherTest, ARussianSentenceIsSpokenFromBeginToEnd) {
    SpeechDispatcherSpeaker speaker(server.address());
    std::vector<std::pair<std::uint64_t, SpeakerEvent>> events;
    speaker.setOnEvent([&](std::uint64_t id, SpeakerEvent e) { events.emplace_back(id, e); });

    Utterance u;
    u.text = QStringLiteral("Добрый день. Музыка продолжается.");
    u.language = QStringLiteral("ru");
    u.volume = 0.5;
    u.rate = StationAnnouncer::rateFactor;
    ASSERT_TRUE(speaker.speak(7, u));
    ASSERT_TRUE(waitUntil([&] { return events.size() >= 2; })) << server.output().toStdString();
    EXPECT_EQ(events[0], std::make_pair(std::uint64_t(7), SpeakerEvent::started));
    EXPECT_EQ(events[1], std::make_pair(std::uint64_t(7), SpeakerEvent::finished));
}

TEST_F(SpeechDispatcherTest, TheAnnouncerSpeaksWithAListedVoiceAndReportsTheEnd) {
    auto engine = std::make_unique<SpeechDispatcherSpeaker>(server.address());
    ManualScheduler scheduler; // the watchdogs stay out of the way of a slow machine
    StationAnnouncer voice(std::move(engine), delaysOn(scheduler));
    QStringList statuses;
    std::vector<double> ducks;
    voice.setOnStatus([&](const QString& s) { statuses << s; });
    voice.setOnDuck([&](double d) { ducks.push_back(d); });

    const QList<SpeechVoice> voices = voice.voices();
    ASSERT_FALSE(voices.isEmpty());
    EXPECT_EQ(voices, sortedVoices(voices));
    const auto russian = std::find_if(voices.begin(), voices.end(),
                                      [](const SpeechVoice& v) { return v.language == "ru"; });
    ASSERT_NE(russian, voices.end());

    voice.speak(QStringLiteral("Предпрослушивание голоса."), russian->identifier, 0.7, 1.0, true);
    EXPECT_EQ(statuses, QStringList{StationAnnouncer::previewStatus()});
    ASSERT_TRUE(waitUntil([&] { return !voice.speaking(); })) << server.output().toStdString();
    EXPECT_EQ(statuses.last(), StationAnnouncer::doneStatus());
    EXPECT_EQ(ducks, (std::vector<double>{0.32, 1.0}));

    // Plain text: markup is read out, never obeyed.
    voice.speak(QStringLiteral("<speak>Это не разметка</speak>"), QString(), 0.7, 1.0, false);
    ASSERT_TRUE(waitUntil([&] { return !voice.speaking(); }));
    EXPECT_EQ(statuses.last(), StationAnnouncer::doneStatus());
}

TEST(SpeechDispatcherAbsentTest, WithoutAServerSpeakFailsAndNoVoicesAreListed) {
    QTemporaryDir dir;
    SpeechDispatcherSpeaker speaker(QStringLiteral("unix_socket:") + dir.filePath("none.sock"));
    EXPECT_FALSE(speaker.speak(1, Utterance{QStringLiteral("Текст"), {}, {}, 1.0, 1.0}));
    EXPECT_TRUE(speaker.voices().isEmpty());
}

TEST(SpeechDispatcherServerLostTest, AKilledServerEndsTheAnnouncementAtOnceAndARestartedOneSpeaks) {
    StalledOutput stalled;
    ASSERT_TRUE(stalled.ready());
    PrivateSpeechServer server(stalled.alsaConfig());
    ASSERT_TRUE(server.ready()) << server.output().toStdString();

    auto engine = std::make_unique<TracedSpeaker>(server.address());
    TracedSpeaker& traced = *engine;
    ManualScheduler scheduler; // no watchdog ends anything here: only the lost connection can
    StationAnnouncer voice(std::move(engine), delaysOn(scheduler));
    QStringList statuses;
    std::vector<double> ducks;
    voice.setOnStatus([&](const QString& s) { statuses << s; });
    voice.setOnDuck([&](double d) { ducks.push_back(d); });
    ASSERT_FALSE(voice.voices().isEmpty());

    voice.speak(
        QStringLiteral("Добрый день. Сегодня у нас свежая выпечка и горячий кофе. ").repeated(10),
        QString(), 1.0, 1.0, false);
    ASSERT_TRUE(waitUntil([&] { return traced.reported(SpeakerEvent::started); }))
        << server.output().toStdString();
    ASSERT_TRUE(server.kill());

    // The duck lifts and the status is that of a cancel as soon as the loss is seen.
    ASSERT_TRUE(waitUntil([&] { return !voice.speaking(); }, 60));
    EXPECT_EQ(ducks, (std::vector<double>{StationAnnouncer::duckLevel, 1.0}));
    EXPECT_EQ(statuses.last(), StationAnnouncer::doneStatus());
    EXPECT_EQ(traced.reports.back().second, SpeakerEvent::cancelled);
    EXPECT_FALSE(traced.reported(SpeakerEvent::finished));
    EXPECT_TRUE(voice.voices().isEmpty()) << "no voices are listed from a server that is gone";
}

TEST_F(SpeechDispatcherTest, AfterARestartTheNextAnnouncementIsSpokenAndTheVoicesListedAnew) {
    auto engine = std::make_unique<TracedSpeaker>(server.address());
    TracedSpeaker& traced = *engine;
    ManualScheduler scheduler;
    StationAnnouncer voice(std::move(engine), delaysOn(scheduler));
    QStringList statuses;
    voice.setOnStatus([&](const QString& s) { statuses << s; });
    const QList<SpeechVoice> listed = voice.voices(); // the connection is open and idle
    ASSERT_FALSE(listed.isEmpty());

    ASSERT_TRUE(server.kill());
    server.start(QStringLiteral(SELVO_ALSA_NULL_CONF));
    ASSERT_TRUE(server.ready()) << server.output().toStdString();

    voice.speak(QStringLiteral("Музыка продолжается."), QString(), 1.0, 1.0, false);
    ASSERT_TRUE(voice.speaking()) << statuses.last().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !voice.speaking(); })) << server.output().toStdString();
    EXPECT_EQ(statuses.last(), StationAnnouncer::doneStatus());
    EXPECT_TRUE(traced.reported(SpeakerEvent::started));
    EXPECT_TRUE(traced.reported(SpeakerEvent::finished));
    EXPECT_EQ(voice.voices(), listed);
}

TEST(SpeechDispatcherScaleTest, VolumeAndRateMapOntoTheServersScales) {
    EXPECT_EQ(SpeechDispatcherSpeaker::volumeValue(1.0), 100);
    EXPECT_EQ(SpeechDispatcherSpeaker::volumeValue(0.5), 0);
    EXPECT_EQ(SpeechDispatcherSpeaker::volumeValue(0.0), -100);
    EXPECT_EQ(SpeechDispatcherSpeaker::volumeValue(2.0), 100);
    EXPECT_EQ(SpeechDispatcherSpeaker::rateValue(0.92), -8);
    EXPECT_EQ(SpeechDispatcherSpeaker::rateValue(1.0), 0);
}

} // namespace
} // namespace selvo::test
