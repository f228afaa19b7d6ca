/*
 * Backs the form for entering a night by hand. Both ends are editable moments whose changes lead
 * to one shared validity check, and saving passes them with the note to the store.
 */
#include "ui/sleep/ManualNightModel.h"

namespace selvo {

namespace {

// Shifts the calendar day and then sets the clock time, rather than subtracting 24 hours, so the
// evening stays at 23:30 even when the clocks change that night.
SleepTime wallTime(const LocalCalendar& calendar, SleepTime morning, int dayOffset, QTime time) {
    return calendar.moment(calendar.date(morning).addDays(dayOffset), time);
}

} // namespace

ManualNightModel::ManualNightModel(SleepStore& store, SleepTime morning,
                                   const LocalCalendar& calendar, const QLocale& locale,
                                   QObject* parent)
    : QObject(parent), store_(store),
      start_(wallTime(calendar, morning, -1, QTime(23, 30)), calendar, locale),
      end_(wallTime(calendar, morning, 0, QTime(7, 30)), calendar, locale) {
    // Remembers the validity last announced. Without this first value, the comparison below would
    // start from false and could announce a change that never happened.
    valid_ = valid();
    const auto follow = [this] {
        if (valid() == valid_) return;
        valid_ = valid();
        emit validChanged();
    };
    connect(&start_, &SleepDateTime::changed, this, follow);
    connect(&end_, &SleepDateTime::changed, this, follow);
}

void ManualNightModel::setNote(const QString& note) {
    if (note == note_) return;
    note_ = note;
    emit noteChanged();
}

bool ManualNightModel::valid() const {
    return SleepDiaryEntry::validSpan(start_.moment(), end_.moment());
}

void ManualNightModel::save() {
    // An invalid span stores nothing and does not emit finished, so the sheet is not asked to
    // close.
    if (!valid()) return;
    store_.addDiary(start_.moment(), end_.moment(), note_);
    emit finished();
}

} // namespace selvo
