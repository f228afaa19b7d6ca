#include "sleep/HealthSleepParser.h"

// The entity-expansion limits are declared only for a reader built with DTD support, which
// every Debian build of expat is; the check in the constructor makes sure at run time.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>

#include <QFile>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace selvo {

namespace {

constexpr std::string_view recordElement = "Record";
constexpr std::string_view sleepType = "HKCategoryTypeIdentifierSleepAnalysis";
// Past this much expanded text, entities may amplify the input at most this many times.
constexpr unsigned long long expansionThreshold = 1ull << 20;
constexpr float expansionAmplification = 50.0f;

// A prolog longer than this, or one that leaves the XML reader holding more than this, is left
// to the XML reader. Exports have a few kilobytes; the bound on memory keeps room below the
// reader's cap for everything a body the scanner reads could make it hold.
constexpr qint64 prologReadLimit = qint64(4) << 20;
constexpr qsizetype prologMemoryLimit = qsizetype(4) << 20;

} // namespace

// The reader's allocations, counted and capped. Each block carries its size and its budget, so
// it is released to the budget it came from.
struct HealthSleepParser::Budget {
    qsizetype live = 0;
    qsizetype peak = 0;

    struct alignas(std::max_align_t) Header {
        size_t size;
        Budget* budget;
    };

    static thread_local Budget* current;

    static void* allocate(size_t size) {
        Budget* b = current;
        if (b == nullptr || size > size_t(readerMemoryCap) ||
            b->live + qsizetype(size) > readerMemoryCap)
            return nullptr;
        auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + size));
        if (h == nullptr) return nullptr;
        *h = {size, b};
        b->grow(qsizetype(size));
        return h + 1;
    }

    static void* reallocate(void* block, size_t size) {
        if (block == nullptr) return allocate(size);
        Header* h = static_cast<Header*>(block) - 1;
        Budget* b = h->budget;
        const qsizetype old = qsizetype(h->size);
        if (size > size_t(readerMemoryCap) || b->live - old + qsizetype(size) > readerMemoryCap)
            return nullptr;
        auto* moved = static_cast<Header*>(std::realloc(h, sizeof(Header) + size));
        if (moved == nullptr) return nullptr;
        moved->size = size;
        b->live -= old;
        b->grow(qsizetype(size));
        return moved + 1;
    }

    static void release(void* block) {
        if (block == nullptr) return;
        Header* h = static_cast<Header*>(block) - 1;
        h->budget->live -= qsizetype(h->size);
        std::free(h);
    }

    void grow(qsizetype n) {
        live += n;
        peak = std::max(peak, live);
    }

    // The budget that new blocks are charged to while the scope lasts.
    struct Scope {
        Budget* previous;
        explicit Scope(Budget* b) : previous(current) { current = b; }
        ~Scope() { current = previous; }
    };
};

thread_local HealthSleepParser::Budget* HealthSleepParser::Budget::current = nullptr;

HealthSleepParser::HealthSleepParser() : HealthSleepParser(Role::whole) {}

HealthSleepParser::HealthSleepParser(Role role) : role_(role), budget_(new Budget) {
    static const XML_Memory_Handling_Suite memory{&Budget::allocate, &Budget::reallocate,
                                                  &Budget::release};
    Budget::Scope scope(budget_);
    // No namespace processing: element names stay as written.
    xml_ = XML_ParserCreate_MM(nullptr, &memory, nullptr);
    if (xml_ == nullptr) {
        failed_ = true;
        return;
    }
    XML_SetUserData(xml_, this);
    XML_SetStartElementHandler(xml_, &HealthSleepParser::onStart);
    // External entities and an external DTD are never read: without a handler for them the
    // reader skips every reference, and parameter entities stay off.
    XML_SetExternalEntityRefHandler(xml_, nullptr);
    XML_SetParamEntityParsing(xml_, XML_PARAM_ENTITY_PARSING_NEVER);
    // Exports carry an internal DTD, so internal entities are allowed, within these limits.
    if (!XML_SetBillionLaughsAttackProtectionMaximumAmplification(xml_, expansionAmplification) ||
        !XML_SetBillionLaughsAttackProtectionActivationThreshold(xml_, expansionThreshold))
        failed_ = true;
    if (role_ == Role::prolog) {
        XML_SetXmlDeclHandler(xml_, &HealthSleepParser::onXmlDeclaration);
        XML_SetEntityDeclHandler(xml_, &HealthSleepParser::onEntityDeclaration);
        XML_SetAttlistDeclHandler(xml_, &HealthSleepParser::onAttributeDeclaration);
    }
}

HealthSleepParser::~HealthSleepParser() {
    if (xml_ != nullptr) {
        Budget::Scope scope(budget_);
        XML_ParserFree(xml_);
    }
    delete budget_;
}

qsizetype HealthSleepParser::readerMemoryPeak() const {
    return budget_->peak;
}

bool HealthSleepParser::feed(const char* data, qsizetype size, bool last) {
    if (failed_ || limitExceeded_ || finished_) return false;
    Budget::Scope scope(budget_);
    // The reader copies what it is given into its own buffer, which counts against its cap:
    // a large document goes in as a stream of pieces.
    while (size > 0 || last) {
        const int piece = int(std::min<qsizetype>(size, defaultChunk));
        const bool final = last && piece == size;
        if (XML_Parse(xml_, data, piece, final ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
            failed_ = true;
            return false;
        }
        data += piece;
        size -= piece;
        if (final) {
            finished_ = true;
            break;
        }
    }
    return true;
}

HealthImportResult HealthSleepParser::finish() {
    if (limitExceeded_) return {{}, HealthImportError::tooManyRecords};
    if (failed_ || !finished_) return {{}, HealthImportError::invalidXML};
    if (segments_.empty()) return {{}, HealthImportError::noSleep};

    QSet<SleepSegment> distinct;
    distinct.reserve(qsizetype(segments_.size()));
    for (SleepSegment& s : segments_)
        distinct.insert(std::move(s));
    segments_ = {};
    QList<SleepSegment> out(distinct.begin(), distinct.end());
    distinct = {};
    std::sort(out.begin(), out.end(), startsEarlier);
    return {out, std::nullopt};
}

void HealthSleepParser::onStart(void* self, const char* name, const char** attributes) {
    auto* parser = static_cast<HealthSleepParser*>(self);
    if (name == recordElement) {
        parser->attributes_.clear();
        for (const char** a = attributes; a[0] != nullptr; a += 2)
            parser->attributes_.push_back({a[0], a[1]});
        if (!parser->element(recordElement, parser->attributes_.data(),
                             parser->attributes_.size())) {
            XML_StopParser(parser->xml_, XML_FALSE);
            return;
        }
    }
    if (parser->role_ == Role::prolog) parser->rootStarted(name);
}

bool HealthSleepParser::onScannedStart(void* self, std::string_view name,
                                       const Attribute* attributes, size_t count) {
    return static_cast<HealthSleepParser*>(self)->element(name, attributes, count);
}

void HealthSleepParser::onXmlDeclaration(void* self, const char*, const char* encoding, int) {
    if (encoding != nullptr && qstricmp(encoding, "UTF-8") != 0)
        static_cast<HealthSleepParser*>(self)->body_.scannable = false;
}

// An entity may stand for markup or for text that needs its own rules: its document is for the
// XML reader alone.
void HealthSleepParser::onEntityDeclaration(void* self, const char*, int, const char*, int,
                                            const char*, const char*, const char*, const char*) {
    static_cast<HealthSleepParser*>(self)->body_.scannable = false;
}

// A default value adds attributes the body does not show, and any type but CDATA changes how
// values are normalised. The reader calls this for exactly the declarations it applies.
void HealthSleepParser::onAttributeDeclaration(void* self, const char*, const char*,
                                               const char* type, const char* fallback, int) {
    if (fallback != nullptr || std::strcmp(type, "CDATA") != 0)
        static_cast<HealthSleepParser*>(self)->body_.scannable = false;
}

void HealthSleepParser::rootStarted(const char* name) {
    const XML_Index at = XML_GetCurrentByteIndex(xml_);
    const int length = XML_GetCurrentByteCount(xml_);
    int offset = 0, size = 0;
    const char* context = XML_GetInputContext(xml_, &offset, &size);
    XML_StopParser(xml_, XML_FALSE);
    body_.rootName = name;
    body_.offset = qint64(at) + length;
    if (at < 0 || length < 3 || context == nullptr || offset < 0 || offset + length > size) {
        body_.scannable = false;
        return;
    }
    // The tag as it stands in the input: its name in the very bytes the reader reports shows
    // that the document is read as UTF-8 (or ASCII) and not, say, as UTF-16.
    const std::string_view tag(context + offset, size_t(length));
    body_.rootOpen = tag[tag.size() - 2] != '/';
    if (tag.substr(1, body_.rootName.size()) != body_.rootName || budget_->live > prologMemoryLimit)
        body_.scannable = false;
}

bool HealthSleepParser::element(std::string_view name, const Attribute* attributes, size_t count) {
    if (name != recordElement) return true;
    bool sleep = false;
    const std::string_view* value = nullptr;
    const std::string_view* startDate = nullptr;
    const std::string_view* endDate = nullptr;
    const std::string_view* sourceName = nullptr;
    for (const Attribute* a = attributes; a != attributes + count; ++a) {
        const std::string_view key = a->name;
        if (key == "type") {
            // Most records of an export are of other kinds: leave them at their first word.
            if (a->value != sleepType) return true;
            sleep = true;
        } else if (key == "value") {
            value = &a->value;
        } else if (key == "startDate") {
            startDate = &a->value;
        } else if (key == "endDate") {
            endDate = &a->value;
        } else if (key == "sourceName") {
            sourceName = &a->value;
        }
    }
    if (!sleep) return true;

    // Skipped without a word, tested in this order.
    const auto stage = value != nullptr ? sleepStageFromHealthValue(*value) : std::nullopt;
    if (!stage || startDate == nullptr || endDate == nullptr) return true;
    const auto start = parseDate(*startDate);
    if (!start) return true;
    const auto end = parseDate(*endDate);
    if (!end || !(*end > *start) || *end - *start > longestRecord) return true;

    if (qsizetype(segments_.size()) >= recordCap) {
        limitExceeded_ = true;
        return false;
    }
    segments_.push_back(
        {*start, *end, *stage, sourceName != nullptr ? sourceText(*sourceName) : defaultSource()});
    return true;
}

QString HealthSleepParser::sourceText(std::string_view bytes) {
    const QByteArrayView raw(bytes.data(), qsizetype(bytes.size()));
    for (const auto& [key, text] : sources_)
        if (key == raw) return text;
    QString text = QString::fromUtf8(raw);
    // An export names a handful of devices; a file that names thousands gets no cache.
    if (sources_.size() < 64) sources_.emplace_back(raw.toByteArray(), text);
    return text;
}

namespace {

// Days from 1970-01-01 to the given day of the proleptic Gregorian calendar.
constexpr long long daysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468;
}

constexpr unsigned daysInMonth(long long y, unsigned m) {
    constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// `n` decimal digits at `p`; -1 when any is not a digit.
int digits(const char* p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

} // namespace

std::optional<SleepTime> HealthSleepParser::parseDate(const char* text) {
    return text != nullptr ? parseDate(std::string_view(text)) : std::nullopt;
}

std::optional<SleepTime> HealthSleepParser::parseDate(std::string_view date) {
    // 0123456789012345678901234
    // 2024-03-15 01:23:45 +0300
    if (date.size() != 25) return std::nullopt;
    const char* text = date.data();
    if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':' ||
        text[19] != ' ' || (text[20] != '+' && text[20] != '-'))
        return std::nullopt;
    const int year = digits(text, 4);
    const int month = digits(text + 5, 2);
    const int day = digits(text + 8, 2);
    const int hour = digits(text + 11, 2);
    const int minute = digits(text + 14, 2);
    const int second = digits(text + 17, 2);
    const int offsetHours = digits(text + 21, 2);
    const int offsetMinutes = digits(text + 23, 2);
    if (year < 1 || month < 1 || month > 12 || day < 1 ||
        unsigned(day) > daysInMonth(year, unsigned(month)) || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59 || offsetHours < 0 || offsetHours > 23 ||
        offsetMinutes < 0 || offsetMinutes > 59)
        return std::nullopt;
    const long long offset =
        (text[20] == '-' ? -1 : 1) * (offsetHours * 3600LL + offsetMinutes * 60);
    const long long unix = daysFromCivil(year, unsigned(month), unsigned(day)) * 86400 +
                           hour * 3600LL + minute * 60LL + second - offset;
    return sleepTimeFromUnix(double(unix));
}

HealthImportResult HealthSleepParser::finishScan(SleepRecordScanner::Status status) {
    // The reader stopped at the root; the scanner read the rest to its end, or to the cap.
    if (status == SleepRecordScanner::Status::done) {
        failed_ = false;
        finished_ = true;
    }
    return finish();
}

std::optional<HealthImportResult> HealthSleepParser::scanBody(QByteArrayView document) {
    if (!body_.scannable || body_.offset < 0 || body_.offset > document.size()) return {};
    SleepRecordScanner scanner(body_.rootName, body_.rootOpen, &onScannedStart, this);
    size_t consumed = 0;
    const auto status = scanner.scan(document.data() + body_.offset,
                                     size_t(document.size() - body_.offset), true, consumed);
    if (status == SleepRecordScanner::Status::handOver) return {};
    return finishScan(status);
}

HealthImportResult HealthSleepParser::parse(QByteArrayView document, Reading reading,
                                            ReadPath* path) {
    ReadPath how = ReadPath::reader;
    if (reading == Reading::scannerFirst) {
        HealthSleepParser prolog(Role::prolog);
        const qsizetype head = std::min<qsizetype>(document.size(), prologReadLimit);
        prolog.feed(document.data(), head, head == document.size());
        if (prolog.body_.offset >= 0 && prolog.body_.scannable) {
            how = ReadPath::handedOver;
            if (auto result = prolog.scanBody(document)) {
                if (path != nullptr) *path = ReadPath::scanner;
                return std::move(*result);
            }
        }
    }
    if (path != nullptr) *path = how;
    HealthSleepParser parser;
    parser.feed(document.data(), document.size(), true);
    return parser.finish();
}

// An export file read from its start in chunks, reporting how far it has come, never less than
// it reported before.
class HealthSleepParser::ExportFile {
  public:
    ExportFile(int fd, qint64 size, const Progress& progress, const std::atomic<bool>* cancel)
        : fd_(fd), size_(size), progress_(progress), cancel_(cancel) {}
    ~ExportFile() { ::close(fd_); }
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    // Up to `size` bytes into `into`; 0 at the end of the file; -1 when reading failed or was
    // cancelled, after which the import has failed.
    qsizetype read(char* into, qsizetype size) {
        if (failed_ || (cancel_ != nullptr && cancel_->load(std::memory_order_relaxed))) {
            failed_ = true;
            return -1;
        }
        ssize_t n;
        do {
            n = ::read(fd_, into, size_t(size));
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            failed_ = true;
            return -1;
        }
        position_ += n;
        return qsizetype(n);
    }

    bool seek(qint64 offset) {
        if (::lseek(fd_, off_t(offset), SEEK_SET) != off_t(offset)) failed_ = true;
        if (!failed_) position_ = offset;
        return !failed_;
    }

    // The bytes read so far, unless an earlier reading had come further.
    void report() {
        if (position_ <= reported_) return;
        reported_ = position_;
        if (progress_) progress_(position_, std::max(size_, position_));
    }

    qint64 position() const { return position_; }
    bool failed() const { return failed_; }

  private:
    int fd_;
    qint64 size_;
    const Progress& progress_;
    const std::atomic<bool>* cancel_;
    qint64 position_ = 0;
    qint64 reported_ = -1;
    bool failed_ = false;
};

std::optional<HealthImportResult> HealthSleepParser::scanFile(ExportFile& file, qsizetype chunk,
                                                              ReadPath& path) {
    HealthSleepParser prolog(Role::prolog);
    std::vector<char> buffer(static_cast<size_t>(chunk));
    for (;;) {
        const qsizetype n = file.read(buffer.data(), chunk);
        if (n < 0) return {};
        const bool fed = prolog.feed(buffer.data(), n, n == 0);
        file.report();
        if (prolog.body_.offset >= 0) break;
        if (!fed || n == 0 || file.position() > prologReadLimit) return {};
    }
    if (!prolog.body_.scannable) return {};

    // The body from its first byte: the reader may have reported the root's start tag only
    // after reading on past the chunk that ended it.
    path = ReadPath::scanner;
    if (!file.seek(prolog.body_.offset)) return {};
    SleepRecordScanner scanner(prolog.body_.rootName, prolog.body_.rootOpen, &onScannedStart,
                               &prolog);
    size_t kept = 0; // the start of a token the last chunk ended in
    for (;;) {
        if (buffer.size() < kept + size_t(chunk)) buffer.resize(kept + size_t(chunk));
        const qsizetype n = file.read(buffer.data() + kept, chunk);
        if (n < 0) return {};
        size_t consumed = 0;
        const auto status = scanner.scan(buffer.data(), kept + size_t(n), n == 0, consumed);
        if (status == SleepRecordScanner::Status::handOver) {
            path = ReadPath::handedOver;
            return {};
        }
        file.report();
        if (status != SleepRecordScanner::Status::more) return prolog.finishScan(status);
        kept += size_t(n) - consumed;
        std::memmove(buffer.data(), buffer.data() + consumed, kept);
    }
}

HealthImportResult HealthSleepParser::importFile(const QString& path, const Progress& progress,
                                                 const std::atomic<bool>* cancel, qsizetype chunk,
                                                 Reading reading, ReadPath* readPath) {
    if (readPath != nullptr) *readPath = ReadPath::reader;
    // Opened without blocking and kept only when it is a regular file: a named pipe or a device
    // picked in the dialog would otherwise hold the import, and the quit behind it, for good.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return {{}, HealthImportError::invalidXML};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return {{}, HealthImportError::invalidXML};
    }
    ExportFile file(fd, qint64(info.st_size), progress, cancel);
    chunk = std::clamp<qsizetype>(chunk, 1, qsizetype(1) << 30);

    ReadPath how = ReadPath::reader;
    if (reading == Reading::scannerFirst) {
        std::optional<HealthImportResult> result = scanFile(file, chunk, how);
        if (readPath != nullptr) *readPath = how;
        if (result) return std::move(*result);
        if (file.failed() || !file.seek(0)) return {{}, HealthImportError::invalidXML};
    }

    HealthSleepParser parser;
    std::vector<char> buffer(static_cast<size_t>(chunk));
    for (;;) {
        const qsizetype n = file.read(buffer.data(), chunk);
        if (n < 0) return {{}, HealthImportError::invalidXML};
        if (!parser.feed(buffer.data(), n, n == 0)) break;
        file.report();
        if (n == 0) break;
    }
    return parser.finish();
}

} // namespace selvo
