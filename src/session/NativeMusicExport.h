#pragma once
// The export as the station studio drives it: one render at a time on a low-priority worker
// thread, progress and outcome published as properties on the main thread.
#include "session/MusicExportCancellation.h"
#include "session/MusicExportSnapshot.h"
#include "session/NativeMusicExportWriter.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace selvo {

class NativeMusicExport : public QObject {
    Q_OBJECT
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QUrl url READ url NOTIFY urlChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)

  public:
    // Where each render goes, asked as it starts (the folder may be made then).
    using Folder = std::function<QString()>;

    // Files go to the user's temporary folder.
    explicit NativeMusicExport(QObject* parent = nullptr);
    NativeMusicExport(QString directory, NativeMusicExportWriter::Core core,
                      QObject* parent = nullptr);
    NativeMusicExport(Folder folder, NativeMusicExportWriter::Core core, QObject* parent = nullptr);
    // Stops a running render and waits for its thread (one block at most), so that no render
    // outlives the driver; the unfinished file is removed. A finished file stays.
    ~NativeMusicExport() override;

    double progress() const { return progress_; }
    bool busy() const { return busy_; }
    // The finished WAV of the last successful export; empty otherwise.
    QUrl url() const { return url_; }
    QString message() const { return message_; }

    // Starts rendering `seconds` of `snapshot` unless an export is running; removes the
    // previous finished file first.
    void start(const MusicExportSnapshot& snapshot, int seconds);
    Q_INVOKABLE void cancel();

  signals:
    void progressChanged();
    void busyChanged();
    void urlChanged();
    void messageChanged();

  protected:
    // Outcomes as the worker delivers them on this object's thread; those of a render that is
    // no longer the latest change nothing (a late finished file is removed).
    void acceptProgress(std::uint64_t generation, double value);
    void acceptSuccess(std::uint64_t generation, const QUrl& target);
    void acceptFailure(std::uint64_t generation, const QString& message);
    std::uint64_t generation() const { return generation_; }
    // The cancel flag of the running export; null when idle.
    std::shared_ptr<const MusicExportCancellation> cancellation() const { return cancellation_; }

  private:
    void setProgress(double value);
    void setBusy(bool value);
    void setUrl(const QUrl& value);
    void setMessage(const QString& value);

    Folder folder_;
    NativeMusicExportWriter::Core core_;
    double progress_ = 0.0;
    bool busy_ = false;
    QUrl url_;
    QString message_;
    std::shared_ptr<MusicExportCancellation> cancellation_;
    std::uint64_t generation_ = 0;
    // The thread of the latest render; joined before the next one starts and on destruction.
    std::thread worker_;
};

} // namespace selvo
