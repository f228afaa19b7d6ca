#pragma once
// A session bus of the test's own: a dbus-daemon started for the test and stopped with it, so
// a test never meets the desktop's players or another test's.
#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace selvo::test {

class PrivateSessionBus {
  public:
    PrivateSessionBus() {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
            error_ = QStringLiteral("dbus-daemon is not installed (scripts/setup.sh)");
            return;
        }
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
        // The address line is the daemon's sign that it listens.
        if (!daemon_.waitForStarted(30000) || !daemon_.waitForReadyRead(30000)) {
            error_ = QStringLiteral("dbus-daemon did not start: ") + daemon_.errorString();
            return;
        }
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        if (address_.isEmpty()) error_ = QStringLiteral("dbus-daemon printed no address");
    }

    ~PrivateSessionBus() {
        for (const QString& name : std::as_const(connections_))
            QDBusConnection::disconnectFromBus(name);
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.terminate();
            daemon_.waitForFinished(30000);
        }
    }

    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when the bus runs; else why not.
    const QString& error() const { return error_; }
    const QString& address() const { return address_; }

    // A connection of this process under `name`, closed with the bus.
    QDBusConnection connect(const QString& name) {
        connections_.append(name);
        return QDBusConnection::connectToBus(address_, name);
    }

    // For a client program: this process's environment with the bus as the session bus.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        return env;
    }

  private:
    QProcess daemon_;
    QString address_;
    QString error_;
    QStringList connections_;
};

} // namespace selvo::test
