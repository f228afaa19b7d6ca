#include "model/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace selvo {

namespace {

// Retries the calls a signal may interrupt.
template <typename Call> auto retrying(Call call) {
    decltype(call()) result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

bool writeAll(int fd, const char* data, qsizetype size, int& error) {
    while (size > 0) {
        const ssize_t n = retrying([&] { return ::write(fd, data, static_cast<size_t>(size)); });
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

const QByteArray temporaryMark = ".tmp-";

QByteArray temporaryName(const QByteArray& target) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    return target + temporaryMark + QByteArray::number(static_cast<qulonglong>(random()), 36);
}

// Whether `name` is one that temporaryName gives for `target` (a file name, no folder): the mark,
// then a 64-bit number in base 36.
bool isTemporaryOf(const QByteArray& name, const QByteArray& target) {
    const QByteArray prefix = target + temporaryMark;
    if (!name.startsWith(prefix)) return false;
    const QByteArray number = name.mid(prefix.size());
    constexpr qsizetype longest = 13; // 2^64 - 1 in base 36
    return !number.isEmpty() && number.size() <= longest &&
           std::all_of(number.begin(), number.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

int renameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    // A file system without the flag: a hard link refuses an existing name just the same.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    if (errno != EPERM && errno != ENOTSUP) return errno;
    // Nor links (FAT): look first. Only another writer racing for the same name could slip in.
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0) return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

enum class Replace { yes, no };

AtomicFileResult writeFile(const QString& path, const QByteArray& bytes, FileAccess access,
                           Replace replace) {
    const QByteArray target = QFile::encodeName(path);
    const QString fileName = QFileInfo(path).fileName();
    const mode_t mode = access == FileAccess::privateToUser ? 0600 : 0666;

    int fd = -1;
    QByteArray temporary;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = temporaryName(target);
        fd = retrying([&] {
            return ::open(temporary.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        });
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int error = errno;
        return {error, AtomicFile::messageFor(fileName, error)};
    }

    int error = 0;
    // fchmod: the umask must not loosen or tighten a private file.
    if (access == FileAccess::privateToUser && ::fchmod(fd, 0600) != 0) error = errno;
    if (error == 0) writeAll(fd, bytes.constData(), bytes.size(), error);
    if (error == 0 && retrying([&] { return ::fsync(fd); }) != 0) error = errno;
    // close reports errors that a network file system delays until then.
    if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error == 0) {
        if (replace == Replace::yes)
            error = ::rename(temporary.constData(), target.constData()) == 0 ? 0 : errno;
        else
            error = renameNoReplace(temporary, target);
    }
    if (error != 0) {
        ::unlink(temporary.constData());
        return {error, AtomicFile::messageFor(fileName, error)};
    }

    // The rename reaches the disk only with the folder.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int dir =
        retrying([&] { return ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (dir >= 0) {
        retrying([&] { return ::fsync(dir); });
        ::close(dir);
    }
    return {};
}

} // namespace

AtomicFileResult AtomicFile::write(const QString& path, const QByteArray& bytes,
                                   FileAccess access) {
    return writeFile(path, bytes, access, Replace::yes);
}

AtomicFileResult AtomicFile::writeNew(const QString& path, const QByteArray& bytes,
                                      FileAccess access) {
    return writeFile(path, bytes, access, Replace::no);
}

int AtomicFile::renameWithoutReplacing(const QString& from, const QString& to) {
    return renameNoReplace(QFile::encodeName(from), QFile::encodeName(to));
}

int AtomicFile::createPrivateFolders(const QString& folder) {
    const QByteArray path = QFile::encodeName(QFileInfo(folder).absoluteFilePath());
    // Each prefix that ends before a slash, then the whole path.
    for (qsizetype i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        const QByteArray prefix = path.left(i);
        if (::mkdir(prefix.constData(), 0700) == 0) {
            // The umask must not change what a private folder allows.
            ::chmod(prefix.constData(), 0700);
            continue;
        }
        if (errno == EEXIST) continue;
        const int error = errno;
        // A parent we may not create can still exist and be searchable.
        struct stat info {};
        if (::stat(prefix.constData(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
        return error;
    }
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

int AtomicFile::removeStaleTemporaries(const QString& path) {
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.fileName());
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    DIR* dir = ::opendir(folder.constData());
    if (dir == nullptr) return 0;
    // A save takes well under a second; a minute leaves room for a slow disk.
    constexpr time_t staleAfter = 60;
    const time_t now = ::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!isTemporaryOf(name, target)) continue;
        struct stat st {};
        // Only our own leftovers: regular files of this user, never what a link points to.
        if (::fstatat(::dirfd(dir), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || now - st.st_mtime < staleAfter)
            continue;
        if (::unlinkat(::dirfd(dir), name.constData(), 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

QString AtomicFile::messageFor(const QString& fileName, int error) {
    return QStringLiteral("Не удалось сохранить «%1»: %2.").arg(fileName, reasonFor(error));
}

QString AtomicFile::reasonFor(int error) {
    switch (error) {
    case ENOSPC:
        return QStringLiteral("на диске не хватает места");
    case EDQUOT:
        return QStringLiteral("исчерпана дисковая квота");
    case EFBIG:
        return QStringLiteral("файл превышает допустимый размер");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав на запись в эту папку");
    case EROFS:
        return QStringLiteral("диск доступен только для чтения");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода на диске");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("папка не найдена");
    case EEXIST:
        return QStringLiteral("файл с таким именем уже есть");
    default:
        return QStringLiteral("ошибка записи");
    }
}

} // namespace selvo
