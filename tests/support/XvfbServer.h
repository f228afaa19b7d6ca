#pragma once
// An X server of the test's own: Xvfb picks a free display and reports it (-displayfd), so tests
// and developers side by side never share one. It keeps running when its last client leaves
// (-noreset): a server that resets refuses the next client for a moment.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>

namespace selvo::test {

class XvfbServer {
  public:
    // `screen` as Xvfb takes it: width x height x depth.
    explicit XvfbServer(const QString& screen = QStringLiteral("640x480x24")) {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
            error_ = QStringLiteral("Xvfb is not installed (scripts/setup.sh)");
            return;
        }
        server_.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"),
                       QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                       QStringLiteral("-noreset"), QStringLiteral("-screen"), QStringLiteral("0"),
                       screen});
        // The display number is written once the server accepts clients.
        if (!server_.waitForStarted(30000)) {
            error_ = QStringLiteral("Xvfb did not start: ") + server_.errorString();
            return;
        }
        while (!server_.canReadLine()) {
            if (!server_.waitForReadyRead(30000)) {
                error_ = QStringLiteral("Xvfb reported no display: ") +
                         QString::fromLocal8Bit(server_.readAllStandardError());
                return;
            }
        }
        const QByteArray number = server_.readLine().trimmed();
        if (number.isEmpty()) error_ = QStringLiteral("Xvfb reported an empty display");
        display_ = ':' + number;
    }

    ~XvfbServer() {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            server_.waitForFinished(30000);
        }
    }

    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const QString& error() const { return error_; }
    // Ends the server at once (SIGKILL), as a crash or a dropped session would: its clients find
    // their connection broken.
    void kill() {
        server_.kill();
        server_.waitForFinished(30000);
    }
    // ":N"
    const QByteArray& display() const { return display_; }

    // Runs an X client program on this display to its end; false when it failed.
    bool run(const QString& program, const QStringList& arguments) const {
        QProcess client;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display_));
        client.setProcessEnvironment(env);
        client.start(program, arguments);
        return client.waitForFinished(30000) && client.exitStatus() == QProcess::NormalExit &&
               client.exitCode() == 0;
    }

  private:
    QProcess server_;
    QByteArray display_;
    QString error_;
};

} // namespace selvo::test
