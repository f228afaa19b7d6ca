#include "model/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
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

QByteArray temporaryName(const QByteArray& target) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    return target + ".tmp-" + QByteArray::number(static_cast<qulonglong>(random()), 36);
}

} // namespace

AtomicFileResult AtomicFile::write(const QString& path, const QByteArray& bytes,
                                   FileAccess access) {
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
        return {error, messageFor(fileName, error)};
    }

    int error = 0;
    // fchmod: the umask must not loosen or tighten a private file.
    if (access == FileAccess::privateToUser && ::fchmod(fd, 0600) != 0) error = errno;
    if (error == 0) writeAll(fd, bytes.constData(), bytes.size(), error);
    if (error == 0 && retrying([&] { return ::fsync(fd); }) != 0) error = errno;
    // close reports errors that a network file system delays until then.
    if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.constData());
        return {error, messageFor(fileName, error)};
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

QString AtomicFile::messageFor(const QString& fileName, int error) {
    QString reason;
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        reason = QStringLiteral("на диске не хватает места");
        break;
    case EACCES:
    case EPERM:
        reason = QStringLiteral("нет прав на запись в эту папку");
        break;
    case EROFS:
        reason = QStringLiteral("диск доступен только для чтения");
        break;
    case ENOENT:
    case ENOTDIR:
        reason = QStringLiteral("папка не найдена");
        break;
    default:
        reason = QStringLiteral("ошибка записи");
        break;
    }
    return QStringLiteral("Не удалось сохранить «%1»: %2.").arg(fileName, reason);
}

} // namespace selvo
