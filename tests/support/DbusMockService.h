#pragma once
// A python-dbusmock template running as a service on a test's private session bus: started
// when asked, stopped with the test (or earlier, as a service that goes away).
#include "support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QString>
#include <QTest>

namespace selvo::test {

class DbusMockService {
  public:
    // `templatePath` registers `busName` on `bus` once it runs.
    DbusMockService(PrivateSessionBus& bus, QString templatePath, QString busName)
        : bus_(bus), template_(std::move(templatePath)), name_(std::move(busName)),
          watcher_(bus.connect(QStringLiteral("watcher"))) {}
    ~DbusMockService() { stop(); }

    DbusMockService(const DbusMockService&) = delete;
    DbusMockService& operator=(const DbusMockService&) = delete;

    // Starts it with the template's `parameters` (JSON); true once its name is on the bus.
    bool start(const QString& parameters = QStringLiteral("{}")) {
        process_.setProcessEnvironment(bus_.environment());
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                        QStringLiteral("--session"), QStringLiteral("-t"), template_,
                        QStringLiteral("-p"), parameters});
        return QTest::qWaitFor([this] { return registered(); }, capMs);
    }

    // Ends it; true once its name has left the bus.
    bool stop() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(capMs);
        }
        return QTest::qWaitFor([this] { return !registered(); }, capMs);
    }

    // Whether the test's own connection to the bus holds.
    bool connected() const { return watcher_.isConnected(); }
    bool registered() const {
        return watcher_.isConnected() && watcher_.interface()->isServiceRegistered(name_);
    }

    // A call of one of its methods (on the mock interface unless told); empty on an error.
    QDBusMessage call(const QString& path, const QString& method, const QVariantList& args,
                      const QString& interface = QStringLiteral("org.freedesktop.DBus.Mock")) {
        QDBusMessage m = QDBusMessage::createMethodCall(name_, path, interface, method);
        m.setArguments(args);
        return watcher_.call(m, QDBus::Block, capMs);
    }

  private:
    static constexpr int capMs = 30000; // a bound on a broken test, never the expected wait

    PrivateSessionBus& bus_;
    QString template_;
    QString name_;
    QDBusConnection watcher_;
    QProcess process_;
};

} // namespace selvo::test
