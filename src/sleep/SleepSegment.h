#pragma once
// One interval of one sleep stage as a device or an application recorded it.
#include "sleep/SleepStage.h"
#include "sleep/SleepTime.h"

#include <QHashFunctions>
#include <QMetaType>
#include <QString>

namespace selvo {

struct SleepSegment {
    SleepTime start = 0;
    SleepTime end = 0;
    SleepStage stage = SleepStage::asleep;
    QString source; // the export's sourceName

    // "start|end|stage|source", the times in seconds since 1970 (shortest form that reads back
    // as the same number, always with a fraction): the segment's identity in lists.
    QString id() const;

    // All four fields: times as numbers, the source as canonically equivalent text.
    friend bool operator==(const SleepSegment& a, const SleepSegment& b);
};

size_t qHash(const SleepSegment& s, size_t seed = 0);

// Order by start. Any order of equal starts would do; end, stage and source decide them so that
// a sorted list comes out the same every time.
bool startsEarlier(const SleepSegment& a, const SleepSegment& b);

// A time as the identity text writes it: 0 → "0.0", 90.5 → "90.5".
QString shortestSecondsText(double seconds);

} // namespace selvo

Q_DECLARE_METATYPE(selvo::SleepSegment)
