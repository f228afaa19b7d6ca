#pragma once
// The real selvo program, started as a desktop would start it but on the test's own X server
// and session bus, with a home of its own and ALSA's null output. Every wait ends at an event
// (an answer on the bus, the process ending); the limits only keep a hang from holding the suite.
#include "app/SingleInstance.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitUntil.h"
#include "support/XvfbServer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <csignal>

namespace selvo::test {

class SelvoChild {
  public:
    // Only a hang reaches these, never a slow machine.
    static constexpr int hangSeconds = 240;

    // `home`: the folder that stands for the user's home. `wrapper`: a program and its
    // arguments that run selvo (prlimit, say); empty to run it directly.
    SelvoChild(const QString& home, const XvfbServer& x, const PrivateSessionBus& bus,
               const QStringList& wrapper = {}) {
        QDir(home).mkpath(QStringLiteral("run"));
        QFile::setPermissions(home + QStringLiteral("/run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = bus.environment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(x.display()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("ALSA_CONFIG_PATH"), QStringLiteral(SELVO_ALSA_NULL_CONF));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        const QString program = QStringLiteral(SELVO_APP_BINARY);
        if (wrapper.isEmpty()) {
            process_.setProgram(program);
        } else {
            process_.setProgram(wrapper.first());
            process_.setArguments(wrapper.mid(1) << program);
        }
        process_.start();
    }

    ~SelvoChild() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished(hangSeconds * 1000);
    }

    SelvoChild(const SelvoChild&) = delete;
    SelvoChild& operator=(const SelvoChild&) = delete;

    // Hands `files` to the running program as a later launch does, once its start-up is over
    // (the bus call is answered only from its event loop). False when it ended first.
    bool open(QDBusConnection bus, const QList<QUrl>& files = {}) {
        QStringList urls;
        for (const QUrl& url : files)
            urls << url.toString(QUrl::FullyEncoded);
        QDBusMessage call = QDBusMessage::createMethodCall(
            SingleInstance::serviceName(), SingleInstance::objectPath(),
            QStringLiteral("local.selvo.Selvo"), QStringLiteral("Open"));
        call << urls;
        const QDeadlineTimer deadline(hangSeconds * 1000);
        while (running() && !deadline.hasExpired()) {
            QDBusPendingCallWatcher reply(bus.asyncCall(call, hangSeconds * 1000));
            waitUntil([&] { return reply.isFinished() || !running(); }, hangSeconds);
            if (reply.isFinished() && !reply.isError()) return true;
            // Not on the bus yet: asked again a moment later.
            QTest::qWait(20);
        }
        return false;
    }

    bool running() const { return process_.state() != QProcess::NotRunning; }

    // Asks the program to quit as a desktop's logout does.
    void terminate() {
        if (running()) ::kill(pid_t(process_.processId()), SIGTERM);
    }

    // True once it has ended.
    bool waitForExit() { return process_.waitForFinished(hangSeconds * 1000); }

    bool exitedNormally() const { return process_.exitStatus() == QProcess::NormalExit; }
    int exitCode() const { return process_.exitCode(); }
    // Everything it printed; read once it has ended.
    QString output() { return QString::fromLocal8Bit(process_.readAll()); }

    // How it ended, for messages: "status 1", "ended by signal 11" and what it printed.
    QString howItEnded() {
        if (running()) return QStringLiteral("still running");
        // After a crash QProcess keeps the signal's number as the code.
        return exitedNormally()
                   ? QStringLiteral("status %1").arg(exitCode())
                   : QStringLiteral("ended by signal %1; output:\n").arg(exitCode()) + output();
    }

  private:
    QProcess process_;
};

} // namespace selvo::test
