/*
 * Turns a wake hour, a sleep hour and a cycle length into levels, labels and countdowns for a
 * clock hour. Differences between hours pass through wrap(), which lets the waking day cross
 * midnight. dailyLevel() gives the slow arc and cycleLevel() the quick swing; combinedLevel()
 * multiplies them, and phase() compares two points of the arc. NaN is handled by the direction of
 * the comparisons, so inverting one changes that case.
 */
#include "adaptation/DailyRhythm.h"

#include "model/Numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace selvo {

namespace {

constexpr double minSpan = 6.0;
constexpr double maxSpan = 20.0;
constexpr double asleepLevel = 0.08;
constexpr double neutralLevel = 0.5;
constexpr double wakingHours = 1.5;   // "Пробуждение" lasts this long after waking
constexpr double windDownHours = 2.0; // "Замедление" starts this long before sleeping
constexpr double lookAheadHours = 0.15;

} // namespace

double DailyRhythm::wrap(double hours) {
    const double r = std::fmod(hours, 24.0);
    return r < 0.0 ? r + 24.0 : r;
}

// Waking at 22 and sleeping at 6 gives -16, wrapped to 8 hours. Equal hours give 0, not 24, and so
// are not usable.
double DailyRhythm::awakeSpan() const {
    return wrap(sleepHour - wakeHour);
}

bool DailyRhythm::usable() const {
    const double span = awakeSpan();
    return span >= minSpan && span <= maxSpan; // false for NaN
}

double DailyRhythm::sinceWaking(double hour) const {
    return wrap(hour - wakeHour);
}

// The wake hour itself counts as awake, the sleep hour as asleep.
bool DailyRhythm::awake(double hour) const {
    return sinceWaking(hour) < awakeSpan();
}

double DailyRhythm::cycleLength() const {
    return cycleMinutes >= 60.0 ? std::min(cycleMinutes, 120.0) : 60.0; // NaN gives 60
}

double DailyRhythm::dailyLevel(double hour) const {
    if (!usable()) return neutralLevel;
    if (!awake(hour)) return asleepLevel;
    const double x = sinceWaking(hour) / awakeSpan();
    // A negative base with a fractional exponent would make pow() return NaN, so rounding below
    // zero is cut off first.
    const double arc = std::pow(std::max(std::sin(std::numbers::pi * x), 0.0), 0.8);
    const double d = (x - 0.48) / 0.09;
    const double dip = std::exp(-(d * d));
    const double level = 0.84 * arc + 0.08 - 0.16 * dip;
    return std::max(std::min(level, 1.0), asleepLevel);
}

double DailyRhythm::cycleLevel(double hour) const {
    if (!usable() || !awake(hour)) return neutralLevel;
    const double minutes = sinceWaking(hour) * 60.0;
    return 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * minutes / cycleLength());
}

double DailyRhythm::combinedLevel(double hour, bool cycles) const {
    const double d = dailyLevel(hour);
    if (!cycles || !awake(hour)) return d;
    // A day level of 0.5 becomes 0.4 at the start of a cycle and stays 0.5 half-way through.
    const double r = std::min(d * (0.8 + 0.2 * cycleLevel(hour)), 1.0);
    return r < 0.0 ? 0.0 : r;
}

QString DailyRhythm::phase(double hour) const {
    if (!usable()) return QStringLiteral("Проверь расписание");
    if (!awake(hour)) return QStringLiteral("Время сна");
    const double since = sinceWaking(hour);
    if (since < wakingHours) return QStringLiteral("Пробуждение");
    if (since > awakeSpan() - windDownHours) return QStringLiteral("Замедление");
    // The look-ahead of 9 minutes is shorter than the wind-down, so the later sample still falls
    // in waking time and not on the drop to the sleep level.
    return dailyLevel(hour + lookAheadHours) >= dailyLevel(hour) ? QStringLiteral("Подъём")
                                                                 : QStringLiteral("Спад");
}

int DailyRhythm::cycleRemaining(double hour) const {
    const double c = cycleLength();
    // Cycles are counted on through sleep. Two hours after waking with a cycle of 110 minutes, 10
    // have passed and 100 remain.
    double m = std::fmod(sinceWaking(hour) * 60.0, c);
    if (m < 0.0) m += c;
    const auto whole = static_cast<std::int64_t>(std::ceil(c));
    // A non-finite hour has no position in the cycle: a whole cycle remains.
    return static_cast<int>(saturatingTrunc(std::ceil(c - m), 1, whole, whole));
}

QString DailyRhythm::timeLabel(double hour) {
    // Rounding comes before the split into hours and minutes, so 7.999 gives "08:00" and never 60
    // minutes.
    const auto minutes = saturatingRound(wrap(hour) * 60.0, 0, 1440, 0) % 1440;
    return QString::asprintf("%02d:%02d", static_cast<int>(minutes / 60),
                             static_cast<int>(minutes % 60));
}

} // namespace selvo
