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

constexpr const char* sleepType = "HKCategoryTypeIdentifierSleepAnalysis";
// Past this much expanded text, entities may amplify the input at most this many times.
constexpr unsigned long long expansionThreshold = 1ull << 20;
constexpr float expansionAmplification = 50.0f;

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

HealthSleepParser::HealthSleepParser() : budget_(new Budget) {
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
    if (std::strcmp(name, "Record") == 0) static_cast<HealthSleepParser*>(self)->record(attributes);
}

void HealthSleepParser::record(const char** attributes) {
    const char* type = nullptr;
    const char* value = nullptr;
    const char* startDate = nullptr;
    const char* endDate = nullptr;
    const char* sourceName = nullptr;
    for (const char** a = attributes; a[0] != nullptr; a += 2) {
        const char* key = a[0];
        if (std::strcmp(key, "type") == 0) {
            // Most records of an export are of other kinds: leave them at their first word.
            if (std::strcmp(a[1], sleepType) != 0) return;
            type = a[1];
        } else if (std::strcmp(key, "value") == 0) {
            value = a[1];
        } else if (std::strcmp(key, "startDate") == 0) {
            startDate = a[1];
        } else if (std::strcmp(key, "endDate") == 0) {
            endDate = a[1];
        } else if (std::strcmp(key, "sourceName") == 0) {
            sourceName = a[1];
        }
    }
    if (type == nullptr) return;

    // Skipped without a word, tested in this order.
    const auto stage = value != nullptr ? sleepStageFromHealthValue(value) : std::nullopt;
    if (!stage || startDate == nullptr || endDate == nullptr) return;
    const auto start = parseDate(startDate);
    if (!start) return;
    const auto end = parseDate(endDate);
    if (!end || !(*end > *start) || *end - *start > longestRecord) return;

    if (qsizetype(segments_.size()) >= recordCap) {
        limitExceeded_ = true;
        XML_StopParser(xml_, XML_FALSE);
        return;
    }
    segments_.push_back(
        {*start, *end, *stage, sourceName != nullptr ? sourceText(sourceName) : defaultSource()});
}

QString HealthSleepParser::sourceText(const char* bytes) {
    const QByteArrayView raw(bytes, qsizetype(std::strlen(bytes)));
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
    // 0123456789012345678901234
    // 2024-03-15 01:23:45 +0300
    if (text == nullptr || std::strlen(text) != 25) return std::nullopt;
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

HealthImportResult HealthSleepParser::parse(QByteArrayView document) {
    HealthSleepParser parser;
    parser.feed(document.data(), document.size(), true);
    return parser.finish();
}

HealthImportResult HealthSleepParser::importFile(const QString& path, const Progress& progress,
                                                 const std::atomic<bool>* cancel, qsizetype chunk) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {{}, HealthImportError::invalidXML};
    struct stat info {};
    const qint64 total = ::fstat(fd, &info) == 0 ? qint64(info.st_size) : 0;
    chunk = std::clamp<qsizetype>(chunk, 1, qsizetype(1) << 30);

    HealthSleepParser parser;
    qint64 read = 0;
    bool readable = true;
    std::vector<char> buffer(static_cast<size_t>(chunk));
    for (;;) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
            readable = false;
            break;
        }
        ssize_t n;
        do {
            n = ::read(fd, buffer.data(), buffer.size());
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            readable = false;
            break;
        }
        read += n;
        if (!parser.feed(buffer.data(), n, n == 0)) break;
        if (progress) progress(read, std::max(total, read));
        if (n == 0) break;
    }
    ::close(fd);
    if (!readable) return {{}, HealthImportError::invalidXML};
    return parser.finish();
}

} // namespace selvo
