#include "session/TemporaryRenders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace selvo {

namespace {

// A folder of this user opened for its lock, never through a link; -1 for anything else.
int openOwnFolder(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool isOwnRegularFile(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_uid == ::geteuid();
}

// The name the export gives a render, as builds before the render folders left it loose in
// the temporary folder.
bool isLooseRender(const QString& name) {
    static const QRegularExpression pattern(
        QStringLiteral("^Selvo-композиция-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-"
                       "[0-9A-F]{12}\\.wav$"));
    return pattern.match(name).hasMatch();
}

} // namespace

TemporaryRenders::TemporaryRenders(QString parent) : parent_(std::move(parent)) {
    removeEnded(parent_);
}

TemporaryRenders::TemporaryRenders()
    : TemporaryRenders(QStandardPaths::writableLocation(QStandardPaths::TempLocation)) {}

TemporaryRenders::~TemporaryRenders() {
    clear();
}

QString TemporaryRenders::folder() {
    if (!folder_.isEmpty()) return folder_;
    // Made under a name that another run's start passes over, locked, and only then given the
    // name it looks for: no start ever meets this folder unlocked.
    const QString hidden = QStringLiteral(".") + folderPrefix() + QStringLiteral("XXXXXX");
    QByteArray made = QFile::encodeName(QDir(parent_).filePath(hidden));
    if (parent_.isEmpty() || ::mkdtemp(made.data()) == nullptr) return parent_;
    const QString madePath = QFile::decodeName(made);
    const int fd = openOwnFolder(madePath);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (fd >= 0) ::close(fd);
        ::rmdir(made.constData());
        return parent_;
    }
    lock_ = fd;
    const QFileInfo info(madePath);
    const QString named = info.dir().filePath(info.fileName().mid(1));
    const bool renamed = ::renameat2(AT_FDCWD, made.constData(), AT_FDCWD,
                                     QFile::encodeName(named).constData(), RENAME_NOREPLACE) == 0;
    // Unnamed, the folder still serves this run, which removes it as it ends.
    folder_ = renamed ? named : madePath;
    return folder_;
}

void TemporaryRenders::clear() {
    if (!folder_.isEmpty() && folder_ != parent_) QDir(folder_).removeRecursively();
    folder_.clear();
    if (lock_ >= 0) ::close(lock_);
    lock_ = -1;
}

int TemporaryRenders::removeEnded(const QString& parent) {
    if (parent.isEmpty()) return 0;
    int removed = 0;
    const QDir dir(parent);
    const auto folders = dir.entryInfoList({folderPrefix() + QStringLiteral("*")},
                                           QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& entry : folders) {
        const int fd = openOwnFolder(entry.absoluteFilePath());
        if (fd < 0) continue;
        // A live run holds its lock (this one too: a second open of the folder conflicts).
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            QDir(entry.absoluteFilePath()).removeRecursively())
            ++removed;
        ::close(fd);
    }
    const auto files = dir.entryInfoList({QStringLiteral("Selvo-композиция-*.wav")},
                                         QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo& entry : files)
        if (isLooseRender(entry.fileName()) && isOwnRegularFile(entry.absoluteFilePath()) &&
            QFile::remove(entry.absoluteFilePath()))
            ++removed;
    return removed;
}

} // namespace selvo
