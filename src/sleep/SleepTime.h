#pragma once
// Points in time of the sleep diary: seconds (real) since 2001-01-01 00:00:00 UTC, the form the
// sleep log file keeps. Arithmetic on them is plain arithmetic on seconds.
#include <QDateTime>

namespace selvo {

using SleepTime = double;

// Seconds from 1970-01-01 to 2001-01-01, both UTC.
inline constexpr double sleepEpochOffset = 978307200.0;

inline SleepTime sleepTimeFromUnix(double unixSeconds) {
    return unixSeconds - sleepEpochOffset;
}

inline double unixFromSleepTime(SleepTime t) {
    return t + sleepEpochOffset;
}

inline SleepTime sleepTime(const QDateTime& at) {
    return sleepTimeFromUnix(static_cast<double>(at.toMSecsSinceEpoch()) / 1000.0);
}

// The current moment of the system clock.
inline SleepTime sleepTimeNow() {
    return sleepTime(QDateTime::currentDateTimeUtc());
}

} // namespace selvo
