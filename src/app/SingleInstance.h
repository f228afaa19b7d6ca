#pragma once
// One Selvo per user session: the first one takes a name on the D-Bus session bus; a later
// launch hands its files to it and ends.
#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace selvo {

class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "local.selvo.Selvo")

  public:
    static QString serviceName() { return QStringLiteral("local.selvo.Selvo"); }
    static QString objectPath() { return QStringLiteral("/local/selvo/Selvo"); }

    enum class Role {
        primary,   // this process holds the name and receives the files of later launches
        forwarded, // another instance runs and has received this launch's files
        alone,     // no bus: this process runs on its own
    };

    // Takes the name on `bus`, or hands `files` to the instance that holds it.
    static Role claim(SingleInstance& self, QDBusConnection bus, const QList<QUrl>& files);

    explicit SingleInstance(QObject* parent = nullptr) : QObject(parent) {}

  public slots:
    // Called over the bus by a later launch: its files (as URLs) and a wish to be shown.
    Q_SCRIPTABLE void Open(const QStringList& urls);

  signals:
    void filesOpened(const QList<QUrl>& files);
    void activationRequested();
};

} // namespace selvo
