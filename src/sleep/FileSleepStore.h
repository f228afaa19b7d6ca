#pragma once
// The sleep log kept in one JSON file, "local.selvo.mac/sleep-log.json" under the user's data
// folder. The whole archive lives in memory; every change writes all of it again, atomically,
// on the store's own background thread. A file that exists but cannot be read (a pipe, a device
// or a folder in its place among them) leaves the store read-only for the run, and the file
// untouched; a symbolic link to a regular file is read and written through. Leftover
// temporaries of writes cut short are removed at start. Imports parse on a thread of their own
// and only their result comes back to the main thread.
#include "sleep/HealthSleepParser.h"
#include "sleep/SleepStore.h"
#include "sleep/StorageQueue.h"

#include <atomic>
#include <limits>
#include <thread>

namespace selvo {

class FileSleepStore final : public SleepStore {
    Q_OBJECT

  public:
    // The log file under the XDG data home.
    static QString defaultPath();

    explicit FileSleepStore(const QString& path = defaultPath(), QObject* parent = nullptr);
    // Stops a running import and waits for the pending writes.
    ~FileSleepStore() override;

    const QString& path() const { return path_; }
    // False for the rest of the run when the file existed but could not be read.
    bool writable() const { return canSave_; }
    QString loadProblem() const override;

    void beginListening(const QDateTime& at) override;
    void checkpoint(const QDateTime& at, bool finish) override;
    void flush() override;

    const SleepArchive& archive() const override { return archive_; }
    std::optional<QUuid> activeListening() const override { return activeListening_; }
    bool importing() const override { return importing_; }
    double importProgress() const override { return importProgress_; }
    std::optional<QString> message() const override { return message_; }
    void setMessage(const std::optional<QString>& text) override;

    void addDiary(SleepTime start, SleepTime end, const QString& note) override;
    void importHealth(const QUrl& file) override;

  private:
    // Adds the segments that are not stored yet and sorts the list by start; returns how many
    // were new.
    qsizetype mergeSegments(const QList<SleepSegment>& imported);
    void load();
    void persist();
    void setImporting(bool on);
    void setImportProgress(double progress);
    void finishImport(const HealthImportResult& result);

    QString path_;
    // `path_`, or the target of the link found there.
    QString writePath_;
    SleepArchive archive_;
    std::optional<QUuid> activeListening_;
    std::optional<QString> message_;
    bool importing_ = false;
    double importProgress_ = 0.0;
    SleepTime lastCheckpoint_ = -std::numeric_limits<double>::infinity();
    bool canSave_ = true;

    StorageQueue storage_;
    std::thread import_;
    std::atomic<bool> cancelImport_{false};
};

} // namespace selvo
