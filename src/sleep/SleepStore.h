#pragma once
// The sleep log as the session and the sleep window use it. The session keeps one listening
// record open exactly while the sleep scene plays; the window reads the archive, adds nights by
// hand and imports health exports. Every member is called on the main thread, and the change
// signals come there. Writes happen in the background; `flush` waits for the pending ones.
#include "sleep/SleepArchive.h"
#include "sleep/SleepTime.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>

namespace selvo {

class SleepStore : public QObject {
    Q_OBJECT

  public:
    explicit SleepStore(QObject* parent = nullptr);
    ~SleepStore() override;

    // Opens a listening record starting at `at`, unless one is open or the log is read-only.
    virtual void beginListening(const QDateTime& at) = 0;
    // Moves the open record's end to `at` (at most once a minute unless `finish`); `finish`
    // closes it. Without an open record nothing happens.
    virtual void checkpoint(const QDateTime& at, bool finish) = 0;
    // Blocks until every pending write of the log file has finished.
    virtual void flush() = 0;
    // What the start found wrong with the log (it could not be read, so nothing of this run is
    // kept), as a Russian sentence; empty when all was well.
    virtual QString loadProblem() const { return {}; }

    virtual const SleepArchive& archive() const = 0;
    // The record that checkpoints extend, if one is open.
    virtual std::optional<QUuid> activeListening() const = 0;
    virtual bool importing() const = 0;
    // How much of the export the running import has read, 0 to 1.
    virtual double importProgress() const = 0;
    // The last status or error text for the sleep window.
    virtual std::optional<QString> message() const = 0;
    // The window clears the message and shows the file chooser's failures through it.
    virtual void setMessage(const std::optional<QString>& text) = 0;

    // A night entered by hand; ignored unless end is after start by at most 48 hours and the
    // log is writable. The note is stored trimmed.
    virtual void addDiary(SleepTime start, SleepTime end, const QString& note) = 0;
    // Merges the sleep records of a health export in the background and reports through
    // `message`; ignored while an import runs.
    virtual void importHealth(const QUrl& file) = 0;

  signals:
    void archiveChanged();
    void activeListeningChanged();
    void importingChanged();
    void importProgressChanged();
    void messageChanged();
};

} // namespace selvo
