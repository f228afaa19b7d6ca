// The settings on disk as the session writes them: how soon each kind of change gets there,
// what start-up could not read, and a favourite that survives the process being killed.
#include "session/ProgrammesController.h"
#include "session_fixture.h"

#include "model/MusicTheme.h"
#include "programmes/RitualDefinition.h"
#include "session/FileSettingsStore.h"
#include "session/QtScheduler.h"
#include "session/SystemWallClock.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace selvo::test {
namespace {

class PersistenceTest : public SessionFixture {
  protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("selvo/settings.json")); }
    std::optional<FileSettingsStore> file;

    // The session goes before the store it writes to.
    void TearDown() override { session.reset(); }

    void startOnFile() {
        file.emplace(path(), &scheduler);
        defaults = &*file;
        start();
    }
    // Every entry the session keeps reads back from the file as it is held in memory.
    ::testing::AssertionResult diskMatchesMemory() const {
        const FileSettingsStore disk(path());
        for (const SettingKey& key : settings::all)
            if (disk.value(key.key()) != file->value(key.key()))
                return ::testing::AssertionFailure() << std::string(key.name) << " differs";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(PersistenceTest, DeliberateActionsReachTheDiskWithinASecond) {
    startOnFile();
    scheduler.advance(1.0);
    ASSERT_TRUE(diskMatchesMemory());

    RitualDefinition ritual = RitualDefinition::library()[0];
    ritual.name = QStringLiteral("Мой вечер");
    StationSettings station;
    station.brand = QStringLiteral("Кофейня");
    const QUrl mixFile = QUrl::fromLocalFile(dir.filePath(QStringLiteral("Ночь.selvo")));
    session->exportFavorite(Favorite{QUuid::createUuid(), QStringLiteral("Ночь"),
                                     sceneMix(SoundScene::sleep), 0.3, 0.6},
                            mixFile);
    const struct {
        const char* what;
        std::function<void(Session&)> act;
    } actions[] = {
        {"save a favourite", [](Session& s) { s.saveFavorite(); }},
        {"rename it",
         [](Session& s) { s.renameFavorite(s.favorites()[0].id, QStringLiteral("Вечер")); }},
        {"delete it", [](Session& s) { s.removeFavorite(s.favorites()[0].id); }},
        {"save a ritual", [&](Session& s) { s.programmes().saveRitual(ritual); }},
        {"a station field", [&](Session& s) { s.station().setStationSettings(station); }},
        {"choose a mode", [](Session& s) { s.modes().setMode(SoundMode::sleep); }},
        {"choose a scene", [](Session& s) { s.modes().select(SoundScene::flow); }},
        {"choose a theme", [](Session& s) { s.modes().setMusicTheme(MusicTheme::night); }},
        {"toggle adaptation", [](Session& s) { s.setAdaptive(!s.adaptive()); }},
        {"toggle heart sync", [](Session& s) { s.setHeartSync(!s.heartSync()); }},
        {"toggle cycles", [](Session& s) { s.setCycles(!s.cycles()); }},
        {"choose an appearance", [](Session& s) { s.setAppearanceSelection(3); }},
        {"enable the drums", [](Session& s) { s.modes().enableDrums(); }},
        {"import a mix file", [&](Session& s) { s.importRecipe(mixFile); }},
    };
    for (const auto& action : actions) {
        SCOPED_TRACE(action.what);
        action.act(*session);
        ASSERT_TRUE(file->hasPendingWrites()) << "nothing to save";
        scheduler.advance(1.0);
        EXPECT_FALSE(file->hasPendingWrites());
        EXPECT_TRUE(diskMatchesMemory());
    }
}

TEST_F(PersistenceTest, SlidersAndTicksAreGatheredForLessThanFiveSeconds) {
    startOnFile();
    scheduler.advance(1.0);

    // A slider dragged for two seconds.
    for (int step = 1; step <= 20; ++step) {
        session->setVolume(step / 20.0);
        session->setCharacter(1.0 - step / 20.0);
        scheduler.advance(0.1);
    }
    EXPECT_TRUE(file->hasPendingWrites());
    scheduler.advance(3.0);
    EXPECT_FALSE(file->hasPendingWrites());
    EXPECT_TRUE(diskMatchesMemory());

    // A mode playing notes its progress as it goes; what the ticks write never waits five
    // seconds for the disk.
    session->play();
    scheduler.advance(1.0);
    ASSERT_TRUE(session->modes().modeConfigured());
    ASSERT_FALSE(file->hasPendingWrites());
    int saves = 0;
    std::optional<double> pendingSince;
    for (int t = 0; t < 120; ++t) {
        scheduler.advance(0.5); // moves the clock along and runs the saves that fall due
        if (pendingSince && !file->hasPendingWrites()) {
            ++saves;
            pendingSince.reset();
        }
        if (pendingSince) {
            EXPECT_LT(scheduler.now() - *pendingSince, 5.0);
        }
        session->advance();
        if (!pendingSince && file->hasPendingWrites()) pendingSince = scheduler.now();
    }
    EXPECT_GE(saves, 10) << "a minute of play is saved every few seconds";
    EXPECT_TRUE(diskMatchesMemory() || file->hasPendingWrites());
}

TEST_F(PersistenceTest, WhatStartUpCouldNotReadIsShownInTheAlert) {
    // A settings file with one unreadable entry, and a favourites list with a broken element.
    const QByteArray favorites =
        R"([{"id":"7d3a3c52-1f1e-4a38-9a4e-3d1b0a7c5e21","name":"Утро","mix":{}},{"name":1}])";
    ASSERT_NO_FATAL_FAILURE(writeAll(
        path(), R"({"format":"selvo.settings","version":1,"values":{"volume":{"real":"loud"},)"
                R"("favorites":{"data":")" +
                    favorites.toBase64() + R"("}}})"));

    startOnFile();
    const QString shown = session->errorText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Часть настроек не прочитана")))
        << shown.toStdString();
    EXPECT_TRUE(
        shown.contains(QStringLiteral("Часть избранного не прочитана (пропущено записей: 1)")))
        << shown.toStdString();
    EXPECT_EQ(session->favorites().size(), 1);
}

// The settings folder for a child that is killed: memory-backed where possible, so that only
// the program's own delay is measured, not a busy disk's.
QString killFolderBase() {
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? shm.absoluteFilePath() : QDir::tempPath();
}

const char* const killFolderKey = "SELVO_KILL_TEST_FOLDER";

// Runs inside the child that SettingsSurviveAKill starts: the application's own store and
// scheduler, one favourite saved, then the event loop until the parent kills the process.
TEST(KillInChild, SaveAFavouriteAndRunUntilKilled) {
    const QString folder = qEnvironmentVariable(killFolderKey);
    if (folder.isEmpty()) GTEST_SKIP() << "runs in a child of SettingsSurviveAKill";
    QtScheduler scheduler;
    SystemWallClock clock;
    FileSettingsStore store(folder + QStringLiteral("/selvo/settings.json"), &scheduler);
    SessionEnvironment env;
    env.defaults = &store;
    env.wallClock = &clock;
    env.scheduler = &scheduler;
    env.audio = std::make_unique<AudioEngine>(std::make_unique<FakeAudioBackend>());
    Session session(std::move(env));
    session.saveFavorite();
    std::printf("saved %s\n", qPrintable(session.favorites().front().id.toString()));
    std::fflush(stdout);
    QCoreApplication::exec();
}

TEST_F(PersistenceTest, AFavouriteSavedOneAndAHalfSecondsBeforeSigkillIsThereAfterARestart) {
    QTemporaryDir folder(killFolderBase() + QStringLiteral("/selvo-kill-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(killFolderKey, folder.path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=KillInChild.SaveAFavouriteAndRunUntilKilled")});
    ASSERT_TRUE(child.waitForStarted());

    // The event: the favourite was saved in the child. A deadline only guards against a hang.
    QByteArray line;
    const QDeadlineTimer hang(std::chrono::minutes(5));
    while (!line.startsWith("saved ") && !hang.hasExpired()) {
        if (child.canReadLine() || child.waitForReadyRead(1000)) line = child.readLine().trimmed();
        ASSERT_NE(child.state(), QProcess::NotRunning) << child.readAll().toStdString();
    }
    ASSERT_TRUE(line.startsWith("saved ")) << line.toStdString();
    const QUuid id(QString::fromUtf8(line.mid(6)));

    // What is measured: a deliberate action is on disk a second later, crash or not.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    FileSettingsStore restarted(folder.filePath(QStringLiteral("selvo/settings.json")));
    defaults = &restarted;
    start();
    EXPECT_EQ(session->favorites().size(), 1);
    if (!session->favorites().isEmpty()) {
        EXPECT_EQ(session->favorites().front().id, id);
    }
    session.reset();
}

} // namespace
} // namespace selvo::test
