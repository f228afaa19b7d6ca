#include "model/StoredFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace selvo {

namespace {

StoredFile withStatus(StoredFile::Status status, const QString& writePath, int error = 0) {
    StoredFile out;
    out.status = status;
    out.error = error;
    out.writePath = writePath;
    return out;
}

// The absolute target of the link at `path`, all links resolved; empty when it has none.
QString linkTarget(const QByteArray& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.constData(), resolved) ? QFile::decodeName(resolved) : QString();
}

} // namespace

StoredFile StoredFile::read(const QString& path, qint64 maxBytes) {
    const QByteArray name = QFile::encodeName(path);
    struct stat entry {};
    if (::lstat(name.constData(), &entry) != 0)
        // ENOTDIR: a file where a folder of the path should be, so nothing is at the path.
        return errno == ENOENT || errno == ENOTDIR ? withStatus(Status::absent, path)
                                                   : withStatus(Status::unreadable, path, errno);

    QString writePath = path;
    if (S_ISLNK(entry.st_mode)) {
        // A link that leads nowhere is the user's setup all the same: not read, not replaced.
        if (::stat(name.constData(), &entry) != 0)
            return withStatus(Status::unreadable, path, errno);
        if (S_ISREG(entry.st_mode)) writePath = linkTarget(name);
        if (writePath.isEmpty()) return withStatus(Status::unreadable, path, errno);
    }
    if (!S_ISREG(entry.st_mode)) return withStatus(Status::notRegular, path);

    // O_NONBLOCK: a pipe put in place since the look above must not hold the open.
    int fd = -1;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return withStatus(Status::unreadable, path, errno);
    StoredFile out = withStatus(Status::read, writePath);
    // What was opened is what counts.
    if (::fstat(fd, &entry) != 0 || !S_ISREG(entry.st_mode)) {
        out.status = Status::notRegular;
    } else if (entry.st_size > maxBytes) {
        out.status = Status::tooLarge;
    } else {
        // One byte past the limit tells a file that grew since, or one that reports no size.
        out.bytes.resize(qsizetype(entry.st_size) + 1);
        qsizetype filled = 0;
        for (;;) {
            if (filled == out.bytes.size()) {
                if (filled > maxBytes) break;
                out.bytes.resize(std::min<qsizetype>(filled * 2 + 4096, maxBytes + 1));
            }
            const ssize_t n =
                ::read(fd, out.bytes.data() + filled, size_t(out.bytes.size() - filled));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                out.status = Status::unreadable;
                out.error = errno;
                break;
            }
            if (n == 0) break;
            filled += n;
        }
        out.bytes.truncate(filled);
        if (out.status == Status::read && filled > maxBytes) out.status = Status::tooLarge;
    }
    ::close(fd);
    if (out.status != Status::read) out.bytes.clear();
    return out;
}

} // namespace selvo
