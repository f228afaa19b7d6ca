#pragma once
// The listener's day as a curve: from the wake hour, the sleep hour and the length of an
// activity cycle, a level 0 to 1 for any clock hour, a phase label, the minutes to the next
// cycle and clock texts. A pure value: same schedule and hour, same answers.
//
// Hours are real clock hours (7.5 is 07:30); every operation wraps the hour it is given into
// 0 to 24 itself, so 25.5 means 01:30. A non-finite hour counts as asleep; a non-finite
// schedule is not usable.
#include <QString>

namespace selvo {

struct DailyRhythm {
    double wakeHour = 7.5;
    double sleepHour = 23.5;
    double cycleMinutes = 110.0;

    friend bool operator==(const DailyRhythm&, const DailyRhythm&) = default;

    // Hours awake per day: sleep hour minus wake hour, wrapped into 0 to 24.
    double awakeSpan() const;
    // Only an awake span of 6 to 20 hours (both included) describes a plausible day.
    bool usable() const;
    // Hours since the wake hour, 0 to 24.
    double sinceWaking(double hour) const;
    bool awake(double hour) const;
    // The cycle length in minutes, 60 to 120.
    double cycleLength() const;

    // 0.08 to 1 over the awake span, with a dip at midday; 0.08 asleep; 0.5 when the schedule
    // is not usable.
    double dailyLevel(double hour) const;
    // 0 at the start of every cycle, 1 half-way through; 0.5 asleep or when not usable.
    double cycleLevel(double hour) const;
    // The day level, swung between 80 % and 100 % of itself by the cycles while awake.
    // Does not test usability: the session does before it asks.
    double combinedLevel(double hour, bool cycles) const;
    // "Проверь расписание", "Время сна", "Пробуждение", "Замедление", "Подъём" or "Спад".
    QString phase(double hour) const;
    // Whole minutes until the next cycle begins, 1 to the cycle length.
    int cycleRemaining(double hour) const;

    // "HH:MM" to the nearest minute; 24:00 wraps to "00:00".
    static QString timeLabel(double hour);
    // x wrapped into 0 to 24 (the remainder takes the sign of x, then 24 is added to a
    // negative one); NaN for a non-finite x.
    static double wrap(double hours);
};

} // namespace selvo
