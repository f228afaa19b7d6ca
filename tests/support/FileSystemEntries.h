#pragma once
// What a user may leave where a program keeps a file, and a listing that shows whether anything
// in a folder was replaced, added or removed.
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <functional>
#include <sys/stat.h>

namespace selvo::test {

// Everything in `folder` as lstat sees it, so that a replaced entry shows even when its name
// stays: "name: pipe", "name -> target", "name/ inner names", "name: <bytes>".
inline QStringList entriesOf(const QString& folder) {
    QStringList out;
    for (const QFileInfo& info : QDir(folder).entryInfoList(
             QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        struct stat st {};
        ::lstat(QFile::encodeName(info.absoluteFilePath()).constData(), &st);
        QString line = info.fileName();
        if (S_ISFIFO(st.st_mode))
            line += QStringLiteral(": pipe");
        else if (S_ISLNK(st.st_mode))
            line += QStringLiteral(" -> ") + info.symLinkTarget();
        else if (S_ISDIR(st.st_mode))
            line += QStringLiteral("/ ") + QDir(info.absoluteFilePath())
                                               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                                               .join(QLatin1Char(' '));
        else
            line += QStringLiteral(": ") + QString::fromUtf8(readAll(info.absoluteFilePath()));
        out << line;
    }
    return out;
}

// Something that is not a regular file, made at `path` (its folder exists).
struct NotAFile {
    const char* name;
    std::function<bool(const QString& path)> make;
};

// A pipe would hold a reader that opens it; /dev/zero never ends; a folder cannot be read.
inline const NotAFile notFiles[] = {
    {"a named pipe",
     [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
    {"a link to /dev/zero",
     [](const QString& path) { return QFile::link(QStringLiteral("/dev/zero"), path); }},
    {"a folder",
     [](const QString& path) {
         return QDir().mkpath(path) &&
                QFile(path + QStringLiteral("/mine")).open(QIODevice::WriteOnly);
     }},
};

} // namespace selvo::test
