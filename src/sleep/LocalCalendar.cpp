#include "sleep/LocalCalendar.h"

#include "model/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace selvo {

namespace {

// Qt's dates reach far beyond any clock; this keeps the millisecond counts well inside them.
constexpr qint64 msLimit = qint64(1) << 52;

QDateTime utcFromMs(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
}

} // namespace

LocalCalendar::LocalCalendar() : zone_(QTimeZone::systemTimeZone()) {
    if (!zone_.isValid()) zone_ = QTimeZone::utc();
}

LocalCalendar::LocalCalendar(const QTimeZone& zone) : zone_(zone) {
    if (!zone_.isValid()) zone_ = QTimeZone::utc();
}

SleepTime LocalCalendar::moment(QDate date, QTime time) const {
    if (!date.isValid() || !time.isValid()) return std::numeric_limits<double>::quiet_NaN();
    // The wall-clock reading as if it were UTC; the moment lies one UTC offset away from it.
    const qint64 wall = QDateTime(date, time, QTimeZone::utc()).toMSecsSinceEpoch();
    const auto offsetAt = [this](qint64 ms) {
        return qint64(zone_.offsetFromUtc(utcFromMs(ms))) * 1000;
    };
    // Every offset in force around that day: before, at and after a clock change.
    constexpr qint64 twoDays = 2 * 86400 * 1000;
    const qint64 offsets[] = {offsetAt(wall - twoDays), offsetAt(wall), offsetAt(wall + twoDays)};

    std::optional<qint64> first;
    for (const qint64 offset : offsets) {
        const qint64 candidate = wall - offset;
        if (offsetAt(candidate) == offset && (!first || candidate < *first)) first = candidate;
    }
    if (!first) {
        // Skipped: the clocks jumped over this reading, at a change between the two moments
        // the reading would have had under the earlier and the later offset.
        const auto [lo, hi] = std::minmax({offsets[0], offsets[1], offsets[2]});
        const QTimeZone::OffsetData change = zone_.nextTransition(utcFromMs(wall - hi - 1));
        const bool found = change.atUtc.isValid() && change.atUtc.toMSecsSinceEpoch() <= wall - lo;
        first = found ? change.atUtc.toMSecsSinceEpoch() : wall - lo;
    }
    return sleepTimeFromUnix(static_cast<double>(*first) / 1000.0);
}

QDateTime LocalCalendar::local(SleepTime t) const {
    const double ms = unixFromSleepTime(t) * 1000.0;
    if (!std::isfinite(ms) || std::fabs(ms) >= static_cast<double>(msLimit)) return {};
    return QDateTime::fromMSecsSinceEpoch(saturatingRound(std::floor(ms), -msLimit, msLimit, 0),
                                          zone_);
}

} // namespace selvo
