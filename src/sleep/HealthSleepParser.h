#pragma once
// Reads the sleep-stage records of a health-data export (export.xml) as a stream: only element
// starts are looked at, only accepted sleep records are held, at most 250000 of them. External
// entities are never fetched, entity expansion is bounded and the XML reader's own memory is
// capped, so a hostile file ends in an error rather than in exhaustion.
//
// A parser serves one document and one thread. `parse` is the whole reader on bytes in memory;
// `importFile` streams a file through the same reader in fixed chunks.
#include "sleep/HealthImportError.h"
#include "sleep/SleepSegment.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

struct XML_ParserStruct;

namespace selvo {

struct HealthImportResult {
    // Without duplicates, sorted by start; empty on failure.
    QList<SleepSegment> segments;
    std::optional<HealthImportError> error;

    bool ok() const { return !error.has_value(); }
};

class HealthSleepParser {
  public:
    static constexpr qsizetype recordCap = 250000;
    static constexpr double longestRecord = 172800.0; // seconds, inclusive
    // The XML reader's own allocations, whatever the document holds.
    static constexpr qsizetype readerMemoryCap = qsizetype(32) << 20;
    static constexpr qsizetype defaultChunk = qsizetype(256) << 10;

    static QString defaultSource() { return QStringLiteral("Apple Health"); }

    // Bytes read so far and the file's size, after every chunk; on the reading thread.
    using Progress = std::function<void(qint64 read, qint64 total)>;

    // The whole reader on a document in memory.
    static HealthImportResult parse(QByteArrayView document);
    // The file at `path`, read in chunks of `chunk` bytes. A set `cancel` stops the read early;
    // the result then does not matter to anyone and says invalidXML.
    static HealthImportResult importFile(const QString& path, const Progress& progress = {},
                                         const std::atomic<bool>* cancel = nullptr,
                                         qsizetype chunk = defaultChunk);

    // "2024-03-15 01:23:45 +0300" and nothing else: a four-digit year, month, day, 24-hour
    // time and the UTC offset as a sign and four digits. The offset fixes the moment.
    static std::optional<SleepTime> parseDate(const char* text);

    HealthSleepParser();
    ~HealthSleepParser();
    HealthSleepParser(const HealthSleepParser&) = delete;
    HealthSleepParser& operator=(const HealthSleepParser&) = delete;

    // The next piece of the document; `last` for the final one (which may be empty). False once
    // the document has failed or the parse stopped: later pieces are not read.
    bool feed(const char* data, qsizetype size, bool last);
    // The verdict of the whole run; the parser is done afterwards.
    HealthImportResult finish();

    // Highest amount of memory the XML reader held at once during this parse, in bytes.
    qsizetype readerMemoryPeak() const;

  private:
    static void onStart(void* self, const char* name, const char** attributes);
    void record(const char** attributes);
    QString sourceText(const char* bytes);

    XML_ParserStruct* xml_ = nullptr;
    struct Budget;
    Budget* budget_ = nullptr;
    std::vector<SleepSegment> segments_;
    bool limitExceeded_ = false;
    bool failed_ = false;
    bool finished_ = false;
    // The few distinct device names of an export, each made into a text once.
    std::vector<std::pair<QByteArray, QString>> sources_;
};

} // namespace selvo
