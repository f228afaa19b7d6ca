/*
 * Asks the desktop's file manager over D-Bus to show a file, and falls back to opening its folder
 * when the bus is not connected or the call fails. The call is asynchronous, so show() returns
 * before its outcome is known; failed() is emitted only when the folder cannot be opened either.
 */
#include "ui/station/FileManagerReveal.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace selvo {

FileManagerReveal::FileManagerReveal(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {}

void FileManagerReveal::show(const QString& path) {
    if (!bus_.isConnected()) {
        openFolder(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes URIs and not paths, hence the encoded file URL.
    call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, path](QDBusPendingCallWatcher* done) {
                // Deferred, because the watcher is still emitting this signal.
                done->deleteLater();
                if (done->isError()) openFolder(path);
            });
}

void FileManagerReveal::openFolder(const QString& path) {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath())))
        emit failed(path);
}

} // namespace selvo
