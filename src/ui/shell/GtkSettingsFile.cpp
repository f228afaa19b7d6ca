/*
 * Reads one yes-or-no key out of an INI-style text, and offers the same for a file that is checked
 * before it is read. Both answer with an empty optional when there is nothing usable, so a caller
 * can try another source.
 */
#include "ui/shell/GtkSettingsFile.h"

#include <QFile>
#include <QList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace selvo {

namespace {

constexpr qint64 maxSettingsBytes = 64 * 1024;

} // namespace

std::optional<bool> gtkEnableAnimations(const QByteArray& settingsText) {
    std::optional<bool> found;
    bool inSettings = false;
    for (const QByteArray& raw : settingsText.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line.startsWith('[')) {
            inSettings = line == "[Settings]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // The group test comes with the key test, so the same key ahead of any group, or under
        // another one, is ignored.
        if (!inSettings || equals < 0 || line.left(equals).trimmed() != "gtk-enable-animations")
            continue;
        const QByteArray value = line.mid(equals + 1).trimmed().toLower();
        // An unknown value also erases an earlier good one: "true" followed by "maybe" ends as
        // none.
        if (value == "true" || value == "1")
            found = true;
        else if (value == "false" || value == "0")
            found = false;
        else
            found.reset();
    }
    return found;
}

std::optional<bool> readGtkEnableAnimations(const QString& path) {
    // O_NONBLOCK keeps the open itself from waiting for a writer when the path is a pipe.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    // The check asks the open descriptor, not the path, so what is checked is what is read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxSettingsBytes) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    // Once this succeeds the QFile closes the descriptor; until then each early return has to.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    return gtkEnableAnimations(file.read(maxSettingsBytes));
}

} // namespace selvo
