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
#include <gtest/gtest.h>
#include <vector>

namespace selvo::test {
namespace {

// A speech-dispatcher that nothing else talks to: private folders, its own socket, the null
// sound device; ended by its process id when the test ends.
class PrivateSpeechServer {
  public:
    PrivateSpeechServer() {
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

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", root.filePath("home"));
        env.insert("XDG_CONFIG_HOME", root.filePath("config"));
        env.insert("XDG_RUNTIME_DIR", root.filePath("run"));
        env.insert("ALSA_CONFIG_PATH", QStringLiteral(SELVO_ALSA_NULL_CONF));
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

    ~PrivateSpeechServer() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(30000)) process_.kill();
        process_.waitForFinished(30000);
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
