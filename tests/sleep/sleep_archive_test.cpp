// The sleep log's file form and the questions the window asks of the archive.
#include "sleep/SleepArchive.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <random>

namespace selvo {
namespace {

// A named zone keeps the results the same whatever zone the machine is set to.
const LocalCalendar berlin(QTimeZone("Europe/Berlin"));

// Wall-clock time in Berlin on day d of March 2024, the month all the archive tests share.
SleepTime at(int d, int h, int min = 0) {
    return berlin.moment(QDate(2024, 3, d), QTime(h, min));
}

// Constant, because the tests below look for its text in the written bytes and compare it with
// identities read from a file.
const QUuid someId = QUuid::fromString(QStringLiteral("{6f1c1f8e-3c0e-4c5a-9a8e-0d1f2e3a4b5c}"));

TEST(SleepArchiveTest, EveryTimeReadsBackAsTheSameNumber) {
    // The constant seed gives the same 200 segments on each run, so a failure can be repeated.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> spread(-1e10, 1e10);
    SleepArchive a;
    // The stages at index 0 to 5 take turns. Each source holds Cyrillic letters, quotes and a line
    // break, so escaping and UTF-8 are tested along with the numbers.
    for (int i = 0; i < 200; ++i)
        a.segments.append({spread(random), spread(random), allSleepStages[size_t(i % 6)],
                           QStringLiteral("Часы \"%1\"\n").arg(i)});
    // Hard cases for number text: fractions with no exact binary form, the smallest and largest
    // doubles, and 2^53 + 1, which is already rounded to 2^53 here. The end is the neighbouring
    // double, so a writer that drops even the last digit makes both read back alike. For the
    // largest double the step goes down, as 1e308 is smaller.
    for (const double t : {0.1, 1.0 / 3.0, 732146400.123456789, 5e-324, 1.7976931348623157e308,
                           -0.5, 9007199254740993.0})
        a.listening.append({QUuid::createUuid(), t, std::nextafter(t, 1e308)});
    a.diary.append({someId, 1.0, 2.0, QStringLiteral("спал 😴 хорошо")});

    const auto bytes = a.toJson();
    ASSERT_TRUE(bytes.has_value());
    // Each source contains a line break, so this also shows that it is written as an escape and
    // not as a raw byte.
    EXPECT_FALSE(bytes->contains('\n'));                                  // compact
    EXPECT_TRUE(bytes->contains("6F1C1F8E-3C0E-4C5A-9A8E-0D1F2E3A4B5C")); // upper case
    // Compares exactly, with no tolerance: times must keep every bit and the lists their order.
    EXPECT_EQ(SleepArchive::fromJson(*bytes), a);

    // JSON has no number for NaN, so one such time makes the whole archive unwritable instead of
    // leaving out the record. It is added last because nothing can be written after it.
    a.listening.append({QUuid::createUuid(), NAN, 1});
    EXPECT_EQ(a.toJson(), std::nullopt);
}

TEST(SleepArchiveTest, AnyMissingNullOrWrongValueMakesTheWholeFileUnreadable) {
    // The two identities differ in case on purpose: a replacement of the lower-case text changes
    // the listening record and leaves the diary alone.
    const QByteArray good = R"({"segments":[{"start":1,"end":2.5,"stage":"rem","source":"W"}],
        "listening":[{"id":"6f1c1f8e-3c0e-4c5a-9a8e-0d1f2e3a4b5c","start":3,"end":4}],
        "diary":[{"id":"6F1C1F8E-3C0E-4C5A-9A8E-0D1F2E3A4B5C","start":5,"end":6,"note":""}],
        "version":7})";
    const auto read = SleepArchive::fromJson(good);
    // Has to hold before the breaks are tried; if the base text were unreadable, each of them
    // would pass for the wrong reason.
    ASSERT_TRUE(read.has_value()); // unknown keys ignored, either case of identity
    EXPECT_EQ(read->segments[0].stage, SleepStage::rem);
    EXPECT_EQ(read->listening[0].id, someId);
    EXPECT_EQ(read->diary[0].id, someId);

    const struct {
        const char* name;
        const char* from;
        const char* to;
    } breaks[] = {
        {"unknown stage", "\"rem\"", "\"light\""},
        {"stage in other case", "\"rem\"", "\"REM\""},
        {"missing diary", "\"diary\"", "\"diaries\""},
        {"null time", "\"start\":1,", "\"start\":null,"},
        {"time as text", "\"start\":1,", "\"start\":\"1\","},
        {"time as boolean", "\"end\":4", "\"end\":true"},
        {"missing source", "\"source\":\"W\"", "\"origin\":\"W\""},
        {"not an identity", "6f1c1f8e-3c0e-4c5a-9a8e-0d1f2e3a4b5c", "not-a-uuid"},
        {"identity in braces", "\"6f1c1f8e-3c0e-4c5a-9a8e-0d1f2e3a4b5c\"",
         "\"{6f1c1f8e-3c0e-4c5a-9a8e-0d1f2e3a4b5c}\""},
        {"note as number", "\"note\":\"\"", "\"note\":0"},
        {"record not an object", "[{\"id\":\"6f1c", "[7,{\"id\":\"6f1c"},
        {"list not an array", "\"segments\":[", "\"segments\":{\"a\":[0,"},
    };
    for (const auto& b : breaks) {
        // A new copy for each case, so that one break is tested at a time.
        QByteArray bad = good;
        // A search text that no longer occurs would leave the good file unchanged, and the failure
        // would then seem to be the reader's.
        ASSERT_TRUE(bad.contains(b.from)) << b.name;
        bad.replace(b.from, b.to);
        EXPECT_EQ(SleepArchive::fromJson(bad), std::nullopt) << b.name;
    }
    // Valid JSON, but the root is an array and not an object; the empty text below is not JSON at
    // all.
    EXPECT_EQ(SleepArchive::fromJson("[]"), std::nullopt);
    EXPECT_EQ(SleepArchive::fromJson(""), std::nullopt);
}

TEST(SleepArchiveTest, SourcesRankByStagedSegmentsThenByName) {
    SleepArchive a;
    // Adds half an hour on the morning of the 15th. The calls run C, B, A, so the expected order
    // can't come from the order of storing.
    const auto add = [&](SleepStage stage, const char* source, int h) {
        a.segments.append({at(15, h), at(15, h, 30), stage, QString::fromUtf8(source)});
    };
    add(SleepStage::asleep, "C", 1);
    add(SleepStage::deep, "B", 2);
    add(SleepStage::deep, "B", 3);
    add(SleepStage::inBed, "B", 0);
    add(SleepStage::core, "A", 4);
    add(SleepStage::core, "A", 5);
    // Another night's records do not count.
    a.segments.append({at(16, 1), at(16, 2), SleepStage::rem, QStringLiteral("C")});
    a.segments.append({at(16, 2), at(16, 3), SleepStage::rem, QStringLiteral("C")});
    const SleepNight night = SleepNight::ofMorning({2024, 3, 15}, berlin);
    // A has two core segments and B two deep ones, so the name decides. B's inBed segment must not
    // count, or B would lead with three. C is still listed, with a single asleep segment.
    EXPECT_EQ(a.sources(night), (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(SleepArchive().sources(night).isEmpty());
}

TEST(SleepArchiveTest, SleepAndListeningMarksFollowTheNightWindows) {
    SleepArchive a;
    // A diary night from 23:00 on the 3rd to 07:00 on the 4th marks the 4th.
    a.diary.append({QUuid::createUuid(), at(3, 23), at(4, 7), {}});
    // A segment that ends exactly at noon of the 9th marks only the 9th.
    a.segments.append({at(9, 11), at(9, 12), SleepStage::core, QStringLiteral("W")});
    // A listening record only: the listening mark, never the sleep mark.
    const ListeningRecord stored{QUuid::createUuid(), at(20, 22), at(20, 23)};
    // The active record started at 11:00 on the 25th and has not moved its end yet.
    const ListeningRecord active{QUuid::createUuid(), at(25, 11), at(25, 11)};
    a.listening = {stored, active};
    // Before noon, so the moment still lies in the night of the 27th and the running record
    // reaches no later window.
    const SleepTime now = at(27, 9);

    // The window at index d - 1 ends at noon of day d, and the marks come back in the same order.
    QList<SleepWindow> windows;
    for (int d = 1; d <= 31; ++d)
        windows.append(SleepNight::ofMorning({2024, 3, d}, berlin).window());
    const QList<bool> sleep = a.sleepMarks(windows);
    const QList<bool> idle = a.listeningMarks(windows, std::nullopt, now);
    // With its identity given, the active record is taken to end at now instead of at its stored
    // end.
    const QList<bool> playing = a.listeningMarks(windows, active.id, now);
    for (int d = 1; d <= 31; ++d) {
        const SleepWindow& w = windows[d - 1];
        EXPECT_EQ(sleep[d - 1], d == 4 || d == 9) << d;
        // The list form and the single question must agree for each day, here and for both
        // listening lists below.
        EXPECT_EQ(sleep[d - 1], a.hasSleep(w)) << d;
        EXPECT_EQ(idle[d - 1], d == 21 || d == 25) << d; // its stored end is its start
        EXPECT_EQ(idle[d - 1], a.hasListening(w, std::nullopt, now)) << d;
        // Running until now: the nights of the 25th, 26th and 27th, none after.
        EXPECT_EQ(playing[d - 1], d == 21 || (d >= 25 && d <= 27)) << d;
        EXPECT_EQ(playing[d - 1], a.hasListening(w, active.id, now)) << d;
    }
}

TEST(SleepArchiveTest, TheDiaryOfANightIsSortedAndItsListeningKeepsStoredOrder) {
    SleepArchive a;
    const SleepDiaryEntry late{QUuid::createUuid(), at(15, 2), at(15, 6), QStringLiteral("b")};
    const SleepDiaryEntry early{QUuid::createUuid(), at(14, 23, 30), at(15, 7, 30), {}};
    // Starts with late but ends an hour earlier. It is still expected after late, so the sort
    // looks at the start alone and keeps stored order for ties.
    const SleepDiaryEntry sameStart{QUuid::createUuid(), at(15, 2), at(15, 5), QStringLiteral("c")};
    // Ends at the very moment the window opens. Touching is not overlapping, so it is left out, as
    // is startsAtEnd at the other edge.
    const SleepDiaryEntry endsAtStart{QUuid::createUuid(), at(14, 9), at(14, 12), {}};
    const SleepDiaryEntry startsAtEnd{QUuid::createUuid(), at(15, 12), at(15, 13), {}};
    const SleepDiaryEntry acrossNoon{QUuid::createUuid(), at(15, 11), at(15, 13), {}};
    a.diary = {late, early, sameStart, endsAtStart, startsAtEnd, acrossNoon};
    const SleepWindow w = SleepNight::ofMorning({2024, 3, 15}, berlin).window();
    const QList<SleepDiaryEntry> listed = a.diaryOf(w);
    ASSERT_EQ(listed.size(), 4);
    EXPECT_EQ(listed[0], early);
    EXPECT_EQ(listed[1], late);
    EXPECT_EQ(listed[2], sameStart);
    EXPECT_EQ(listed[3], acrossNoon);
    // Across noon also belongs to the next night.
    EXPECT_EQ(a.diaryOf(SleepNight::ofMorning({2024, 3, 16}, berlin).window()),
              (QList<SleepDiaryEntry>{acrossNoon, startsAtEnd}));

    const ListeningRecord second{QUuid::createUuid(), at(15, 1), at(15, 2)};
    // Started before the window and not moved since: in it only while it runs.
    const ListeningRecord first{QUuid::createUuid(), at(14, 10), at(14, 10)};
    // The later start is stored first, so sorting by time would swap the two and break the second
    // check below.
    a.listening = {second, first};
    EXPECT_EQ(a.listeningOf(w, std::nullopt, at(15, 9)), QList<ListeningRecord>{second});
    EXPECT_EQ(a.listeningOf(w, first.id, at(15, 9)), (QList<ListeningRecord>{second, first}));
    // Only the record whose identity is passed gets now as its end; any other keeps the stored
    // one.
    EXPECT_EQ(shownEnd(first, first.id, at(15, 9)), at(15, 9));
    EXPECT_EQ(shownEnd(second, first.id, at(15, 9)), second.end);
}

} // namespace
} // namespace selvo
