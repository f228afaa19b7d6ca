// The folder of a run's temporary WAV renders, on real files: made private and only when a
// render starts, removed with its files as the run ends, and what runs before left behind
// removed at the next start without touching anything else. (The quit signals and a killed run
// are the application's tests.)
#include "session/NativeMusicExport.h"
#include "session/TemporaryRenders.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace selvo::test {
namespace {

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot |
                                  QDir::System);
}

TEST(TemporaryRendersTest, ARenderGoesIntoAPrivateFolderOfThisRunThatEndsWithIt) {
    QTemporaryDir parent;
    QString folder;
    QString render;
    {
        TemporaryRenders renders(parent.path());
        EXPECT_TRUE(entries(parent.path()).isEmpty()) << "nothing is made before a render";

        MusicExportSnapshot snapshot;
        snapshot.character = 0.5;
        snapshot.balance = 0.5;
        snapshot.exportGain = 0.65;
        NativeMusicExport driver([&] { return renders.folder(); },
                                 NativeMusicExportWriter::Core::real());
        driver.start(snapshot, 1);
        ASSERT_TRUE(waitUntil([&] { return !driver.busy(); }));
        ASSERT_EQ(driver.message(), QStringLiteral("WAV готов"));

        render = driver.url().toLocalFile();
        folder = QFileInfo(render).absolutePath();
        EXPECT_EQ(QFileInfo(folder).absolutePath(), QDir(parent.path()).absolutePath());
        EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(TemporaryRenders::folderPrefix()));
        EXPECT_TRUE(QFileInfo(render).fileName().startsWith(QStringLiteral("Selvo-композиция-")));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << "other users never see a render";

        // Another start meanwhile leaves a live run's folder alone.
        EXPECT_EQ(TemporaryRenders::removeEnded(parent.path()), 0);
        EXPECT_TRUE(QFileInfo::exists(render));
        EXPECT_EQ(renders.folder(), folder) << "one folder per run";
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(entries(parent.path()).isEmpty());
}

TEST(TemporaryRendersTest, AStartRemovesOnlyWhatEndedRunsLeftOfTheirOwn) {
    QTemporaryDir parent;
    QTemporaryDir elsewhere;
    const QDir dir(parent.path());
    // An ended run's folder: nobody holds its lock.
    ASSERT_TRUE(dir.mkpath(QStringLiteral("selvo-renders-Ab12Cd/inner")));
    writeAll(dir.filePath(QStringLiteral("selvo-renders-Ab12Cd/Selvo-композиция-x.wav")), "RIFF");
    // Renders that earlier builds left loose, and what merely looks like one.
    const QString loose =
        QStringLiteral("Selvo-композиция-3F2504E0-4F89-11D3-9A0C-0305E82C3301.wav");
    writeAll(dir.filePath(loose), "RIFF");
    const QStringList kept{QStringLiteral("Selvo-композиция.wav"),
                           QStringLiteral("Selvo-композиция-моя.wav"),
                           QStringLiteral("selvo-renders.txt")};
    for (const QString& name : kept)
        writeAll(dir.filePath(name), "mine");
    // A link under a render folder's name is never followed into what it points at.
    writeAll(elsewhere.filePath(QStringLiteral("keep.wav")), "mine");
    ASSERT_TRUE(QFile::link(elsewhere.path(), dir.filePath(QStringLiteral("selvo-renders-link"))));

    EXPECT_EQ(TemporaryRenders::removeEnded(parent.path()), 2);
    EXPECT_FALSE(dir.exists(QStringLiteral("selvo-renders-Ab12Cd")));
    EXPECT_FALSE(dir.exists(loose));
    for (const QString& name : kept)
        EXPECT_TRUE(dir.exists(name)) << name.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("selvo-renders-link"))).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath(QStringLiteral("keep.wav"))));
}

} // namespace
} // namespace selvo::test
