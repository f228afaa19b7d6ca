// A full disk: the settings and an exported mix keep their old file, no temporary is left
// behind and the user is told, once, until a save succeeds again. Each scenario runs in a child
// process on a small file system of its own (support/FullFileSystem.h).
#include "session_fixture.h"

#include "session/FileSettingsStore.h"
#include "support/FullFileSystem.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>

namespace selvo::test {
namespace {

QByteArray readAll(const QString& path) {
    return test::readAll(path, "<missing>");
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files); // the filler is hidden
}

// What the user reads: a full tmpfs says ENOSPC, a file size limit EFBIG.
QString reasonOnFull(const FullFileSystem& fs) {
    return fs.kind() == QLatin1String("tmpfs") ? QStringLiteral("на диске не хватает места")
                                               : QStringLiteral("файл превышает допустимый размер");
}

class FullDiskInChild : public SessionFixture {
  protected:
    void SetUp() override {
        fs = FullFileSystem::current();
        if (!fs) GTEST_SKIP() << "runs in a child of FullDisk.*";
        std::printf("on a full %s\n", qPrintable(fs->kind()));
    }
    void TearDown() override {
        session.reset(); // before the store it writes to
        if (fs) fs->makeRoom();
    }
    std::optional<FullFileSystem> fs;
    std::optional<FileSettingsStore> file;
};

TEST_F(FullDiskInChild, SettingsKeepTheirOldFileAndTheAlertShowsOnce) {
    const QString folder = fs->folder() + QStringLiteral("/selvo");
    const QString path = folder + QStringLiteral("/settings.json");
    file.emplace(path); // no scheduler: every change is saved at once
    defaults = &*file;
    start();
    session->saveFavorite();
    const QByteArray old = readAll(path);
    ASSERT_TRUE(old.contains("favorites")) << old.toStdString();
    ASSERT_FALSE(session->error());

    fs->fill();
    const bool adaptive = !session->adaptive();
    session->setAdaptive(adaptive);
    const QString message = QStringLiteral("Настройки не сохранены: %1. Selvo попробует ещё раз "
                                           "при следующем изменении.")
                                .arg(reasonOnFull(*fs));
    EXPECT_EQ(session->errorText(), message);
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(filesIn(folder), QStringList{"settings.json"}) << "a temporary was left behind";

    // Dismissed, and still failing: not shown again.
    session->setErrorText(QString());
    session->saveFavorite();
    EXPECT_FALSE(session->error());
    EXPECT_EQ(readAll(path), old);

    // Room again: the next change saves everything, the earlier changes included.
    fs->makeRoom();
    const bool cycles = !session->cycles();
    session->setCycles(cycles);
    EXPECT_FALSE(session->error());
    {
        const FileSettingsStore saved(path);
        EXPECT_EQ(saved.boolValue(QStringLiteral("adaptive")), adaptive);
        EXPECT_EQ(saved.boolValue(QStringLiteral("cycles")), cycles);
        EXPECT_EQ(Favorite::decodeList(saved.dataValue(QStringLiteral("favorites")))->size(), 2);
    }
    const QByteArray later = readAll(path);

    // A new failure after that success is shown again.
    fs->fill();
    session->setHeartSync(!session->heartSync());
    EXPECT_EQ(session->errorText(), message);
    EXPECT_EQ(readAll(path), later);
    EXPECT_EQ(filesIn(folder), QStringList{"settings.json"});
}

TEST_F(FullDiskInChild, AMixExportKeepsTheOldFileAndShowsTheFailure) {
    start();
    const QString path = fs->folder() + QStringLiteral("/Ночь.selvo");
    const Favorite night{QUuid::createUuid(), QStringLiteral("Ночь"), sceneMix(SoundScene::sleep),
                         0.3, 0.6};
    session->exportFavorite(night, QUrl::fromLocalFile(path));
    const QByteArray old = readAll(path);
    ASSERT_TRUE(old.contains("selvo.mix"));
    ASSERT_FALSE(session->error());

    fs->fill();
    Favorite renamed = night;
    renamed.name = QStringLiteral("Ночь у моря");
    session->exportFavorite(renamed, QUrl::fromLocalFile(path));
    EXPECT_EQ(session->errorText(), QStringLiteral("Не удалось экспортировать микс: файл "
                                                   "«Ночь.selvo» не записан: %1.")
                                        .arg(reasonOnFull(*fs)));
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(filesIn(fs->folder()), QStringList{"Ночь.selvo"}) << "a temporary was left behind";
}

// The scenarios above, each in a child of its own. The child says which kind of full disk it
// had; a tmpfs where the machine lets a test mount one, else a file size limit.
TEST(FullDisk, EveryScenarioPassesInAChildOnAFullFileSystem) {
    for (const char* name : {"FullDiskInChild.SettingsKeepTheirOldFileAndTheAlertShowsOnce",
                             "FullDiskInChild.AMixExportKeepsTheOldFileAndShowsTheFailure"}) {
        SCOPED_TRACE(name);
        const FullFileSystem::Outcome outcome = FullFileSystem::runInChild(QString::fromUtf8(name));
        EXPECT_TRUE(outcome.passed) << outcome.output.toStdString();
    }
}

} // namespace
} // namespace selvo::test
