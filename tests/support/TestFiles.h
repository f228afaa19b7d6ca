#pragma once
// Whole files read and written by tests beside the code under test, never through it.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

namespace selvo::test {

// The bytes of the file at `path`, or `ifUnreadable` when it cannot be read (a marker tells a
// missing file from an empty one).
inline QByteArray readAll(const QString& path, const QByteArray& ifUnreadable = {}) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : ifUnreadable;
}

// `bytes` as the whole file at `path`, its folder made first; fails the test when the file
// cannot be opened.
inline void writeAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

} // namespace selvo::test
