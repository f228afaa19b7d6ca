// A health export as the sleep diary reads it. Whatever the reader accepts holds its promises
// (distinct sleep records of at most two days, in order, within the record cap), and a document
// fed in small pieces reads exactly as the whole of it.
#include "sleep/HealthSleepParser.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const qsizetype length = static_cast<qsizetype>(size);
    const HealthImportResult whole = HealthSleepParser::parse(QByteArrayView(bytes, length));
    check(whole);

    // The file import feeds pieces of any size; the first byte picks one here.
    const qsizetype piece = length > 0 ? 1 + data[0] % 64 : 1;
    HealthSleepParser parser;
    for (qsizetype at = 0; at < length; at += piece)
        if (!parser.feed(bytes + at, std::min(piece, length - at), false)) break;
    parser.feed(nullptr, 0, true);
    const HealthImportResult pieces = parser.finish();
    if (pieces.error != whole.error || pieces.segments != whole.segments) std::abort();
    return 0;
}
