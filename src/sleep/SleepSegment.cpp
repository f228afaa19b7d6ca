/*
 * Turns a sleep segment into its identity text and defines when two segments are equal, hash alike
 * and sort before one another. The text shows Unix seconds, while comparison, hashing and sorting
 * use the stored times directly. Equality and hash have to change together, or hashed containers
 * would lose entries.
 */
#include "sleep/SleepSegment.h"

#include "model/Text.h"

#include <charconv>
#include <cmath>

namespace selvo {

QString shortestSecondsText(double seconds) {
    // Special values return first, so the suffix step below never turns them into something like
    // "inf.0".
    if (std::isnan(seconds)) return QStringLiteral("nan");
    if (std::isinf(seconds)) return seconds < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    // Plain digits while the number is small enough to be read as such, an exponent beyond.
    const auto format =
        std::fabs(seconds) < 1e16 ? std::chars_format::fixed : std::chars_format::scientific;
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, seconds, format);
    QString out = QString::fromLatin1(text, error == std::errc() ? end - text : 0);
    // Shortest output drops the fraction of a whole number: 90 is written "90" and becomes "90.0",
    // while 1e16 already comes with an exponent and stays as it is.
    if (!out.contains(QLatin1Char('.')) && !out.contains(QLatin1Char('e')))
        out += QLatin1String(".0");
    return out;
}

QString SleepSegment::id() const {
    // A start of 0 gives "978307200.0". The source goes last, so a '|' inside it cannot blur the
    // earlier fields.
    return shortestSecondsText(unixFromSleepTime(start)) + QLatin1Char('|') +
           shortestSecondsText(unixFromSleepTime(end)) + QLatin1Char('|') + rawValue(stage) +
           QLatin1Char('|') + source;
}

bool operator==(const SleepSegment& a, const SleepSegment& b) {
    return a.start == b.start && a.end == b.end && a.stage == b.stage &&
           sameText(a.source, b.source);
}

size_t qHash(const SleepSegment& s, size_t seed) {
    // Equal texts must hash alike, so the composed form is hashed. Both zeros hash as one.
    const double start = s.start == 0 ? 0.0 : s.start;
    const double end = s.end == 0 ? 0.0 : s.end;
    return qHashMulti(seed, start, end, static_cast<int>(s.stage),
                      s.source.normalized(QString::NormalizationForm_C));
}

bool startsEarlier(const SleepSegment& a, const SleepSegment& b) {
    if (a.start != b.start) return a.start < b.start;
    if (a.end != b.end) return a.end < b.end;
    // Stages compare by their declaration order in the enum, so awake sorts before core.
    if (a.stage != b.stage) return a.stage < b.stage;
    return a.source < b.source;
}

} // namespace selvo
