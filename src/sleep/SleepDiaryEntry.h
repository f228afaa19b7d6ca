#pragma once
// One night entered by hand: going to bed, getting up and a note (trimmed, may be empty).
#include "sleep/SleepTime.h"

#include <QString>
#include <QUuid>

namespace selvo {

struct SleepDiaryEntry {
    // The longest night the diary takes: 48 hours, inclusive.
    static constexpr double maxSpan = 172800.0;

    QUuid id;
    SleepTime start = 0;
    SleepTime end = 0;
    QString note;

    // Ends after it starts and lasts at most 48 hours.
    static bool validSpan(SleepTime start, SleepTime end) {
        return end > start && end - start <= maxSpan;
    }

    friend bool operator==(const SleepDiaryEntry&, const SleepDiaryEntry&) = default;
};

} // namespace selvo
