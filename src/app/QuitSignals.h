#pragma once
// SIGTERM, SIGINT and SIGHUP end the application the ordinary way, so that the session's
// termination work runs: the handler only writes a byte into a pipe, and the event loop reads
// it.
#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace selvo {

class QuitSignals : public QObject {
    Q_OBJECT

  public:
    // Installs the handlers for SIGTERM, SIGINT and SIGHUP; one object per process.
    explicit QuitSignals(QObject* parent = nullptr);
    // Puts the default handlers back.
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    bool isInstalled() const { return notifier_ != nullptr; }

  signals:
    void quitRequested(int signal);

  private:
    static void handle(int signal);
    void readSignal();

    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace selvo
