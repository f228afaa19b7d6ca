// A health export as the sleep diary reads it. Whatever the reader accepts holds its promises
// (distinct sleep records of at most two days, in order, within the record cap); the XML reader
// alone, the same fed in small pieces, the scanner-first reading of the document in memory and
// that of a file read in small chunks all give the same result.
#include "sleep/HealthSleepParser.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using selvo::HealthImportResult;
using selvo::HealthSleepParser;

void check(const HealthImportResult& result) {
    const auto& segments = result.segments;
    if (!result.ok()) {
        if (!segments.isEmpty()) std::abort();
        return;
    }
    if (segments.isEmpty() || segments.size() > HealthSleepParser::recordCap) std::abort();
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const selvo::SleepSegment& s = segments[i];
        if (!(s.end > s.start) || s.end - s.start > HealthSleepParser::longestRecord) std::abort();
        if (i > 0 && selvo::startsEarlier(s, segments[i - 1])) std::abort();
        // Equal segments start together: compare each with those of its start.
        for (qsizetype j = i - 1; j >= 0 && segments[j].start == s.start; --j)
            if (segments[j] == s) std::abort();
    }
}

void expectSame(const HealthImportResult& a, const HealthImportResult& b) {
    if (a.error != b.error || a.segments != b.segments) std::abort();
}

// The input as a file in memory, by a path the import opens like any other.
QString asFile(const char* bytes, size_t size) {
    static const int fd = memfd_create("health-export", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 0) != 0) std::abort();
    for (size_t at = 0; at < size;) {
        const ssize_t n = pwrite(fd, bytes + at, size - at, off_t(at));
        if (n <= 0) std::abort();
        at += size_t(n);
    }
    return QStringLiteral("/proc/self/fd/%1").arg(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const qsizetype length = static_cast<qsizetype>(size);
    const QByteArrayView document(bytes, length);
    const HealthImportResult reference =
        HealthSleepParser::parse(document, HealthSleepParser::Reading::readerOnly);
    check(reference);
    expectSame(HealthSleepParser::parse(document), reference);

    // The file import feeds pieces of any size; the first byte picks one here.
    const qsizetype piece = length > 0 ? 1 + data[0] % 64 : 1;
    HealthSleepParser parser;
    for (qsizetype at = 0; at < length; at += piece)
        if (!parser.feed(bytes + at, std::min(piece, length - at), false)) break;
    parser.feed(nullptr, 0, true);
    expectSame(parser.finish(), reference);
    expectSame(HealthSleepParser::importFile(asFile(bytes, size), {}, nullptr, piece), reference);
    return 0;
}
