// The day curve: worked values of a 07:30 to 23:30 day, the edges of waking and sleeping, a day
// across midnight, unusable schedules and inputs that are not numbers.
#include <gtest/gtest.h>

#include "adaptation/DailyRhythm.h"

#include <QStringList>
#include <cmath>
#include <limits>

using namespace selvo;

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << s.toStdString();
}

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Waking at 07:30, sleep at 23:30 and a cycle of 110 minutes. Most tests below work out their
// numbers from these three.
const DailyRhythm day{7.5, 23.5, 110.0};

} // namespace

TEST(DailyRhythm, WorkedValuesOfADefaultDay) {
    // A negative level or remaining time means that the row doesn't check that value. The phase is
    // checked in every row.
    struct Case {
        double hour;
        double daily, cycle, combined;
        const char* phase;
        int remaining;
    };
    // At 12:00, 270 minutes have passed since waking: two cycles of 110 and 50 more, which leaves
    // 60. At 20:00 it is 750 minutes, 90 into the seventh cycle, which leaves 20. The combined
    // values while awake agree with daily × (0.8 + 0.2 × cycle): 0.762 × 0.996 is 0.759, and 0.08
    // × 0.8 is 0.064.
    const Case cases[] = {
        {7.5, 0.08, 0.0, 0.064, "Пробуждение", 110}, {12.0, 0.762, 0.980, 0.759, "Подъём", 60},
        {20.0, 0.664, -1, -1, "Спад", 20},           {22.0, -1, -1, -1, "Замедление", -1},
        {23.5, 0.08, 0.5, 0.08, "Время сна", -1},    {3.0, 0.08, 0.5, 0.08, "Время сна", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        if (c.daily >= 0) {
            EXPECT_NEAR(day.dailyLevel(c.hour), c.daily, 5e-4);
        }
        if (c.cycle >= 0) {
            EXPECT_NEAR(day.cycleLevel(c.hour), c.cycle, 5e-4);
        }
        if (c.combined >= 0) {
            EXPECT_NEAR(day.combinedLevel(c.hour, true), c.combined, 5e-4);
        }
        EXPECT_EQ(day.phase(c.hour), QString::fromUtf8(c.phase));
        if (c.remaining >= 0) {
            EXPECT_EQ(day.cycleRemaining(c.hour), c.remaining);
        }
    }
    EXPECT_NEAR(day.dailyLevel(15.18), 0.759, 5e-4); // inside the midday dip
    // With the cycle switched off, the combined level is the daily one unchanged.
    EXPECT_DOUBLE_EQ(day.combinedLevel(12.0, false), day.dailyLevel(12.0));
}

TEST(DailyRhythm, PhasesChangeAtTheseMinutes) {
    QStringList got;
    QString last;
    // Steps through the day by minutes and notes the time only where the phase differs from the
    // minute before. The empty starting value makes 00:00 the first entry.
    for (int minute = 0; minute < 24 * 60; ++minute) {
        const QString p = day.phase(minute / 60.0);
        if (p != last) got << DailyRhythm::timeLabel(minute / 60.0) + QLatin1Char(' ') + p;
        last = p;
    }
    const QStringList expected = {
        QStringLiteral("00:00 Время сна"),  QStringLiteral("07:30 Пробуждение"),
        QStringLiteral("09:00 Подъём"),     QStringLiteral("13:16 Спад"),
        QStringLiteral("15:03 Подъём"),     QStringLiteral("17:08 Спад"),
        QStringLiteral("21:31 Замедление"), QStringLiteral("23:30 Время сна"),
    };
    EXPECT_EQ(got, expected);
}

TEST(DailyRhythm, EdgesOfWakingAndWindingDown) {
    // Waking lasts 1.5 hours with its end excluded, so 09:00 already belongs to the next phase.
    // Winding down needs less than 2 hours to be left, so 21:30 is still outside and 21:31 is the
    // first minute in the list above.
    EXPECT_EQ(day.phase(7.5 + 1.5), QStringLiteral("Подъём")); // no longer waking
    EXPECT_EQ(day.phase(23.5 - 2.0), QStringLiteral("Спад"));  // not yet winding down
    EXPECT_EQ(day.phase(23.5 - 1.99), QStringLiteral("Замедление"));
    // The waking time belongs to the day and the sleeping time doesn't.
    EXPECT_TRUE(day.awake(23.49));
    EXPECT_FALSE(day.awake(23.5));
    EXPECT_TRUE(day.awake(7.5));
    EXPECT_FALSE(day.awake(7.49));
    // The hour wraps: 31.5 is 07:30 again, -0.5 is 23:30.
    EXPECT_DOUBLE_EQ(day.dailyLevel(31.5), day.dailyLevel(7.5));
    EXPECT_EQ(day.phase(-0.5), QStringLiteral("Время сна"));
}

TEST(DailyRhythm, DayAcrossMidnight) {
    // Sleep comes before waking on the clock, so 24 is added: 6 - 22 + 24 gives 8 hours awake, and
    // 02:00 is 2 - 22 + 24, or 4 hours, after waking.
    const DailyRhythm night{22.0, 6.0, 110.0};
    EXPECT_DOUBLE_EQ(night.awakeSpan(), 8.0);
    EXPECT_TRUE(night.usable());
    EXPECT_TRUE(night.awake(2.0));
    EXPECT_DOUBLE_EQ(night.sinceWaking(2.0), 4.0);
    EXPECT_FALSE(night.awake(12.0));
    EXPECT_DOUBLE_EQ(night.dailyLevel(12.0), 0.08);
    EXPECT_GT(night.dailyLevel(2.0), 0.5);
    EXPECT_DOUBLE_EQ(DailyRhythm({7.0, 1.0, 110.0}).awakeSpan(), 18.0);
}

TEST(DailyRhythm, OnlySpansOfSixToTwentyHoursAreUsable) {
    struct Case {
        double wake, sleep;
        bool usable;
    };
    // Both limits are included: 8 to 14 is 6 hours and 4 to 24 is 20. A quarter of an hour beyond
    // either, 5.75 or 20.25, is refused, and so are an empty span and values that aren't finite.
    for (const Case c :
         {Case{8, 14, true}, Case{4, 24, true}, Case{8, 13.75, false}, Case{3.75, 24, false},
          Case{7, 7, false}, Case{kNaN, 23, false}, Case{7, kInf, false}}) {
        SCOPED_TRACE(testing::Message() << c.wake << " " << c.sleep);
        EXPECT_EQ((DailyRhythm{c.wake, c.sleep, 110}.usable()), c.usable);
    }

    // Two hours awake are too few, so both levels stay at a neutral 0.5 at any hour tried here,
    // and the phase asks for the schedule to be checked.
    const DailyRhythm shortDay{7.0, 9.0, 110.0};
    for (double h : {0.0, 8.0, 10.0, 20.0}) {
        EXPECT_DOUBLE_EQ(shortDay.dailyLevel(h), 0.5);
        EXPECT_DOUBLE_EQ(shortDay.cycleLevel(h), 0.5);
        EXPECT_EQ(shortDay.phase(h), QStringLiteral("Проверь расписание"));
        EXPECT_DOUBLE_EQ(shortDay.combinedLevel(h, false), 0.5);
    }
    // The cycle still has its effect between waking and sleeping, even on an unusable schedule:
    // 0.5 × (0.8 + 0.2 × 0.5) is 0.45. At 10:00, after the 09:00 sleep, the daily 0.5 stays as it
    // is.
    EXPECT_DOUBLE_EQ(shortDay.combinedLevel(8.0, true), 0.45);
    EXPECT_DOUBLE_EQ(shortDay.combinedLevel(10.0, true), 0.5);
}

TEST(DailyRhythm, CycleLengthIsLimitedToOneToTwoHours) {
    struct Case {
        double minutes, length;
    };
    // Infinite lengths go to the nearer limit, while NaN, which has no nearer one, becomes 60.
    for (const Case c : {Case{30, 60}, Case{150, 120}, Case{kNaN, 60}, Case{kInf, 120},
                         Case{-kInf, 60}, Case{95, 95}}) {
        SCOPED_TRACE(c.minutes);
        const DailyRhythm r{7.5, 23.5, c.minutes};
        EXPECT_DOUBLE_EQ(r.cycleLength(), c.length);
        EXPECT_EQ(r.cycleRemaining(7.5), static_cast<int>(c.length));
    }
    // A fractional length never promises more than a whole cycle.
    const DailyRhythm odd{7.5, 23.5, 90.5};
    // Remaining minutes are rounded up: 90.5 gives 91, and the 0.1 left after 90.4 minutes gives
    // 1, so a running cycle doesn't show 0.
    EXPECT_EQ(odd.cycleRemaining(7.5), 91);
    EXPECT_EQ(odd.cycleRemaining(7.5 + 90.4 / 60.0), 1);
}

TEST(DailyRhythm, InputsThatAreNotNumbersGiveSafeAnswers) {
    // An hour that isn't finite is treated as time asleep: the lowest daily level, the neutral
    // cycle level and a whole cycle remaining.
    for (double h : {kNaN, kInf, -kInf}) {
        SCOPED_TRACE(h);
        EXPECT_DOUBLE_EQ(day.dailyLevel(h), 0.08);
        EXPECT_DOUBLE_EQ(day.cycleLevel(h), 0.5);
        EXPECT_DOUBLE_EQ(day.combinedLevel(h, true), 0.08);
        EXPECT_EQ(day.phase(h), QStringLiteral("Время сна"));
        EXPECT_EQ(day.cycleRemaining(h), 110);
        EXPECT_EQ(DailyRhythm::timeLabel(h), QStringLiteral("00:00"));
    }
    const DailyRhythm broken{kNaN, kNaN, kNaN};
    EXPECT_DOUBLE_EQ(broken.dailyLevel(12.0), 0.5);
    EXPECT_EQ(broken.phase(12.0), QStringLiteral("Проверь расписание"));
    const int remaining = broken.cycleRemaining(12.0);
    // A cycle length of NaN becomes 60, so the result has to lie between 1 and 60. Where in the
    // cycle a broken schedule stands is left open.
    EXPECT_TRUE(remaining >= 1 && remaining <= 60);
}

TEST(DailyRhythm, ClockTexts) {
    struct Case {
        double hour;
        const char* text;
    };
    // Hours are rounded to the nearest minute and then wrapped to one day. 23.999 is minute
    // 1439.94, which rounds to 1440 and becomes 00:00; 13.2584 is 795.504 and rounds up, 13.2583
    // is 795.498 and rounds down. 1e12 leaves 16 when divided by 24.
    for (const Case c :
         {Case{7.5, "07:30"}, Case{23.999, "00:00"}, Case{-1, "23:00"}, Case{24, "00:00"},
          Case{0, "00:00"}, Case{13.2584, "13:16"}, Case{13.2583, "13:15"}, Case{1e12, "16:00"}}) {
        EXPECT_EQ(DailyRhythm::timeLabel(c.hour), QString::fromLatin1(c.text)) << c.hour;
    }
}
