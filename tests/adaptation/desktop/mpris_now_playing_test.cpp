// The session as a media player on a private session bus: what a desktop client reads, the
// commands it sends, the changes it hears, and playerctl as the desktop's own client.
#include "adaptation/CoverArt.h"
#include "adaptation/MprisMetadata.h"
#include "adaptation/MprisNowPlaying.h"
#include "session/ProgrammesController.h"
#include "session/session_fixture.h"
#include "support/PrivateSessionBus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <deque>
#include <limits>

namespace selvo::test {
namespace {

// The interface with playback, track and volume. It is the default for the helpers below; the root
// interface, for raising and quitting, has to be named.
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString rootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString serviceName = QString::fromLatin1(MprisNowPlaying::serviceName);
const QString objectPath = QString::fromLatin1(MprisNowPlaying::objectPath);

// What a desktop client hears from the player: property changes and position jumps, in order.
class PlayerSignals : public QObject {
    Q_OBJECT

  public:
    // Signals are kept until a test takes them out, so one that arrives before the test asks for
    // it isn't lost. Tests clear the queue when earlier changes would get in the way.
    std::deque<QVariantMap> changes;
    std::deque<qlonglong> seeks;

    bool listen(QDBusConnection& client) {
        // The sender is left empty, so signals are heard from any connection, and listening can
        // start before the player has taken its name.
        return client.connect(QString(), objectPath,
                              QStringLiteral("org.freedesktop.DBus.Properties"),
                              QStringLiteral("PropertiesChanged"), this,
                              SLOT(changed(QString, QVariantMap, QStringList))) &&
               client.connect(QString(), objectPath, playerInterface, QStringLiteral("Seeked"),
                              this, SLOT(seeked(qlonglong)));
    }

    // The next change announced, waited for.
    QVariantMap nextChange() {
        QSignalSpy heard(this, &PlayerSignals::heard);
        if (changes.empty()) heard.wait(30000);
        // An empty map means that nothing came in time. Callers use it as the end, since a real
        // change names at least one property.
        if (changes.empty()) return {};
        QVariantMap change = changes.front();
        changes.pop_front();
        return change;
    }

    // The next change that names `property`, waited for; the ones before it are passed over.
    QVariantMap nextChangeOf(const QString& property) {
        // The changes passed over are removed from the queue, so a later call can't find them
        // again.
        for (QVariantMap change = nextChange(); !change.isEmpty(); change = nextChange())
            if (change.contains(property)) return change;
        return {};
    }

    // Waits for a jump to `position`.
    bool seekTo(qlonglong position) {
        QSignalSpy heard(this, &PlayerSignals::heard);
        // Jumps already queued are looked at before waiting, and other positions are thrown away.
        // The 30 seconds start anew with each signal, so they limit the silence, not the whole
        // search.
        for (;;) {
            while (!seeks.empty()) {
                const qlonglong seen = seeks.front();
                seeks.pop_front();
                if (seen == position) return true;
            }
            if (!heard.wait(30000)) return false;
        }
    }

  signals:
    void heard();

  private slots:
    void changed(const QString& interface, const QVariantMap& values, const QStringList&) {
        // The root interface sits on the same object and announces through the same signal, so its
        // changes are filtered out here.
        if (interface != playerInterface) return;
        changes.push_back(values);
        emit heard();
    }
    void seeked(qlonglong position) {
        seeks.push_back(position);
        emit heard();
    }
};

// Runs the session with a real MprisNowPlaying on a private bus. Player and client are two
// connections in the same thread, so every exchange between them needs the event loop to run.
class MprisTest : public SessionFixture {
  protected:
    PrivateSessionBus bus;
    QTemporaryDir folder;
    // An unconnected placeholder, because QDBusConnection has no default constructor. SetUp puts
    // the real one in.
    QDBusConnection client{QString()};
    PlayerSignals heard;
    int raised = 0;
    int quits = 0;

    void SetUp() override {
        ASSERT_TRUE(bus.error().isEmpty()) << bus.error().toStdString();
        QDBusConnection service = bus.connect(QStringLiteral("service"));
        client = bus.connect(QStringLiteral("client"));
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(client.isConnected());
        // Listening begins before a session exists, so even the first announcements of the player
        // are heard.
        ASSERT_TRUE(heard.listen(client));
        // The session fixture calls this when it makes its session, so it has to be set before
        // start(). The service connection is captured by value and outlives SetUp that way.
        makeNowPlaying = [this, service](NowPlayingCommands commands) {
            MprisDesktop desktop;
            desktop.raise = [this] { ++raised; };
            desktop.quit = [this] { ++quits; };
            desktop.coverFolder = coverFolder();
            return std::unique_ptr<NowPlaying>(
                std::make_unique<MprisNowPlaying>(service, std::move(commands), desktop));
        };
    }

    // The session belongs to the base class and would otherwise be destroyed after the bus and the
    // cover folder declared here. Its player needs both for its own clean-up.
    void TearDown() override { session.reset(); }

    QString coverFolder() const { return folder.filePath(QStringLiteral("covers")); }

    // Waits by running the event loop. A blocking wait would stop the player in this same thread
    // from answering, and the call would run into its timeout.
    static QDBusMessage await(const QDBusPendingCall& pending) {
        if (!pending.isFinished()) {
            // The finished check comes first, because a call that is already done has nothing left
            // to wait for.
            QDBusPendingCallWatcher watcher(pending);
            QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
            finished.wait(30000);
        }
        return pending.reply();
    }

    QDBusMessage call(const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(serviceName, objectPath, interface, method);
        message.setArguments(arguments);
        // Sent asynchronously and then waited for in await(), for the same reason: the player has
        // to be able to answer meanwhile.
        return await(client.asyncCall(message, 30000));
    }

    QVariant property(const QString& name, const QString& interface = playerInterface) {
        const QDBusMessage reply = call(QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("Get"), {interface, name});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        // Get returns the value wrapped in a D-Bus variant, which is opened here. After an error
        // the result is an invalid QVariant, and the checks on it fail as well.
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    // The dictionary arrives as an undecoded D-Bus argument, so a plain toMap() wouldn't read it.
    QVariantMap metadata() { return qdbus_cast<QVariantMap>(property(QStringLiteral("Metadata"))); }

    bool nameOnBus() { return client.interface()->isServiceRegistered(serviceName); }

    // A command sent and answered; its action has run once the answer is read, since the player
    // queues the action before it answers.
    void command(const QString& method, const QString& interface = playerInterface) {
        const QDBusMessage reply = call(interface, method);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // Everything the player has queued is sent and heard: signals sent before a reply arrive
    // before it.
    void settle() {
        // The first pass lets the player send what it has queued. The property call then goes to
        // the bus and back behind those signals, and the last pass delivers them to the slots.
        QCoreApplication::processEvents();
        property(QStringLiteral("PlaybackStatus"));
        QCoreApplication::processEvents();
    }

    // playerctl, as the desktop's client of this bus, run to its end; what it printed.
    QString playerctl(const QStringList& arguments) {
        QProcess process;
        // Carries the private bus address, so playerctl talks to this player and not to one on the
        // user's own session.
        process.setProcessEnvironment(bus.environment());
        // Set up before the process starts, so a quick exit can't be missed.
        QSignalSpy finished(&process, &QProcess::finished);
        process.start(QStringLiteral("playerctl"), QStringList{"--player=selvo"} + arguments);
        // The player answers from this thread's event loop, so the wait must run it.
        EXPECT_TRUE(finished.wait(30000)) << process.errorString().toStdString();
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    void waitForPlaying(bool playing) {
        // The spy exists before the state is compared, so a change can't slip in between. A
        // session already in the wanted state returns without waiting.
        QSignalSpy changed(session.get(), &Session::playingChanged);
        if (session->playing() != playing) changed.wait(30000);
        ASSERT_EQ(session->playing(), playing);
    }
};

TEST_F(MprisTest, AModeReadsAsALiveTrackWithItsCover) {
    start();
    ASSERT_TRUE(session->modes().modeConfigured());
    EXPECT_FALSE(nameOnBus()); // nothing is shown before the first play
    session->play();
    ASSERT_TRUE(nameOnBus());

    const QVariantMap m = metadata();
    EXPECT_EQ(m.value("mpris:trackid").value<QDBusObjectPath>().path(),
              QStringLiteral("/local/selvo/track/selvo/mode/gather"));
    EXPECT_EQ(m.value("xesam:title").toString(), session->modes().modeTitle());
    EXPECT_EQ(m.value("xesam:artist").toStringList(),
              QStringList{QStringLiteral("Selvo · ") + session->modes().modeTitle()});
    EXPECT_TRUE(m.value("xesam:album").toString().startsWith(QStringLiteral("Живая музыка · ")));
    // A mode plays without an end, so there is no length, and no step to number.
    EXPECT_FALSE(m.contains("mpris:length"));
    EXPECT_FALSE(m.contains("selvo:chapterNumber"));
    EXPECT_FALSE(m.contains("xesam:trackNumber"));
    const QString cover = QUrl(m.value("mpris:artUrl").toString()).toLocalFile();
    EXPECT_TRUE(cover.startsWith(coverFolder())) << cover.toStdString();
    // The file is opened and decoded, so a URL to a missing or broken picture fails as well as a
    // wrong folder.
    EXPECT_EQ(QImage(cover).size(), QSize(1024, 1024));

    EXPECT_EQ(property("PlaybackStatus").toString(), QStringLiteral("Playing"));
    // Live sound has no place on a time line, so the position stays at 0, and seeking isn't
    // offered.
    EXPECT_EQ(property("Position").toLongLong(), 0);
    EXPECT_TRUE(property("CanGoNext").toBool());
    EXPECT_TRUE(property("CanGoPrevious").toBool());
    EXPECT_FALSE(property("CanSeek").toBool());
    EXPECT_EQ(property("Identity", rootInterface).toString(), QStringLiteral("Selvo"));
    EXPECT_EQ(property("DesktopEntry", rootInterface).toString(), QStringLiteral("selvo"));
}

TEST_F(MprisTest, ARitualReadsAsChaptersOfOneProgramme) {
    start();
    // Four steps of one minute each make a programme of 240 seconds, so the elapsed time gives
    // both the step and the position.
    RitualDefinition r{QUuid::createUuid(), QStringLiteral("Вечер"), {}};
    for (int i = 1; i <= 4; ++i) {
        RitualStep step;
        step.id = QUuid::createUuid();
        step.name = QStringLiteral("Этап %1").arg(i);
        step.minutes = 1;
        step.mix = sceneMix(SoundScene::focus);
        r.steps.push_back(step);
    }
    session->play();
    session->programmes().startRitual(r);
    for (int i = 0; i < 65; ++i) // 130 s: into the third step
        tick(2.0);

    // 130 seconds are two whole steps and 10 seconds of the third. The chapter number counts from
    // 0 and is 2, as is the end of the track id; the track number and the album text count from 1
    // and say 3.
    const QVariantMap m = metadata();
    EXPECT_EQ(m.value("xesam:title").toString(), QStringLiteral("Этап 3"));
    EXPECT_EQ(m.value("xesam:artist").toStringList(), QStringList{QStringLiteral("Selvo · Вечер")});
    EXPECT_TRUE(m.value("xesam:album").toString().startsWith(QStringLiteral("Шаг 3 из 4 · ")));
    // Length and position cover the whole programme, not the current step: 4 × 60 s and 130 s, in
    // microseconds.
    EXPECT_EQ(m.value("mpris:length").toLongLong(), 240'000'000);
    EXPECT_EQ(m.value("selvo:chapterNumber").toInt(), 2);
    EXPECT_EQ(m.value("selvo:chapterCount").toInt(), 4);
    EXPECT_EQ(m.value("xesam:trackNumber").toInt(), 3);
    EXPECT_TRUE(m.value("mpris:trackid").value<QDBusObjectPath>().path().endsWith("/2"));
    EXPECT_EQ(property("Position").toLongLong(), 130'000'000);
    // A running programme sets the order itself, so skipping ahead isn't offered.
    EXPECT_FALSE(property("CanGoNext").toBool());
}

TEST_F(MprisTest, AJourneyReadsWithItsLengthAndNoChapters) {
    startWithOwnMix();
    session->play();
    // The length has to be set before the start: 10 minutes become 600,000,000 microseconds below.
    session->programmes().setJourneyMinutes(10);
    session->programmes().startJourney(SoundJourney::horizon);
    // Thirty ticks of 2 seconds make the 60 seconds expected as the position.
    for (int i = 0; i < 30; ++i)
        tick(2.0);

    const QVariantMap m = metadata();
    EXPECT_EQ(m.value("xesam:title").toString(), QStringLiteral("Горизонт · Воздушная сцена"));
    EXPECT_EQ(m.value("mpris:trackid").value<QDBusObjectPath>().path(),
              QStringLiteral("/local/selvo/track/selvo/journey/horizon"));
    EXPECT_EQ(m.value("mpris:length").toLongLong(), 600'000'000);
    EXPECT_FALSE(m.contains("selvo:chapterNumber"));
    EXPECT_EQ(property("Position").toLongLong(), 60'000'000);
    EXPECT_FALSE(property("CanGoNext").toBool());
}

TEST_F(MprisTest, PlayAndPauseFromTheBusDriveTheSessionAndOnlyTheStatusIsAnnounced) {
    start();
    session->play();
    session->sync(); // the same presentation again: nothing to announce

    command(QStringLiteral("PlayPause"));
    waitForPlaying(false);
    // The whole map is compared, so a change that also carried the metadata would fail. As the
    // first change in the queue it also shows that the repeated sync() announced nothing.
    EXPECT_EQ(heard.nextChange(), (QVariantMap{{"PlaybackStatus", "Paused"}}));
    command(QStringLiteral("PlayPause"));
    waitForPlaying(true);
    EXPECT_EQ(heard.nextChange(), (QVariantMap{{"PlaybackStatus", "Playing"}}));
    command(QStringLiteral("Pause"));
    waitForPlaying(false);
    EXPECT_EQ(heard.nextChange(), (QVariantMap{{"PlaybackStatus", "Paused"}}));
    command(QStringLiteral("Play"));
    waitForPlaying(true);
    EXPECT_EQ(heard.nextChange(), (QVariantMap{{"PlaybackStatus", "Playing"}}));

    // Live sound has nothing to stop at or seek in.
    command(QStringLiteral("Stop"));
    // Stop and Seek get a normal reply and no error, though they do nothing here. The checks that
    // follow show that the sound goes on and the position hasn't moved.
    ASSERT_EQ(call(playerInterface, QStringLiteral("Seek"), {qlonglong(5'000'000)}).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_TRUE(session->playing());
    EXPECT_EQ(property("Position").toLongLong(), 0);
}

TEST_F(MprisTest, NextChangesTheThemeOnlyWhileThePresentationOffersIt) {
    startWithOwnMix();
    session->play();
    ASSERT_EQ(session->mix().theme, 2.0);

    // Theme 2 becomes 3 and the title follows at once, with no tick needed; Previous leads back to
    // 2.
    command(QStringLiteral("Next"));
    EXPECT_EQ(session->mix().theme, 3.0);
    EXPECT_EQ(metadata().value("xesam:title").toString(), QStringLiteral("Минимализм"));
    command(QStringLiteral("Previous"));
    EXPECT_EQ(session->mix().theme, 2.0);

    // A timer without a mode holds the theme: both commands go grey and do nothing.
    session->setTimer(30);
    // The theme changes above are still in the queue, so this passes over them to the first change
    // that names CanGoNext. Both buttons must change in that one message.
    const QVariantMap change = heard.nextChangeOf(QStringLiteral("CanGoNext"));
    EXPECT_EQ(change.value("CanGoNext"), QVariant(false));
    EXPECT_EQ(change.value("CanGoPrevious"), QVariant(false));
    // A client can send a command even while its button is greyed out. It gets a normal answer,
    // but the theme must stay at 2.
    command(QStringLiteral("Next"));
    command(QStringLiteral("Previous"));
    EXPECT_EQ(session->mix().theme, 2.0);
}

TEST_F(MprisTest, ANextIsAnnouncedOnceWithTheTitleAlbumAndCoverOfWhatPlaysNext) {
    for (const bool ownMix : {false, true}) {
        SCOPED_TRACE(ownMix ? "own mix: the next theme" : "a mode: the next mode");
        if (ownMix)
            startWithOwnMix();
        else
            start();
        session->play();
        // What the play announces has to arrive before the queue is cleared, or it could be taken
        // for the answer to Next.
        settle();
        heard.changes.clear();

        command(QStringLiteral("Next"));
        // Taken out of the queue here, so whatever metadata is counted below is a second
        // announcement for the same track.
        const QVariantMap change = heard.nextChangeOf(QStringLiteral("Metadata"));
        // The ticks that follow have nothing more to say about the track.
        tick();
        tick();
        settle();
        const auto more =
            std::count_if(heard.changes.begin(), heard.changes.end(),
                          [](const QVariantMap& c) { return c.contains("Metadata"); });
        EXPECT_EQ(more, 0);

        const QVariantMap m = qdbus_cast<QVariantMap>(change.value("Metadata"));
        // The expected values come from the session's present state, so the announcement has to
        // describe the new track and not the one just left.
        const NowPlayingPresentation now = session->nowPlayingPresentation();
        EXPECT_EQ(m.value("xesam:title").toString(), now.title);
        EXPECT_EQ(m.value("xesam:album").toString(), now.album);
        EXPECT_EQ(
            QUrl(m.value("mpris:artUrl").toString()).fileName(),
            QStringLiteral("cover-%1.png").arg(CoverArt::key(now.theme, now.appearanceTheme)));
        // What was announced and what a client reads afterwards must be the same map, field by
        // field.
        EXPECT_EQ(m, metadata());
        // Ends this session and its player, so the next round starts with new ones and takes the
        // bus name afresh.
        session.reset();
    }
}

TEST_F(MprisTest, ATimerStartedAgainIsAnnouncedAsAJump) {
    startWithOwnMix();
    session->play();
    session->setTimer(30);
    // Forty ticks of half a second make 20 seconds.
    for (int i = 0; i < 40; ++i) // 20 s into the timer
        tick(0.5);
    EXPECT_EQ(property("Position").toLongLong(), 20'000'000);
    // The same length again changes only the elapsed time, from 20 seconds back to 0. Clients
    // count the position on by themselves, so without a Seeked signal they would go on from 20.
    session->setTimer(30);
    EXPECT_TRUE(heard.seekTo(0));
}

TEST_F(MprisTest, RaiseAndQuitAreHandedToTheApplication) {
    start();
    session->play();
    EXPECT_TRUE(property("CanRaise", rootInterface).toBool());
    EXPECT_TRUE(property("CanQuit", rootInterface).toBool());
    command(QStringLiteral("Raise"), rootInterface);
    // Can be checked right after the command, because the action was queued before the reply was
    // sent.
    EXPECT_EQ(raised, 1);
    command(QStringLiteral("Quit"), rootInterface);
    EXPECT_EQ(quits, 1);
}

TEST_F(MprisTest, TheQuitWithdrawsThePlayerFromTheBus) {
    start();
    session->play();
    // The path is read now, because the metadata is empty and the player gone by the time it is
    // needed.
    const QString cover = QUrl(metadata().value("mpris:artUrl").toString()).toLocalFile();
    ASSERT_TRUE(QFileInfo::exists(cover));
    heard.changes.clear();

    session->terminate();
    // The quit ends the sound too; the last word is that nothing plays.
    QVariantMap change;
    // The end of the sound may be announced as a pause first, so other states are skipped until
    // Stopped comes. An empty map after the time limit ends the loop too, and the check below then
    // fails.
    while (!(change = heard.nextChangeOf(QStringLiteral("PlaybackStatus"))).isEmpty() &&
           change.value("PlaybackStatus").toString() != QLatin1String("Stopped")) {
    }
    EXPECT_EQ(change.value("PlaybackStatus").toString(), QStringLiteral("Stopped"));
    // The empty track comes in the same message as Stopped, so a client doesn't show a stopped
    // player that still has a title.
    ASSERT_TRUE(change.contains("Metadata"));
    EXPECT_TRUE(qdbus_cast<QVariantMap>(change.value("Metadata")).isEmpty());
    EXPECT_FALSE(nameOnBus());
    EXPECT_FALSE(QFileInfo::exists(cover));

    // The session goes on updating; the player stays away and its commands reach nothing.
    const bool playing = session->playing();
    session->sync();
    EXPECT_FALSE(nameOnBus());
    // Nobody owns the name any more, so the bus itself answers with an error and the command never
    // gets to the session.
    EXPECT_EQ(call(playerInterface, QStringLiteral("PlayPause")).type(),
              QDBusMessage::ErrorMessage);
    EXPECT_EQ(session->playing(), playing);
}

TEST_F(MprisTest, PlayerctlReadsAndDrivesIt) {
    start();
    session->play();
    // Set before playerctl reads it, so the 0.5 below comes from the session and isn't a default
    // of the player.
    session->setVolume(0.5);

    EXPECT_EQ(playerctl({"status"}), QStringLiteral("Playing"));
    EXPECT_EQ(playerctl({"metadata", "title"}), session->modes().modeTitle());
    EXPECT_DOUBLE_EQ(playerctl({"volume"}).toDouble(), 0.5);

    // The desktop's volume is the session's, kept as any change of it is, and heard back.
    heard.changes.clear();
    playerctl({"volume", "0.3"});
    EXPECT_DOUBLE_EQ(session->volume(), 0.3);
    // The value from the bus also reaches the settings store, as the slider's would, and not just
    // the running session.
    EXPECT_DOUBLE_EQ(store.realValue(QStringLiteral("volume")), 0.3);
    EXPECT_EQ(heard.nextChangeOf(QStringLiteral("Volume")).value("Volume").toDouble(), 0.3);
    EXPECT_DOUBLE_EQ(playerctl({"volume"}).toDouble(), 0.3);

    playerctl({"play-pause"});
    // The toggle is queued before playerctl gets its answer, but the session may change its state
    // later, so the state is waited for.
    waitForPlaying(false);
    EXPECT_EQ(playerctl({"status"}), QStringLiteral("Paused"));
}

TEST_F(MprisTest, TheVolumeIsHeldWithinItsRangeAndChangesInTheAppAreAnnounced) {
    start();
    session->play();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double written;
        // Values outside 0 to 1 go to the nearer limit: 1.7 becomes 1 and -0.2 becomes 0. NaN
        // compares with nothing and has to end as a number, here 0.
        double kept;
    } cases[] = {{0.25, 0.25}, {1.7, 1.0}, {-0.2, 0.0}, {nan, 0.0}};
    for (const auto& c : cases) {
        // Set expects its value as a D-Bus variant, so the number is wrapped in QDBusVariant; a
        // bare double would give the call another signature.
        const QDBusMessage reply =
            call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                 {playerInterface, QStringLiteral("Volume"),
                  QVariant::fromValue(QDBusVariant(c.written))});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_DOUBLE_EQ(session->volume(), c.kept) << c.written;
        // Reads the value back over the bus as well, so a clamped write is also shown clamped to
        // the client.
        EXPECT_DOUBLE_EQ(property(QStringLiteral("Volume")).toDouble(), c.kept) << c.written;
    }

    // The writes above have left announcements in the queue, and the first of them would be taken
    // for the 0.8.
    heard.changes.clear();
    session->setVolume(0.8); // the window's slider
    EXPECT_EQ(heard.nextChangeOf(QStringLiteral("Volume")).value("Volume").toDouble(), 0.8);
}

// Colons become slashes, and a byte that isn't a letter or digit becomes an underscore and its hex
// value, such as _2D for a hyphen. The underscore itself is written _5F, so an empty part, written
// as a bare _, can't be confused with it. The Cyrillic letter gives two escapes because it has two
// bytes in UTF-8.
TEST(MprisMetadataTest, TrackIdsAreValidPathsAndDistinctForDistinctContent) {
    const struct {
        const char* content;
        const char* path;
    } cases[] = {
        {"selvo:theme:2", "/local/selvo/track/selvo/theme/2"},
        {"selvo:ritual:3F2504E0-4F89-11D3-9A0C-0305E82C3301:2",
         "/local/selvo/track/selvo/ritual/3F2504E0_2D4F89_2D11D3_2D9A0C_2D0305E82C3301/2"},
        {"", "/local/selvo/track/_"},
        {"a::b", "/local/selvo/track/a/_/b"},
        {"a_b", "/local/selvo/track/a_5Fb"},
        {"Ж", "/local/selvo/track/_D0_96"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MprisMetadata::trackId(QString::fromUtf8(c.content)).path(),
                  QString::fromLatin1(c.path))
            << c.content;
}

// With a length of 1800 seconds, 1200 stays 1200, 2000 is cut to 1800, and both -5 and NaN become
// 0. If either the length or the elapsed time is absent, the position is 0.
TEST(MprisMetadataTest, PositionIsTheElapsedTimeHeldWithinTheLength) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        std::optional<double> duration;
        std::optional<double> elapsed;
        qint64 position;
    } cases[] = {
        {1800.0, 1200.0, 1'200'000'000}, {1800.0, -5.0, 0},       {1800.0, nan, 0},
        {1800.0, 2000.0, 1'800'000'000}, {std::nullopt, 20.0, 0}, {300.0, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        // Only the two times are set. The other fields keep their defaults, so neither the
        // position nor the length entry may depend on them.
        NowPlayingPresentation p;
        p.duration = c.duration;
        p.elapsed = c.elapsed;
        EXPECT_EQ(MprisMetadata::positionMicroseconds(p), c.position);
        // A length is published only with a position to go with it.
        EXPECT_EQ(MprisMetadata::build(p, {}).contains("mpris:length"),
                  c.duration.has_value() && c.elapsed.has_value());
    }
}

} // namespace
} // namespace selvo::test

#include "mpris_now_playing_test.moc"
