#include "adaptation/CoverArtFolder.h"

#include "model/AtomicFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace selvo {

CoverArtFolder::CoverArtFolder(QString path) : path_(std::move(path)) {}

CoverArtFolder::~CoverArtFolder() = default;

QString CoverArtFolder::defaultPath() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QString() : runtime + QStringLiteral("/selvo-covers");
}

bool CoverArtFolder::ready() {
    if (checked_) return safe_;
    checked_ = true;
    if (path_.isEmpty()) return false;
    const QByteArray name = QFile::encodeName(path_);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return false;
    // Another user's folder, or a link planted in its place, would hand them what we write.
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if ((st.st_mode & 07777) != 0700 && ::chmod(name.constData(), 0700) != 0) return false;
    safe_ = true;
    return true;
}

QString CoverArtFolder::publish(const CoverArtwork& artwork) {
    if (artwork.image.isNull() || !ready()) return {};
    const QString file = path_ + QStringLiteral("/cover-") + artwork.key + QStringLiteral(".png");
    // The same key always draws the same cover, so a file still on disk is current.
    if (!written_.contains(file) || !QFileInfo::exists(file)) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The cover is opaque; a light compression halves the time on the main thread for a
        // file a third larger, in a folder that lives in memory.
        if (!artwork.image.convertToFormat(QImage::Format_RGB32).save(&buffer, "PNG", 80))
            return {};
        if (!AtomicFile::write(file, png, FileAccess::privateToUser).ok()) return {};
        written_.insert(file);
    }
    return QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
}

void CoverArtFolder::clear() {
    for (const QString& file : std::as_const(written_))
        QFile::remove(file);
    written_.clear();
}

} // namespace selvo
