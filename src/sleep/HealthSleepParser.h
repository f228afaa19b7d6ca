#pragma once
// Reads the sleep-stage records of a health-data export (export.xml) as a stream: only element
// starts are looked at, only accepted sleep records are held, at most 250000 of them. External
// entities are never fetched, entity expansion is bounded and the XML reader's own memory is
// capped, so a hostile file ends in an error rather than in exhaustion.
//
// A parser serves one document and one thread and reads it with the XML reader alone. `parse`
// and `importFile` first let the XML reader read the prolog up to the root element's start tag;
// when the prolog leaves the body's meaning to plain syntax (UTF-8, no entity declared, every
// declared attribute CDATA without a default), the much faster SleepRecordScanner reads the
// body, and whatever it hands over is read again from the start by the XML reader alone. Both
// ways give the same result for every document.
#include "sleep/HealthImportError.h"
#include "sleep/SleepRecordScanner.h"
#include "sleep/SleepSegment.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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

    // The XML reader alone, or the scanner for the body where the prolog allows it.
    enum class Reading { scannerFirst, readerOnly };
    // How a document was read in the end, for tests and the benchmark.
    enum class ReadPath {
        reader,     // by the XML reader alone: asked for, or the prolog did not allow the scanner
        scanner,    // the body by the scanner
        handedOver, // the scanner handed the document over, and the XML reader read it again
    };

    // The whole reader on a document in memory.
    static HealthImportResult parse(QByteArrayView document,
                                    Reading reading = Reading::scannerFirst,
                                    ReadPath* path = nullptr);
    // The file at `path`, read in chunks of `chunk` bytes. A set `cancel` stops the read early;
    // the result then does not matter to anyone and says invalidXML. Progress never goes back:
    // a document read again after a hand-over reports nothing until it passes where the first
    // reading had come.
    static HealthImportResult importFile(const QString& path, const Progress& progress = {},
                                         const std::atomic<bool>* cancel = nullptr,
                                         qsizetype chunk = defaultChunk,
                                         Reading reading = Reading::scannerFirst,
                                         ReadPath* readPath = nullptr);

    // "2024-03-15 01:23:45 +0300" and nothing else: a four-digit year, month, day, 24-hour
    // time and the UTC offset as a sign and four digits. The offset fixes the moment.
    static std::optional<SleepTime> parseDate(const char* text);
    static std::optional<SleepTime> parseDate(std::string_view text);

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
    using Attribute = SleepRecordScanner::Attribute;
    class ExportFile;

    // A parser for the prolog only: it stops at the root element's start tag and learns from
    // the declarations whether the scanner may read the body.
    enum class Role { whole, prolog };
    explicit HealthSleepParser(Role role);

    static void onStart(void* self, const char* name, const char** attributes);
    static void onXmlDeclaration(void* self, const char* version, const char* encoding,
                                 int standalone);
    static void onEntityDeclaration(void* self, const char* name, int parameter, const char* value,
                                    int length, const char* base, const char* systemId,
                                    const char* publicId, const char* notation);
    static void onAttributeDeclaration(void* self, const char* element, const char* name,
                                       const char* type, const char* fallback, int required);
    static bool onScannedStart(void* self, std::string_view name, const Attribute* attributes,
                               size_t count);
    void rootStarted(const char* name);
    // Every element start of either reading; false once the record cap is passed.
    bool element(std::string_view name, const Attribute* attributes, size_t count);
    QString sourceText(std::string_view bytes);

    // The body through the scanner after a prolog parser has stopped at the root; empty when
    // it hands over.
    std::optional<HealthImportResult> scanBody(QByteArrayView document);
    static std::optional<HealthImportResult> scanFile(ExportFile& file, qsizetype chunk,
                                                      ReadPath& path);
    HealthImportResult finishScan(SleepRecordScanner::Status status);

    Role role_ = Role::whole;
    // In the prolog role, once the root element has started.
    struct Body {
        qint64 offset = -1; // of the first byte after the root's start tag
        bool rootOpen = true;
        std::string rootName;
        bool scannable = true;
    };
    Body body_;
    std::vector<Attribute> attributes_;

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
