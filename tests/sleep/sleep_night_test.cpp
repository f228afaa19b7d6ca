// Nights run from noon to noon in wall-clock time, clip keeps order and cuts to the window, and
// the duration text truncates to whole minutes.
#include "sleep/SleepNight.h"

#include <gtest/gtest.h>

namespace selvo {
namespace {

const LocalCalendar berlin(QTimeZone("Europe/Berlin"));
// A zone without clock changes, where each window has to last exactly 24 hours.
const LocalCalendar utc(QTimeZone::utc());

SleepTime at(const LocalCalendar& c, int y, int m, int d, int h, int min = 0) {
    return c.moment(QDate(y, m, d), QTime(h, min));
}

TEST(SleepNightTest, AWindowRunsFromNoonToNoonAndLastsLongerOrShorterOverAClockChange) {
    // The seconds are 24, 23 and 25 hours. Noon to noon is counted on the wall clock, so the night
    // with the change loses or gains the hour: 23 * 3600 = 82800 and 25 * 3600 = 90000.
    const struct {
        const LocalCalendar* calendar;
        QDate morning;
        double seconds;
    } cases[] = {
        {&utc, {2024, 3, 15}, 86400},
        {&berlin, {2024, 3, 15}, 86400},
        {&berlin, {2024, 3, 31}, 82800},  // spring forward
        {&berlin, {2024, 10, 27}, 90000}, // fall back
    };
    for (const auto& c : cases) {
        // The calendar date alone picks the night. 12:59 and 23:59 lie after the noon that closes
        // the window, yet they give the same window as 00:59 and not the next one.
        for (const int hour : {0, 7, 12, 23}) {
            const SleepNight night(c.calendar->moment(c.morning, QTime(hour, 59)), *c.calendar);
            const SleepWindow w = night.window();
            EXPECT_EQ(w.end - w.start, c.seconds) << c.morning.toString().toStdString();
            EXPECT_EQ(c.calendar->local(w.end),
                      QDateTime(c.morning, QTime(12, 0), c.calendar->zone()));
            EXPECT_EQ(c.calendar->local(w.start).date(), c.morning.addDays(-1));
            EXPECT_EQ(c.calendar->local(w.start).time(), QTime(12, 0));
        }
    }
}

TEST(SleepNightTest, SkippedWallTimesTakeTheNextMomentAndRepeatedOnesTheFirst) {
    // 2024-03-31 02:30 does not exist in Berlin: the clocks go from 02:00 to 03:00 (01:00 UTC).
    const SleepTime skipped = at(berlin, 2024, 3, 31, 2, 30);
    // The result is the moment of the change itself, 03:00 local time. The 30 minutes past the
    // missing hour are not carried over to 03:30.
    EXPECT_EQ(unixFromSleepTime(skipped),
              QDateTime(QDate(2024, 3, 31), QTime(1, 0), QTimeZone::utc()).toSecsSinceEpoch());
    EXPECT_EQ(berlin.local(skipped).time(), QTime(3, 0));
    // 2024-10-27 02:30 happens twice: first at 00:30 UTC (summer time), then at 01:30 UTC.
    const SleepTime repeated = at(berlin, 2024, 10, 27, 2, 30);
    EXPECT_EQ(unixFromSleepTime(repeated),
              QDateTime(QDate(2024, 10, 27), QTime(0, 30), QTimeZone::utc()).toSecsSinceEpoch());
    // An ordinary time has exactly one moment.
    EXPECT_EQ(berlin.local(at(berlin, 2024, 7, 1, 9, 15)).time(), QTime(9, 15));
    // An invalid date gives NaN. It needs isnan, since NaN is not equal even to itself.
    EXPECT_TRUE(std::isnan(berlin.moment(QDate(), QTime(1, 0))));
}

TEST(SleepNightTest, ClipCutsToTheWindowKeepsOrderAndFiltersBySourceExactly) {
    const SleepNight night = SleepNight::ofMorning({2024, 3, 15}, berlin);
    // Only times and source vary; the stage plays no part in clipping.
    const auto seg = [](SleepTime s, SleepTime e, const char* source = "Watch") {
        return SleepSegment{s, e, SleepStage::core, QString::fromUtf8(source)};
    };
    // Two of the six only touch the window, which runs from noon on the 14th to noon on the 15th.
    // They would be cut to zero length and are dropped, so four remain.
    const QList<SleepSegment> input{
        seg(at(berlin, 2024, 3, 15, 11), at(berlin, 2024, 3, 15, 13)), // cut to 11–12
        seg(at(berlin, 2024, 3, 15, 12), at(berlin, 2024, 3, 15, 13)), // touches the end
        seg(at(berlin, 2024, 3, 14, 10), at(berlin, 2024, 3, 14, 13)), // cut to 12–13
        seg(at(berlin, 2024, 3, 14, 10), at(berlin, 2024, 3, 14, 12)), // touches the start
        seg(at(berlin, 2024, 3, 15, 2), at(berlin, 2024, 3, 15, 3), "Phone"),
        seg(at(berlin, 2024, 3, 14, 23), at(berlin, 2024, 3, 15, 1), "Watch "),
    };
    const QList<SleepSegment> all = night.clip(input);
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[0].start, at(berlin, 2024, 3, 15, 11));
    EXPECT_EQ(all[0].end, at(berlin, 2024, 3, 15, 12));
    EXPECT_EQ(all[1].start, at(berlin, 2024, 3, 14, 12));
    EXPECT_EQ(all[1].end, at(berlin, 2024, 3, 14, 13));
    EXPECT_EQ(all[2].source, "Phone"); // input order, not time order
    EXPECT_EQ(all[3].source, "Watch ");

    // The name has to match in full: "Watch " with its trailing space stays out, though the call
    // without a source kept it.
    const QList<SleepSegment> watch = night.clip(input, QStringLiteral("Watch"));
    ASSERT_EQ(watch.size(), 2);
    EXPECT_EQ(watch[0], all[0]);
    EXPECT_EQ(watch[1], all[1]);
    // A null string passed as the source is still a filter and matches none of these names. Only
    // leaving the argument out returns all sources.
    EXPECT_TRUE(night.clip(input, QString()).isEmpty());
}

TEST(SleepNightTest, DurationLabelsTruncateToWholeMinutesWithUnlimitedHours) {
    // 27000 seconds are 7 * 3600 + 1800, so 7 hours 30 minutes, and 90000 stay 25 hours instead of
    // turning into a day. 59.9 is cut, not rounded up. Negative lengths and NaN show as zero
    // minutes.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "0 мин"},        {59.9, "0 мин"},       {-120, "0 мин"},       {3599, "59 мин"},
        {3600, "1 ч 0 мин"}, {27000, "7 ч 30 мин"}, {90000, "25 ч 0 мин"}, {std::nan(""), "0 мин"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SleepNight::durationLabel(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
    // Beyond any clock: a text all the same.
    EXPECT_TRUE(SleepNight::durationLabel(INFINITY).endsWith(QStringLiteral(" мин")));
}

TEST(SleepNightTest, HealthValuesMapWholeAndCaseSensitive) {
    EXPECT_EQ(sleepStageFromHealthValue(u"HKCategoryValueSleepAnalysisAsleepUnspecified"),
              SleepStage::asleep);
    EXPECT_EQ(sleepStageFromHealthValue(u"HKCategoryValueSleepAnalysisAsleep"), SleepStage::asleep);
    // This value begins with the whole text of the one above, so matching by prefix would turn REM
    // into plain sleep.
    EXPECT_EQ(sleepStageFromHealthValue(u"HKCategoryValueSleepAnalysisAsleepREM"), SleepStage::rem);
    EXPECT_EQ(sleepStageFromHealthValue(u"hkcategoryvaluesleepanalysisawake"), std::nullopt);
    EXPECT_EQ(sleepStageFromHealthValue(u"HKCategoryValueSleepAnalysisAwake "), std::nullopt);
    // Each stage has to survive the way to its raw text and back, because the sleep log stores
    // stages as that text.
    for (const SleepStage stage : allSleepStages)
        EXPECT_EQ(sleepStageFromRaw(rawValue(stage)), stage);
    EXPECT_EQ(sleepStageFromRaw(QStringLiteral("REM")), std::nullopt);
}

TEST(SleepNightTest, SegmentsAreEqualInAllFourFieldsAndNamedByTheirIdentityText) {
    const SleepSegment deep{sleepTimeFromUnix(0), sleepTimeFromUnix(90.5), SleepStage::deep,
                            QStringLiteral("Watch")};
    // The times appear as Unix seconds, and a whole number keeps its ".0", so 0 is written as
    // "0.0".
    EXPECT_EQ(deep.id(), "0.0|90.5|deep|Watch");
    // A million is written out without an exponent, and an empty source still leaves the last bar
    // in place.
    EXPECT_EQ((SleepSegment{sleepTimeFromUnix(-1.25), sleepTimeFromUnix(1e6), SleepStage::inBed,
                            QString()})
                  .id(),
              "-1.25|1000000.0|inBed|");

    SleepSegment other = deep;
    other.source = QStringLiteral("Phone");
    // "é" composed and decomposed are one text.
    SleepSegment composed = deep;
    // Here é is one code point; below it is an e followed by a combining accent. The two strings
    // differ in length and in a plain comparison.
    composed.source = QStringLiteral("Montr\u00e9al");
    SleepSegment decomposed = deep;
    decomposed.source = QStringLiteral("Montre\u0301al");
    EXPECT_EQ(composed, decomposed);
    // Equal segments must hash alike, or a QSet could keep both of them.
    EXPECT_EQ(qHash(composed), qHash(decomposed));
    // Five entries make three: deep twice, the one from the phone, and the two spellings of one
    // name.
    const QSet<SleepSegment> set{deep, deep, other, composed, decomposed};
    EXPECT_EQ(set.size(), 3);
}

} // namespace
} // namespace selvo
