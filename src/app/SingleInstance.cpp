#include "app/SingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace selvo {

SingleInstance::Role SingleInstance::claim(SingleInstance& self, QDBusConnection bus,
                                           const QList<QUrl>& files) {
    if (!bus.isConnected()) return Role::alone;
    if (bus.registerService(serviceName())) {
        // Without the object the name is no use to later launches; run alone rather than fail.
        if (!bus.registerObject(objectPath(), &self, QDBusConnection::ExportScriptableSlots)) {
            bus.unregisterService(serviceName());
            return Role::alone;
        }
        return Role::primary;
    }
    QStringList urls;
    for (const QUrl& url : files)
        urls.append(url.toString(QUrl::FullyEncoded));
    QDBusMessage call = QDBusMessage::createMethodCall(
        serviceName(), objectPath(), QStringLiteral("local.selvo.Selvo"), QStringLiteral("Open"));
    call << urls;
    const QDBusMessage reply = bus.call(call, QDBus::BlockWithGui, 5000);
    // A holder that does not answer is stuck; this launch then runs on its own.
    return reply.type() == QDBusMessage::ReplyMessage ? Role::forwarded : Role::alone;
}

void SingleInstance::Open(const QStringList& urls) {
    QList<QUrl> files;
    for (const QString& text : urls) {
        const QUrl url(text, QUrl::StrictMode);
        if (url.isValid() && url.isLocalFile()) files.append(url);
    }
    emit activationRequested();
    if (!files.isEmpty()) emit filesOpened(files);
}

} // namespace selvo
