// The whole program as a user meets it, in a child process on the test's own X server and bus:
// stored files that are no files, a file size limit, and the display going away.
#include "SelvoChild.h"

#include "model/Json.h"
#include "programmes/MixRecipe.h"
#include "session/Favorite.h"
#include "session/FileSettingsStore.h"
#include "sleep/SleepArchive.h"
#include "support/FileSystemEntries.h"
#include "support/TestFiles.h"

#include <QDBusVariant>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace selvo::test {
namespace {

class SelvoChildTest : public ::testing::Test {
  protected:
    PrivateSessionBus bus;
    QDBusConnection connection{QString()};
    QTemporaryDir dir;

    void SetUp() override {
        if (bus.missing()) GTEST_SKIP() << bus.error().toStdString();
        ASSERT_TRUE(bus.error().isEmpty()) << bus.error().toStdString();
        connection = bus.connect(QStringLiteral("test"));
        ASSERT_TRUE(connection.isConnected());
    }

    QString home(const QString& name) const { return dir.filePath(name); }
    static QString settingsPath(const QString& home) {
        return home + QStringLiteral("/.config/selvo/settings.json");
    }
    static QString logPath(const QString& home) {
        return home + QStringLiteral("/.local/share/local.selvo.mac/sleep-log.json");
    }
    static QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }
    // Play or pause, through the global hot key, as the user presses it.
    static bool pressPlayKey(const XvfbServer& x) {
        return x.run(QStringLiteral("xdotool"),
                     {QStringLiteral("key"), QStringLiteral("ctrl+alt+super+space")});
    }

    // A mix file named `name`, as a favourite's export writes it.
    QUrl mixFile(const QString& name) {
        const QString path = dir.filePath(name + QStringLiteral(".selvo"));
        writeAll(path, *MixRecipe::forExport(name, Mix(), 0.4, 0.6).fileData());
        return QUrl::fromLocalFile(path);
    }
};

// A pipe, a link to /dev/zero or a folder where the settings or the sleep log should be: the
// program starts (it answers on the bus), ends on SIGTERM as usual, and leaves them as they were.
TEST_F(SelvoChildTest, StoredFilesThatAreNoFilesNeitherHoldStartUpNorChange) {
    XvfbServer x;
    ASSERT_TRUE(x.error().isEmpty()) << x.error().toStdString();
    constexpr int kinds = int(std::size(notFiles));
    for (int i = 0; i < kinds; ++i) {
        const NotAFile& settingsEntry = notFiles[i];
        const NotAFile& logEntry = notFiles[(i + 2) % kinds];
        SCOPED_TRACE(std::string("settings: ") + settingsEntry.name + ", log: " + logEntry.name);
        const QString h = home(QStringLiteral("home-%1").arg(i));
        const QString settings = settingsPath(h);
        const QString log = logPath(h);
        ASSERT_TRUE(QDir().mkpath(folderOf(settings)) && QDir().mkpath(folderOf(log)));
        ASSERT_TRUE(settingsEntry.make(settings) && logEntry.make(log));
        const QStringList settingsBefore = entriesOf(folderOf(settings));
        const QStringList logBefore = entriesOf(folderOf(log));

        SelvoChild app(h, x, bus);
        ASSERT_TRUE(app.open(connection)) << app.howItEnded().toStdString();
        app.terminate();
        ASSERT_TRUE(app.waitForExit());
        EXPECT_EQ(app.howItEnded(), QStringLiteral("status 0"));
        EXPECT_EQ(entriesOf(folderOf(settings)), settingsBefore);
        EXPECT_EQ(entriesOf(folderOf(log)), logBefore);
    }
}

// Under a file size limit every save of the large settings and of the large sleep log fails
// with EFBIG; the program goes on (the stores report it) instead of dying of SIGXFSZ, quits as
// usual, and both files keep their bytes.
TEST_F(SelvoChildTest, AFileSizeLimitEndsInTheStoresMessagesNotInASignal) {
    XvfbServer x;
    ASSERT_TRUE(x.error().isEmpty()) << x.error().toStdString();
    const QString h = home(QStringLiteral("home"));
    const QString settings = settingsPath(h);
    const QString log = logPath(h);
    constexpr qint64 limit = 64 * 1024;
    {
        // Many favourites make the file large; a volume out of range is rewritten at start-up,
        // and the sleep scene opens a listening record, a write of the log, on play.
        QDir().mkpath(folderOf(settings));
        FileSettingsStore store(settings);
        QList<Favorite> many;
        for (int i = 0; i < 200; ++i)
            many.append(
                Favorite{QUuid::createUuid(), QStringLiteral("Ночь %1").arg(i), Mix(), 0.3, 0.6});
        store.setData(
            QStringLiteral("favorites"),
            *json::compact(json::arrayOf(many, [](const Favorite& f) { return f.toJson(); })));
        store.setReal(QStringLiteral("volume"), 7.0);
        store.setString(QStringLiteral("scene"), QStringLiteral("Сон"));
    }
    SleepArchive archive;
    for (int i = 0; i < 5000; ++i)
        archive.segments.append(
            {i * 3600.0, i * 3600.0 + 1800, SleepStage::core, QStringLiteral("Часы")});
    writeAll(log, *archive.toJson());
    const QByteArray settingsBytes = readAll(settings);
    const QByteArray logBytes = readAll(log);
    ASSERT_GT(settingsBytes.size(), limit);
    ASSERT_GT(logBytes.size(), limit);

    SelvoChild app(
        h, x, bus,
        {QStringLiteral("prlimit"), QStringLiteral("--fsize=%1").arg(limit), QStringLiteral("--")});
    ASSERT_TRUE(app.open(connection)) << app.howItEnded().toStdString();
    // Play, through the global hot key; the player on the bus says when it plays.
    ASSERT_TRUE(pressPlayKey(x));
    const auto playing = [&] {
        QDBusMessage get = QDBusMessage::createMethodCall(
            QStringLiteral("org.mpris.MediaPlayer2.selvo"),
            QStringLiteral("/org/mpris/MediaPlayer2"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << QStringLiteral("org.mpris.MediaPlayer2.Player") << QStringLiteral("PlaybackStatus");
        const QDBusMessage reply = connection.call(get);
        return !reply.arguments().isEmpty() &&
               reply.arguments().first().value<QDBusVariant>().variant().toString() ==
                   QLatin1String("Playing");
    };
    ASSERT_TRUE(waitUntil([&] { return playing() || !app.running(); }, SelvoChild::hangSeconds));
    ASSERT_TRUE(app.running()) << app.howItEnded().toStdString();

    // The quit closes the record and waits for the log's writes: all of them past the limit.
    app.terminate();
    ASSERT_TRUE(app.waitForExit());
    EXPECT_EQ(app.howItEnded(), QStringLiteral("status 0"));
    EXPECT_EQ(readAll(settings), settingsBytes);
    EXPECT_EQ(readAll(log), logBytes);
    EXPECT_EQ(QDir(folderOf(settings)).entryList(QDir::Files), QStringList{"settings.json"});
    EXPECT_EQ(QDir(folderOf(log)).entryList(QDir::Files), QStringList{"sleep-log.json"});
}

// The X server killed right after a change: the program saves it and ends with status 0 or 1,
// never by a signal; ten times idle, ten times playing (the scene graph and the audio busy).
class LostDisplayTest : public SelvoChildTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LostDisplayTest, LosingTheDisplaySavesThePendingChangeAndEndsWithoutACrash) {
    const bool playing = GetParam();
    const QString h = home(QStringLiteral("home"));
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(round);
        XvfbServer x;
        ASSERT_TRUE(x.error().isEmpty()) << x.error().toStdString();
        SelvoChild app(h, x, bus);
        ASSERT_TRUE(app.open(connection)) << app.howItEnded().toStdString();
        if (playing) {
            ASSERT_TRUE(pressPlayKey(x));
        }
        // Imported as a favourite: a change the settings save a moment later.
        const QString name = QStringLiteral("Ночь %1").arg(round);
        ASSERT_TRUE(app.open(connection, {mixFile(name)})) << app.howItEnded().toStdString();
        // The loss at different moments of what follows the change.
        QTest::qSleep(round % 4 * 40);
        x.kill();

        ASSERT_TRUE(app.waitForExit());
        const QString ended = app.howItEnded();
        EXPECT_TRUE(ended == QLatin1String("status 0") || ended == QLatin1String("status 1"))
            << ended.toStdString();
        const auto saved = Favorite::decodeList(
            FileSettingsStore(settingsPath(h)).dataValue(QStringLiteral("favorites")));
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->size(), round);
        EXPECT_TRUE(std::any_of(saved->begin(), saved->end(),
                                [&](const Favorite& f) { return f.name == name; }));
    }
}

INSTANTIATE_TEST_SUITE_P(WhileIdleAndWhilePlaying, LostDisplayTest, ::testing::Bool(),
                         [](const auto& info) {
                             return std::string(info.param ? "Playing" : "Idle");
                         });

} // namespace
} // namespace selvo::test
