#pragma once
// A night, named by its morning date: the span from 12:00 of the day before up to 12:00 of that
// day, in wall-clock time, so a night over a clock change lasts 23 or 25 hours.
#include "sleep/LocalCalendar.h"
#include "sleep/SleepSegment.h"

#include <QList>
#include <QString>
#include <optional>

namespace selvo {

struct SleepWindow {
    SleepTime start = 0;
    SleepTime end = 0;

    // Strictly: something that only touches a boundary is outside.
    bool overlaps(SleepTime from, SleepTime to) const { return from < end && to > start; }
};

class SleepNight {
  public:
    // Any moment of the morning's calendar day names the night.
    SleepNight(SleepTime date, const LocalCalendar& calendar);
    static SleepNight ofMorning(QDate morning, const LocalCalendar& calendar);

    SleepTime date() const { return date_; }
    const LocalCalendar& calendar() const { return calendar_; }
    SleepWindow window() const;

    // The segments that overlap the window, each cut to it, in their given order; with a source
    // only those of that source (canonically equal text).
    QList<SleepSegment> clip(const QList<SleepSegment>& segments,
                             const std::optional<QString>& source = std::nullopt) const;

    // Overlapping segments of any order become one timeline: at every moment the stage that
    // ranks highest, neighbours of the same stage and source joined, gaps left empty.
    static QList<SleepSegment> normalized(const QList<SleepSegment>& segments);

    // "7 ч 30 мин", "59 мин": whole minutes, truncated; negative counts as 0.
    static QString durationLabel(double seconds);

  private:
    SleepTime date_;
    LocalCalendar calendar_;
};

} // namespace selvo
