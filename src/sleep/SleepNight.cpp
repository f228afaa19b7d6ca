/*
 * Works out the noon-to-noon span of a night, cuts sleep segments to it and flattens overlapping
 * ones into a single timeline. The window is derived from the stored moment and calendar at each
 * call, and clip relies on it; normalized is static and works on any list, so it cuts nothing to
 * the night itself.
 */
#include "sleep/SleepNight.h"

#include "model/Numbers.h"
#include "model/Text.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace selvo {

namespace {

const QTime noon(12, 0);

// Whether `c` takes the place of the winner `w` of a slice.
bool outranks(const SleepSegment& c, const SleepSegment& w) {
    const int pc = timelinePriority(c.stage);
    const int pw = timelinePriority(w.stage);
    // Ties go to the later start, then to the greater raw text, so list order matters only when
    // all three are equal: the earlier segment then stays.
    if (pc != pw) return pc > pw;
    if (c.start != w.start) return c.start > w.start;
    return plainTextLess(rawValue(w.stage), rawValue(c.stage));
}

} // namespace

SleepNight::SleepNight(SleepTime date, const LocalCalendar& calendar)
    : date_(date), calendar_(calendar) {}

SleepNight SleepNight::ofMorning(QDate morning, const LocalCalendar& calendar) {
    return SleepNight(calendar.startOfDay(morning), calendar);
}

SleepWindow SleepNight::window() const {
    const QDate morning = calendar_.date(date_);
    // Both noons come from calendar days, not from subtracting 24 hours, which would miss 12:00
    // across a clock change.
    return {calendar_.moment(morning.addDays(-1), noon), calendar_.moment(morning, noon)};
}

QList<SleepSegment> SleepNight::clip(const QList<SleepSegment>& segments,
                                     const std::optional<QString>& source) const {
    const SleepWindow w = window();
    QList<SleepSegment> out;
    for (const SleepSegment& s : segments) {
        if (source && !sameText(s.source, *source)) continue;
        // Has to come before the cut: for a window of 100 to 200, a segment from 50 to 80 would
        // become 100 to 80.
        if (!w.overlaps(s.start, s.end)) continue;
        out.append({std::max(s.start, w.start), std::min(s.end, w.end), s.stage, s.source});
    }
    return out;
}

QList<SleepSegment> SleepNight::normalized(const QList<SleepSegment>& segments) {
    std::vector<SleepTime> bounds;
    bounds.reserve(static_cast<size_t>(segments.size()) * 2);
    for (const SleepSegment& s : segments) {
        bounds.push_back(s.start);
        bounds.push_back(s.end);
    }
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());

    QList<SleepSegment> out;
    // No segment starts or ends inside a slice, so one winner holds for all of it. A long segment
    // 0-10 under a higher-ranking 4-6 gives the slices 0-4, 4-6 and 6-10. A segment of zero length
    // covers no slice and vanishes.
    for (size_t k = 0; k + 1 < bounds.size(); ++k) {
        const SleepTime lo = bounds[k];
        const SleepTime hi = bounds[k + 1];
        const SleepSegment* winner = nullptr;
        for (const SleepSegment& c : segments) {
            if (!(c.start < hi && c.end > lo)) continue;
            if (winner == nullptr || outranks(c, *winner)) winner = &c;
        }
        if (winner == nullptr) continue;
        // Requiring the previous end to equal `lo` keeps a gap between equal stages open.
        if (!out.isEmpty() && out.last().end == lo && out.last().stage == winner->stage &&
            sameText(out.last().source, winner->source)) {
            out.last().end = hi;
        } else {
            out.append({lo, hi, winner->stage, winner->source});
        }
    }
    return out;
}

QString SleepNight::durationLabel(double seconds) {
    // No whole number of minutes for NaN: it reads as nothing; huge values saturate.
    const std::int64_t minutes =
        saturatingTrunc(seconds / 60.0, 0, std::numeric_limits<std::int64_t>::max(), 0);
    if (minutes < 60) return QStringLiteral("%1 мин").arg(minutes);
    // 5399 seconds are 89 whole minutes and read "1 ч 29 мин"; a full hour keeps its "0 мин".
    return QStringLiteral("%1 ч %2 мин").arg(minutes / 60).arg(minutes % 60);
}

} // namespace selvo
