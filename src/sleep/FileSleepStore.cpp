#include "sleep/FileSleepStore.h"

#include "model/AtomicFile.h"
#include "model/StoredFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cmath>

namespace selvo {

namespace {

const QString openFailed = QStringLiteral("Не удалось открыть дневник сна. Файл сохранён; новые "
                                          "записи не будут записаны поверх него.");
const QString readOnly = QStringLiteral("Дневник недоступен для записи. Исходный файл сохранён.");

QString saveFailed(const QString& reason) {
    return QStringLiteral("Не удалось сохранить дневник: %1.").arg(reason);
}

QString imported(qsizetype added) {
    return QStringLiteral("Добавлено записей сна: %1. Повторные записи пропущены. Другие данные "
                          "из экспорта не сохраняются.")
        .arg(added);
}

// A checkpoint without finish moves the end at most this often.
constexpr double checkpointSpacing = 60.0;

// Decades of nightly records from a watch come to tens of megabytes; anything far beyond is not
// a log this program wrote, and reading it whole would only exhaust memory.
constexpr qint64 maxLogBytes = 128 * 1024 * 1024;

} // namespace

QString FileSleepStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/local.selvo.mac/sleep-log.json");
}

FileSleepStore::FileSleepStore(const QString& path, QObject* parent)
    : SleepStore(parent), path_(path), writePath_(path) {
    load();
}

FileSleepStore::~FileSleepStore() {
    cancelImport_ = true;
    if (import_.joinable()) import_.join();
    storage_.sync();
}

void FileSleepStore::load() {
    AtomicFile::removeStaleTemporaries(path_);
    // Only a regular file is read (a pipe or a device never is), within the limit.
    const StoredFile file = StoredFile::read(path_, maxLogBytes);
    writePath_ = file.writePath;
    if (writePath_ != path_) AtomicFile::removeStaleTemporaries(writePath_);
    if (file.status == StoredFile::Status::absent) return;
    std::optional<SleepArchive> read;
    if (file.status == StoredFile::Status::read) read = SleepArchive::fromJson(file.bytes);
    if (!read) {
        canSave_ = false;
        message_ = openFailed;
        return;
    }
    archive_ = std::move(*read);
}

QString FileSleepStore::loadProblem() const {
    return canSave_ ? QString() : openFailed;
}

void FileSleepStore::persist() {
    if (!canSave_) return;
    // A copy that shares the lists' storage: the background write sees this state only.
    const SleepArchive snapshot = archive_;
    const QString path = writePath_;
    storage_.post([this, snapshot, path] {
        QString failure;
        if (const int error = AtomicFile::createPrivateFolders(QFileInfo(path).absolutePath())) {
            failure = AtomicFile::reasonFor(error);
        } else if (const auto bytes = snapshot.toJson(); !bytes) {
            failure = QStringLiteral("в записи есть время, которое нельзя сохранить");
        } else if (const AtomicFileResult r = AtomicFile::write(path, *bytes); !r.ok()) {
            failure = AtomicFile::reasonFor(r.error);
        }
        if (failure.isEmpty()) return;
        // Queued to the main thread; dropped should the store be gone by then.
        QMetaObject::invokeMethod(
            this, [this, failure] { setMessage(saveFailed(failure)); }, Qt::QueuedConnection);
    });
}

void FileSleepStore::flush() {
    storage_.sync();
}

void FileSleepStore::setMessage(const std::optional<QString>& text) {
    if (text == message_) return;
    message_ = text;
    emit messageChanged();
}

void FileSleepStore::setImporting(bool on) {
    if (on == importing_) return;
    importing_ = on;
    emit importingChanged();
}

void FileSleepStore::setImportProgress(double progress) {
    if (progress == importProgress_) return;
    importProgress_ = progress;
    emit importProgressChanged();
}

void FileSleepStore::beginListening(const QDateTime& at) {
    if (!canSave_ || activeListening_) return;
    const SleepTime t = sleepTime(at);
    const ListeningRecord record{QUuid::createUuid(), t, t};
    archive_.listening.append(record);
    activeListening_ = record.id;
    lastCheckpoint_ = t;
    emit archiveChanged();
    emit activeListeningChanged();
    persist();
}

void FileSleepStore::checkpoint(const QDateTime& at, bool finish) {
    if (!activeListening_) return;
    auto it = std::find_if(archive_.listening.begin(), archive_.listening.end(),
                           [&](const ListeningRecord& r) { return r.id == *activeListening_; });
    if (it == archive_.listening.end()) return;
    const SleepTime t = sleepTime(at);
    // A clock set back gives a negative difference, which waits as well.
    if (!finish && !(t - lastCheckpoint_ >= checkpointSpacing)) return;
    it->end = t < it->start ? it->start : t;
    lastCheckpoint_ = t;
    if (finish) activeListening_.reset();
    emit archiveChanged();
    if (finish) emit activeListeningChanged();
    persist();
}

void FileSleepStore::addDiary(SleepTime start, SleepTime end, const QString& note) {
    if (!canSave_ || !SleepDiaryEntry::validSpan(start, end)) return;
    archive_.diary.append({QUuid::createUuid(), start, end, note.trimmed()});
    emit archiveChanged();
    persist();
}

void FileSleepStore::importHealth(const QUrl& file) {
    if (!canSave_) {
        setMessage(readOnly);
        return;
    }
    if (importing_) return;
    setImportProgress(0.0);
    setImporting(true);
    setMessage(std::nullopt);

    // Only a local file can be read; anything else fails as unreadable XML, like a bad file.
    const QString path = file.isLocalFile() ? file.toLocalFile() : QString();
    import_ = std::thread([this, path] {
        int shown = 0; // permille last sent to the main thread
        const auto progress = [this, &shown](qint64 read, qint64 total) {
            const int now = total > 0 ? int(read * 1000 / total) : 0;
            if (now - shown < 10) return;
            shown = now;
            QMetaObject::invokeMethod(
                this, [this, now] { setImportProgress(now / 1000.0); }, Qt::QueuedConnection);
        };
        HealthImportResult result =
            path.isEmpty() ? HealthImportResult{{}, HealthImportError::invalidXML}
                           : HealthSleepParser::importFile(path, progress, &cancelImport_);
        QMetaObject::invokeMethod(
            this, [this, result = std::move(result)] { finishImport(result); },
            Qt::QueuedConnection);
    });
}

void FileSleepStore::finishImport(const HealthImportResult& result) {
    // The thread has handed over its result and is ending.
    if (import_.joinable()) import_.join();
    if (result.error) {
        setMessage(description(*result.error));
    } else {
        const qsizetype added = mergeSegments(result.segments);
        persist();
        if (!message_) setMessage(imported(added));
    }
    setImportProgress(1.0);
    setImporting(false);
}

qsizetype FileSleepStore::mergeSegments(const QList<SleepSegment>& imported) {
    QSet<SleepSegment> all(archive_.segments.begin(), archive_.segments.end());
    const qsizetype before = all.size();
    for (const SleepSegment& s : imported)
        all.insert(s);
    // Counted against the distinct stored segments, so duplicates the file held never make
    // the number negative.
    const qsizetype added = all.size() - before;
    QList<SleepSegment> merged(all.begin(), all.end());
    std::sort(merged.begin(), merged.end(), startsEarlier);
    archive_.segments = std::move(merged);
    emit archiveChanged();
    return added;
}

} // namespace selvo
