#pragma once
// Calendar days and wall-clock times of one time zone. A wall-clock time that a clock change
// skips stands for the next moment that exists (the moment of the change); one that a clock
// change repeats stands for the first of its two moments.
#include "sleep/SleepTime.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

namespace selvo {

class LocalCalendar {
  public:
    // The zone of the computer; UTC should the system not name a valid one.
    LocalCalendar();
    explicit LocalCalendar(const QTimeZone& zone);

    const QTimeZone& zone() const { return zone_; }

    // The moment of `time` on `date` by the rules above; NaN for an invalid date.
    SleepTime moment(QDate date, QTime time) const;
    SleepTime startOfDay(QDate date) const { return moment(date, QTime(0, 0)); }

    // The moment as a date and time of this zone; invalid for a time no clock can show.
    QDateTime local(SleepTime t) const;
    QDate date(SleepTime t) const { return local(t).date(); }

  private:
    QTimeZone zone_;
};

} // namespace selvo
