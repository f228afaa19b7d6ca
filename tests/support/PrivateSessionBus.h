#pragma once
// A session bus of the test's own: a dbus-daemon started for the test and stopped with it, so
// a test never meets the desktop's players, a running Selvo or another test's services.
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
            missing_ = true;
            error_ = QStringLiteral("dbus-daemon is not installed (scripts/setup.sh)");
            return;
        }
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
        if (!daemon_.waitForStarted(30000)) {
            error_ = QStringLiteral("dbus-daemon did not start: ") + daemon_.errorString();
            return;
        }
        // The address line is the daemon's sign that it listens.
        while (!daemon_.canReadLine()) {
            if (!daemon_.waitForReadyRead(30000)) {
                error_ = QStringLiteral("dbus-daemon printed no address: ") +
                         QString::fromLocal8Bit(daemon_.readAllStandardError());
                return;
            }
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
    // dbus-daemon is not on this machine at all (error() says so too).
    bool missing() const { return missing_; }
    const QString& address() const { return address_; }

    // A connection of this process for `role` ("client", "service"), closed with the bus. The
    // name Qt keeps it under carries the bus's address, so no two buses share one.
    QDBusConnection connect(const QString& role) {
        const QString name = role + QLatin1Char('@') + address_;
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
    bool missing_ = false;
    QStringList connections_;
};

} // namespace selvo::test
