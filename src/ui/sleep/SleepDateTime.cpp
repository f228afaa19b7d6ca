/*
 * Edits one moment through its local date, hour and minute. Each edit reads the current wall
 * clock, replaces one part and converts the result back to a moment through the calendar. A
 * changed moment emits one general signal, after which publish compares the derived properties one
 * by one.
 */
#include "ui/sleep/SleepDateTime.h"

#include <algorithm>

namespace selvo {

SleepDateTime::SleepDateTime(SleepTime moment, const LocalCalendar& calendar, const QLocale& locale,
                             QObject* parent)
    : QObject(parent), moment_(moment), calendar_(calendar), locale_(locale) {}

void SleepDateTime::setMoment(SleepTime t) {
    // NaN needs its own test: it equals nothing, itself included, so the comparison alone would
    // let it through and store it.
    if (t == moment_ || std::isnan(t)) return;
    moment_ = t;
    emit changed();
}

QString SleepDateTime::dateText() const {
    return locale_.toString(local().date(), QStringLiteral("d MMMM yyyy"));
}

int SleepDateTime::hour() const {
    return local().time().hour();
}

int SleepDateTime::minute() const {
    return local().time().minute();
}

QString SleepDateTime::accessibleText() const {
    return dateText() + QStringLiteral(", ") + local().time().toString(QStringLiteral("HH:mm"));
}

void SleepDateTime::setWallClock(QDate date, QTime time) {
    // The calendar may return a different clock time from the one asked for, when a clock change
    // skips it. The hour and minute are therefore read back from the moment and not kept
    // separately.
    setMoment(calendar_.moment(date, time));
}

void SleepDateTime::setHour(int hour) {
    const QDateTime now = local();
    // Clamping keeps the QTime valid: 24 becomes 23 and -1 becomes 0, with no carry into the next
    // day. Seconds are dropped.
    setWallClock(now.date(), QTime(std::clamp(hour, 0, 23), now.time().minute()));
}

void SleepDateTime::setMinute(int minute) {
    const QDateTime now = local();
    setWallClock(now.date(), QTime(now.time().hour(), std::clamp(minute, 0, 59)));
}

void SleepDateTime::stepDay(int days) {
    const QDateTime now = local();
    // Rebuilt from hour and minute, so a step of days also sets the seconds to zero.
    const QTime wall(now.time().hour(), now.time().minute());
    setWallClock(now.date().addDays(days), wall);
}

void SleepDateTime::publish() {
    notifier_.update(this, &SleepDateTime::dateTextChanged, &SleepDateTime::dateText);
    notifier_.update(this, &SleepDateTime::hourChanged, &SleepDateTime::hour);
    notifier_.update(this, &SleepDateTime::minuteChanged, &SleepDateTime::minute);
    notifier_.update(this, &SleepDateTime::accessibleTextChanged, &SleepDateTime::accessibleText);
}

} // namespace selvo
