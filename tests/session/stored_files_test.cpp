// The settings file and the sleep log as a user may leave them on disk: a named pipe, a link to
// a device or a folder in their place, a link to a file kept elsewhere, temporaries of saves cut
// short; and what start-up tells of them.
#include "session_fixture.h"

#include "session/FileSettingsStore.h"
#include "sleep/FileSleepStore.h"
#include "support/FileSystemEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <ctime>
#include <sys/time.h>

namespace selvo::test {
namespace {

const QString sleepOpenFailed = QStringLiteral("Не удалось открыть дневник сна. Файл сохранён; "
                                               "новые записи не будут записаны поверх него.");

// One of the two stores, opened on `path`, given one more change and flushed; what it found
// wrong. `changesIn` counts the changes a store on `path` reads back.
struct StoreCase {
    const char* name;
    const char* relativePath;
    std::function<QString(const QString& path)> openChangeAndFlush;
    std::function<int(const QString& path)> changesIn;
};

const StoreCase stores[] = {
    {"settings", "config/selvo/settings.json",
     [](const QString& path) {
         FileSettingsStore store(path); // no scheduler: every change is saved at once
         store.setInteger(QStringLiteral("changes"),
                          store.integerValue(QStringLiteral("changes")) + 1);
         store.flush();
         return store.loadProblem();
     },
     [](const QString& path) {
         return int(FileSettingsStore(path).integerValue(QStringLiteral("changes")));
     }},
    {"sleep log", "data/local.selvo.mac/sleep-log.json",
     [](const QString& path) {
         FileSleepStore store(path);
         store.addDiary(100, 200, QStringLiteral("ночь"));
         store.flush();
         return store.loadProblem();
     },
     [](const QString& path) { return int(FileSleepStore(path).archive().diary.size()); }},
};

class StoredFilesTest : public SessionFixture {
  protected:
    QTemporaryDir dir;
    QString pathOf(const StoreCase& store) const {
        return dir.filePath(QString::fromLatin1(store.relativePath));
    }
    void TearDown() override { session.reset(); }
};

// Neither read (a pipe would hold start-up for good, /dev/zero would fill the memory) nor
// replaced, and the user is told.
TEST_F(StoredFilesTest, AStoredFileThatIsNoFileIsNeitherReadNorReplaced) {
    for (const StoreCase& store : stores) {
        for (const NotAFile& entry : notFiles) {
            SCOPED_TRACE(std::string(store.name) + " as " + entry.name);
            const QString path = pathOf(store);
            const QString folder = QFileInfo(path).absolutePath();
            QDir(folder).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_TRUE(entry.make(path));
            const QStringList before = entriesOf(folder);

            const QString problem = store.openChangeAndFlush(path);
            if (QLatin1String(store.name) == QLatin1String("settings"))
                EXPECT_EQ(problem, QStringLiteral("«%1» — не обычный файл (папка, канал или "
                                                  "устройство), поэтому настройки из него не "
                                                  "прочитаны. Действуют настройки по умолчанию; "
                                                  "изменения в этот раз не сохраняются.")
                                       .arg(path));
            else
                EXPECT_EQ(problem, sleepOpenFailed);
            EXPECT_EQ(entriesOf(folder), before);
        }
    }
}

// Dotfile managers keep the real file elsewhere: it is read through the link and saved there,
// and the link stays a link. A link that leads nowhere yet is left as it is.
TEST_F(StoredFilesTest, ALinkToAFileKeptElsewhereIsReadAndWrittenThrough) {
    for (const StoreCase& store : stores) {
        SCOPED_TRACE(store.name);
        const QString path = pathOf(store);
        const QString kept =
            dir.filePath(QStringLiteral("dotfiles/") + QString::fromLatin1(store.name));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(kept).absolutePath()));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        ASSERT_TRUE(QFile::link(kept, path));

        EXPECT_FALSE(store.openChangeAndFlush(path).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(kept));
        EXPECT_TRUE(QFileInfo(path).isSymLink());

        store.openChangeAndFlush(kept);
        ASSERT_EQ(store.changesIn(kept), 1);
        EXPECT_TRUE(store.openChangeAndFlush(path).isEmpty());
        EXPECT_EQ(store.changesIn(kept), 2);
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        EXPECT_EQ(QFileInfo(path).symLinkTarget(), kept);
        EXPECT_EQ(QDir(QFileInfo(path).absolutePath())
                      .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QFileInfo(path).fileName()});
    }
}

// "<name>.tmp-<random>" left by a save that a kill cut short: gone at the next start once it is
// a minute old; a younger one may be a save in progress, and what is not ours stays.
TEST_F(StoredFilesTest, StaleTemporariesAreSweptAndFreshOnesKept) {
    const auto age = [](const QString& path, std::time_t seconds) {
        const timeval when[2] = {{std::time(nullptr) - seconds, 0},
                                 {std::time(nullptr) - seconds, 0}};
        return ::utimes(QFile::encodeName(path).constData(), when) == 0;
    };
    for (const StoreCase& store : stores) {
        SCOPED_TRACE(store.name);
        const QString path = pathOf(store);
        const QString folder = QFileInfo(path).absolutePath();
        const QString name = QFileInfo(path).fileName();
        const struct {
            QString name;
            std::time_t age;
            bool kept;
        } files[] = {
            {name + QStringLiteral(".tmp-3w5e11264sgsf"), 120, false},
            {name + QStringLiteral(".tmp-1"), 24 * 3600, false},
            {name + QStringLiteral(".tmp-k2h7"), -600, true}, // being written (clock ahead)
            {name + QStringLiteral(".tmp-backup"), 0, true},
            {name + QStringLiteral(".tmp-Mine"), 120, true},
            {name + QStringLiteral(".tmp-"), 120, true},
            {QStringLiteral("other.json.tmp-3w5e1"), 120, true},
        };
        for (const auto& f : files) {
            writeAll(folder + QLatin1Char('/') + f.name, "partial");
            ASSERT_TRUE(age(folder + QLatin1Char('/') + f.name, f.age));
        }

        store.openChangeAndFlush(path);
        for (const auto& f : files)
            EXPECT_EQ(QFileInfo::exists(folder + QLatin1Char('/') + f.name), f.kept)
                << f.name.toStdString();
    }
}

TEST_F(StoredFilesTest, ADamagedSleepLogIsReportedOnceInTheStartUpAlert) {
    const QString log = dir.filePath(QStringLiteral("local.selvo.mac/sleep-log.json"));
    writeAll(log, "{\"segments\": [");
    sleepLog = std::make_unique<FileSleepStore>(log);
    start();
    EXPECT_EQ(session->errorText(), sleepOpenFailed);
    // The sleep window still has it to show.
    EXPECT_EQ(session->sleepLog().message(), sleepOpenFailed);

    // A log that reads says nothing.
    session.reset();
    QFile::remove(log);
    sleepLog = std::make_unique<FileSleepStore>(log);
    start();
    EXPECT_FALSE(session->error());
}

// Start-up goes on with the defaults and says what it could not read, all in one alert.
TEST_F(StoredFilesTest, SettingsAndALogThatAreNoFilesStartUpAndBothAreShown) {
    const QString settings = pathOf(stores[0]);
    const QString log = pathOf(stores[1]);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).absolutePath()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(log).absolutePath()));
    ASSERT_TRUE(notFiles[0].make(settings));
    ASSERT_TRUE(notFiles[1].make(log));
    FileSettingsStore file(settings);
    defaults = &file;
    sleepLog = std::make_unique<FileSleepStore>(log);
    start();
    const QStringList alert = session->errorText().split(QStringLiteral("\n\n"));
    ASSERT_EQ(alert.size(), 2) << session->errorText().toStdString();
    EXPECT_TRUE(alert[0].contains(QStringLiteral("не обычный файл")));
    EXPECT_EQ(alert[1], sleepOpenFailed);
    session->saveFavorite();
    session.reset();
    EXPECT_EQ(QFileInfo(settings).isSymLink(), false);
    EXPECT_EQ(entriesOf(QFileInfo(settings).absolutePath()), QStringList{"settings.json: pipe"});
}

} // namespace
} // namespace selvo::test
