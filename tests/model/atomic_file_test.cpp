/*
 * Saves small files into a temporary folder made for each test and looks at what is left on disk:
 * contents, permission bits, links, directory entries, and the error code and message of a failed
 * save. The helpers read the result independently of the class under test, and a scoped limit
 * makes one write fail partway. The umask and the file size limit belong to the whole process, so
 * the tests that lower them put them back before checking anything.
 */
#include "model/AtomicFile.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace selvo {
namespace {

QByteArray readAll(const QString& path) {
    return test::readAll(path, "<missing>");
}

// Drops the file type and keeps the permission bits. A failed stat gives 0, which matches none of
// the modes expected here.
mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Lowers the process's file size limit for one write, as a full disk would stop it.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // Going over the limit raises SIGXFSZ, which ends the process by default. Once it is
        // ignored, the write fails with EFBIG instead, so this has to come before the limit is
        // lowered.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = saved_;
        // Only the soft limit moves. An unprivileged process could not raise a lowered hard limit
        // again, and the destructor would fail to restore it.
        lower.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    // Undoes the constructor in reverse: the limit goes up before the signal gets its old action
    // back, so the low limit is never in force with the default action.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

  private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST(AtomicFile, WritesReplacesAndKeepsPrivateFilesPrivate) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.json");
    ASSERT_TRUE(AtomicFile::write(path, "first").ok());
    ASSERT_TRUE(AtomicFile::write(path, "second").ok());
    EXPECT_EQ(readAll(path), "second");
    // The mode is read after the second write, so a replaced file has to come out private as well.
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"settings.json"});
}

TEST(AtomicFile, SharedFilesFollowTheUmask) {
    QTemporaryDir dir;
    const QString path = dir.filePath("mix.selvo");
    // A fixed umask makes the result independent of the shell that runs the test: 0666 without 022
    // is 0644. It is restored before the ASSERT, which may leave the function early.
    const mode_t old = ::umask(022);
    const AtomicFileResult result = AtomicFile::write(path, "{}", FileAccess::shared);
    ::umask(old);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(modeOf(path), 0644u);
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.json");
    ASSERT_TRUE(AtomicFile::write(path, "old").ok());
    AtomicFileResult result;
    {
        // 64 KiB cannot fit under 1024 bytes. The inner scope lifts the limit before the checks,
        // since it would also cut short a test log written to a file.
        FileSizeLimit limit(1024);
        result = AtomicFile::write(path, QByteArray(64 * 1024, 'x'));
    }
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error, EFBIG);
    // The message names the file without its folder, then gives the reason.
    EXPECT_EQ(result.message,
              "Не удалось сохранить «settings.json»: файл превышает допустимый размер.");
    EXPECT_EQ(readAll(path), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"settings.json"});
}

// What a save can meet reaches the user in Russian, whatever language the system speaks.
TEST(AtomicFile, EveryReasonAFailedSaveGivesIsRussian) {
    // EMLINK is the row for a code without a wording of its own; it gets the general reason.
    const struct {
        int error;
        const char* reason;
    } cases[] = {
        {ENOSPC, "на диске не хватает места"},
        {EDQUOT, "исчерпана дисковая квота"},
        {EFBIG, "файл превышает допустимый размер"},
        {EROFS, "диск доступен только для чтения"},
        {EACCES, "нет прав на запись в эту папку"},
        {EIO, "ошибка ввода-вывода на диске"},
        {ENOENT, "папка не найдена"},
        {EMLINK, "ошибка записи"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AtomicFile::reasonFor(c.error), QString::fromUtf8(c.reason)) << c.error;
}

TEST(AtomicFile, AMissingFolderIsReported) {
    QTemporaryDir dir;
    const AtomicFileResult result = AtomicFile::write(dir.filePath("gone/log.json"), "x");
    EXPECT_EQ(result.error, ENOENT);
    EXPECT_EQ(result.message, "Не удалось сохранить «log.json»: папка не найдена.");
}

TEST(AtomicFile, ASymbolicLinkIsReplacedNotFollowed) {
    QTemporaryDir dir;
    const QString elsewhere = dir.filePath("elsewhere");
    ASSERT_TRUE(AtomicFile::write(elsewhere, "untouched").ok());
    const QString path = dir.filePath("link");
    ASSERT_TRUE(QFile::link(elsewhere, path));
    ASSERT_TRUE(AtomicFile::write(path, "new").ok());
    // Reading through the path would give "new" even if the write had followed the link. The
    // untouched target and the isSymLink check tell the two outcomes apart.
    EXPECT_EQ(readAll(elsewhere), "untouched");
    EXPECT_EQ(readAll(path), "new");
    EXPECT_FALSE(QFileInfo(path).isSymLink());
}

TEST(AtomicFile, ANewFileNeverReplacesWhatIsThere) {
    QTemporaryDir dir;
    const QString path = dir.filePath("backup");
    ASSERT_TRUE(AtomicFile::writeNew(path, "first").ok());
    const AtomicFileResult again = AtomicFile::writeNew(path, "second");
    EXPECT_EQ(again.error, EEXIST);
    EXPECT_EQ(readAll(path), "first");

    const QString moved = dir.filePath("moved");
    ASSERT_TRUE(AtomicFile::write(moved, "other").ok());
    // This call returns the error number itself, with 0 for success, while the write calls return
    // a result object.
    EXPECT_EQ(AtomicFile::renameWithoutReplacing(moved, path), EEXIST);
    EXPECT_EQ(readAll(path), "first");
    EXPECT_EQ(AtomicFile::renameWithoutReplacing(moved, dir.filePath("free")), 0);
    EXPECT_EQ(readAll(dir.filePath("free")), "other");
    // "moved" is gone from the list because the successful rename took its name away; the refused
    // one before it left the file in place.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"backup", "free"}));
}

} // namespace
} // namespace selvo
