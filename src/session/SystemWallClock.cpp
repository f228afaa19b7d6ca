/*
 * Takes a fresh system reading on every call, so two calls may straddle midnight.
 */
#include "session/SystemWallClock.h"

#include <QDateTime>
#include <QTime>

namespace selvo {

double SystemWallClock::epochSeconds() const {
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

double SystemWallClock::localHour() const {
    // For example, 13:30 is 48,600,000 ms, which gives 13.5.
    return QTime::currentTime().msecsSinceStartOfDay() / 3'600'000.0;
}

QString SystemWallClock::shortTime() const {
    return QTime::currentTime().toString(QStringLiteral("HH:mm"));
}

} // namespace selvo
