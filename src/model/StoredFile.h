#pragma once
// Reads a file that the application keeps for itself (the settings, the sleep log) without ever
// blocking or reading without end: only a regular file is opened, or a symbolic link to one, as
// dotfile managers make them; a named pipe, a device, a socket or a folder at that place is
// refused before it is opened, and again should it be swapped in between. At most `maxBytes`
// are read, whatever the file claims its size to be.
#include <QByteArray>
#include <QString>

namespace selvo {

struct StoredFile {
    enum class Status {
        absent,     // nothing at the path
        read,       // `bytes` hold the whole file
        notRegular, // a pipe, device, socket or folder, directly or behind a link: not opened
        tooLarge,   // more than the limit: not read
        unreadable, // no access, a link to nothing, a failed read: `error` says which
    };

    Status status = Status::absent;
    QByteArray bytes;
    int error = 0; // the errno of an unreadable file
    // Where saves should go so that what the user set up stays as it is: the target of a
    // symbolic link to a regular file, otherwise the path itself.
    QString writePath;

    static StoredFile read(const QString& path, qint64 maxBytes);
};

} // namespace selvo
