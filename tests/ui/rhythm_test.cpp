// The rhythm tab without a window: the day chart's geometry and drawing, the tone presets and
// biorhythm page over a session, and the journeys page.
#include "session/ProgrammesController.h"
#include "ui/controls/RhythmChartItem.h"
#include "ui/controls/RhythmChartModel.h"
#include "ui/controls/RhythmControlsModel.h"
#include "ui/programmes/JourneyControlsModel.h"
#include "ui_session.h"

#include "programmes/RitualDefinition.h"

#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace selvo {
namespace {

using test::UiSession;

RhythmChartModel chart(double wake, double sleep, bool cycles = true, double hour = 12.0) {
    return RhythmChartModel{DailyRhythm{wake, sleep, 110.0}, hour, cycles};
}

TEST(RhythmChartTest, TheSleepingHoursAreShadedSliceBySlice) {
    const struct {
        double wake, sleep;
        std::function<bool(int)> shaded; // by slice number, 0.1 h each
    } cases[] = {
        // The day ends at 23:30: its slice is shaded, the one at 07:30 is not.
        {7.5, 23.5, [](int k) { return k >= 235 || k <= 74; }},
        // Across midnight: awake from 23:00 to 06:59.
        {23.0, 7.0, [](int k) { return k >= 70 && k < 230; }},
        // Equal hours: nothing counts as awake.
        {8.0, 8.0, [](int) { return true; }},
        // Unusable (3 h), yet only the waking span is left clear.
        {7.0, 10.0, [](int k) { return k < 70 || k >= 100; }},
    };
    for (const auto& c : cases) {
        const RhythmChartModel model = chart(c.wake, c.sleep);
        for (int k = 0; k < RhythmChartModel::sliceCount; ++k)
            EXPECT_EQ(model.sliceShaded(k), c.shaded(k)) << c.wake << "–" << c.sleep << " " << k;
    }
    // Slices overlap by a point so no seam shows between them; the night before waking and the
    // half hour before midnight are drawn as one rectangle each.
    const QRectF slice = RhythmChartModel::sliceRect(75, QSizeF(240, 90));
    EXPECT_DOUBLE_EQ(slice.x(), 75.0);
    EXPECT_DOUBLE_EQ(slice.width(), 2.0);
    EXPECT_DOUBLE_EQ(slice.height(), 90.0);
    const QList<QRectF> runs = chart(7.5, 23.5).shadedRuns(QSizeF(240, 90));
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0], QRectF(0, 0, 76, 90));
    EXPECT_EQ(runs[1], QRectF(235, 0, 6, 90));
    EXPECT_EQ(chart(8, 8).shadedRuns(QSizeF(240, 90)), QList<QRectF>{QRectF(0, 0, 241, 90)});
}

TEST(RhythmChartTest, TheCurvesRunFromMidnightToMidnightOnTheDailyRhythm) {
    const QSizeF size(288, 90);
    const double y = RhythmChartModel::levelY(0.5, 90);

    // Equal hours: both curves lie flat at 0.5.
    for (const bool cycles : {true, false}) {
        const RhythmChartModel flat = chart(8, 8, cycles);
        for (const QPolygonF& curve : {flat.dayCurve(size), flat.combinedCurve(size)}) {
            ASSERT_EQ(curve.size(), 289);
            EXPECT_DOUBLE_EQ(curve.front().x(), 0.0);
            EXPECT_DOUBLE_EQ(curve.back().x(), 288.0);
            for (const QPointF& p : curve)
                EXPECT_DOUBLE_EQ(p.y(), y) << cycles;
        }
    }

    // Unusable with cycles on: the combined curve dips to 0.45 for the three waking hours.
    const RhythmChartModel unusable = chart(7, 10, true);
    const QPolygonF day = unusable.dayCurve(size);
    const QPolygonF combined = unusable.combinedCurve(size);
    for (int i = 0; i < 289; ++i) {
        EXPECT_DOUBLE_EQ(day[i].y(), y) << i;
        const bool waking = i >= 84 && i < 120; // 7:00 to 9:55
        EXPECT_NEAR(combined[i].y(), RhythmChartModel::levelY(waking ? 0.45 : 0.5, 90), 1e-12) << i;
    }

    // After waking the cycle starts low: the combined level is 0.8 of the day arc at the wake
    // hour and meets it half a cycle (55 minutes) later; with cycles off the curves coincide.
    const RhythmChartModel usual = chart(7.5, 23.5, true);
    const DailyRhythm rhythm{7.5, 23.5, 110.0};
    const QPolygonF usualDay = usual.dayCurve(size);
    const QPolygonF usualCombined = usual.combinedCurve(size);
    EXPECT_NEAR(usualCombined[90].y(), RhythmChartModel::levelY(0.8 * rhythm.dailyLevel(7.5), 90),
                1e-9);
    EXPECT_NEAR(usualCombined[101].y(), usualDay[101].y(), 1e-9);
    EXPECT_EQ(chart(7.5, 23.5, false).combinedCurve(size), usualDay);
}

TEST(RhythmChartTest, TheScaleKeepsFourPointsFreeAndTheDotSitsOnTheCombinedCurve) {
    EXPECT_DOUBLE_EQ(RhythmChartModel::levelY(1.0, 90), 4.0);
    EXPECT_DOUBLE_EQ(RhythmChartModel::levelY(0.0, 90), 86.0);
    // Too low for its margins: every level lies between 4 and 5.
    for (const double h : {8.0, 3.0, 0.0}) {
        EXPECT_DOUBLE_EQ(RhythmChartModel::levelY(1.0, h), 4.0);
        EXPECT_DOUBLE_EQ(RhythmChartModel::levelY(0.0, h), 5.0);
    }

    const RhythmChartModel midnight = chart(7.5, 23.5, true, 0.0);
    EXPECT_DOUBLE_EQ(midnight.nowX(240), 0.0);
    EXPECT_EQ(midnight.nowDot(QSizeF(240, 90)), QPointF(0.0, RhythmChartModel::levelY(0.08, 90)));
    EXPECT_EQ(chart(7.5, 23.5, true, 18.0).nowX(240), 180.0);
    EXPECT_FALSE(chart(7.5, 23.5, true, std::nan("")).hasNow());
    EXPECT_EQ(chart(7, 10).accessibleLabel(),
              "Суточная кривая по расписанию. Сейчас: Проверь расписание.");
}

TEST(RhythmChartTest, TheDrawingShadesTheNightAndMarksTheHourInTheInk) {
    QImage image(240, 90, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    RhythmChartItem::draw(p, chart(7.5, 23.5, true, 15.0), image.size(), Qt::red);
    p.end();

    // Above the curves only the shading and the grid lie: 03:00 is night, 13:00 is day.
    EXPECT_GT(qGray(image.pixel(30, 1)), qGray(image.pixel(130, 1)));
    EXPECT_EQ(qGray(image.pixel(130, 1)), 0);
    const QPointF dot = chart(7.5, 23.5, true, 15.0).nowDot(image.size());
    const QColor centre = image.pixelColor(dot.toPoint());
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 40);
}

class RhythmControlsTest : public ::testing::Test {
  protected:
    UiSession s;
    ViewState view;
    RhythmControlsModel model{*s.session, view};
    Session& session = *s.session;

    void setMix(const std::function<void(Mix&)>& change) {
        Mix m = session.mix();
        change(m);
        session.setMix(m);
    }
};

TEST_F(RhythmControlsTest, ThePageValueChoosesThePageAndThePickerWritesIt) {
    const struct {
        int page, shown, segment;
    } cases[] = {{0, 0, 0}, {2, 2, 1}, {1, 1, 2}, {5, 1, -1}, {-1, 1, -1}};
    QSignalSpy pages(&model, &RhythmControlsModel::pageChanged);
    for (const auto& c : cases) {
        view.setRhythmPage(c.page);
        EXPECT_EQ(model.shownPage(), c.shown) << c.page;
        EXPECT_EQ(model.pageSegment(), c.segment) << c.page;
    }
    EXPECT_EQ(pages.count(), 4) << "the first value is the page already shown";
    model.chooseSegment(2); // "Биоритмы"
    EXPECT_EQ(view.rhythmPage(), 1);
    model.chooseSegment(1); // "Путешествия"
    EXPECT_EQ(view.rhythmPage(), 2);
    model.chooseSegment(7);
    EXPECT_EQ(view.rhythmPage(), 2);
}

TEST_F(RhythmControlsTest, TheToneTypeSetsTheNoteAndTheBeatLabelByItsThreshold) {
    const struct {
        double mode;
        int segment;
        const char* label;
        bool headphonesNote;
    } cases[] = {{0.0, 0, "Разница тонов", true},
                 {1.0, 1, "Частота пульсации", false},
                 {0.4, -1, "Разница тонов", true},
                 {0.7, -1, "Частота пульсации", false}};
    for (const auto& c : cases) {
        setMix([&](Mix& m) { m.rhythmMode = c.mode; });
        EXPECT_EQ(model.toneSegment(), c.segment) << c.mode;
        EXPECT_EQ(model.beatLabel(), QString::fromUtf8(c.label)) << c.mode;
        EXPECT_EQ(model.toneNote().contains("стереонаушники"), c.headphonesNote) << c.mode;
    }
    model.setRhythmMode(1.0);
    EXPECT_EQ(session.mix().rhythmMode, 1.0);
    model.setRhythmMode(0.5); // not a tone type
    EXPECT_EQ(session.mix().rhythmMode, 1.0);
}

TEST_F(RhythmControlsTest, LevelAndBeatReadAsTheyAreWrittenAndMarkTheMatchingPreset) {
    const struct {
        double level;
        const char* text;
    } levels[] = {{0.3, "30 %"}, {0.29, "28 %"}, {1.0, "100 %"}, {0.0, "0 %"}};
    for (const auto& c : levels)
        EXPECT_EQ(RhythmControlsModel::levelTextFor(c.level), QString::fromUtf8(c.text));
    EXPECT_EQ(RhythmControlsModel::beatTextFor(10.0), "10.0 Гц");
    EXPECT_EQ(RhythmControlsModel::beatTextFor(0.55), "0.6 Гц");
    EXPECT_EQ(RhythmControlsModel::cycleLengthTextFor(110.0), "110 мин");

    QSignalSpy changed(&model, &RhythmControlsModel::changed);
    model.applyPreset(3); // "Альфа": carrier 180, beat 10, level 0.3
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(model.activePreset(), 3);
    EXPECT_EQ(model.levelText(), "30 %");
    EXPECT_EQ(model.beatText(), "10.0 Гц");
    model.setBeat(10.05);
    EXPECT_EQ(model.activePreset(), -1);
    model.setBeat(10.0);
    EXPECT_EQ(model.activePreset(), 3);

    // Silencing the tone while the pulse is silent matches "Без ритма".
    model.setLevel(0.0);
    EXPECT_EQ(session.mix().pulse, 0.0);
    EXPECT_EQ(model.activePreset(), 0);
    // Every step of a slider is a write of the mix, stored at once.
    model.setLevel(0.42);
    EXPECT_EQ(session.mix().binaural, 0.42);
    EXPECT_EQ(
        Mix::fromJson(QJsonDocument::fromJson(s.store.dataValue("lastMix")).object())->binaural,
        0.42);
}

TEST_F(RhythmControlsTest, AJourneyHoldsTheToneTypeAndBeatAndShowsItsLiveBeat) {
    session.programmes().startJourney(SoundJourney::stillness);
    EXPECT_TRUE(model.toneLocked());
    EXPECT_FALSE(model.levelLocked());
    // At its start a journey sends the neutral beat; the slider keeps the stored one.
    EXPECT_EQ(model.beatText(), "10.0 Гц");
    EXPECT_EQ(model.beat(), holdBeat(SoundJourney::stillness));

    const double beat = session.mix().beat;
    model.setBeat(20.0);
    model.setRhythmMode(1.0);
    EXPECT_EQ(session.mix().beat, beat);
    EXPECT_EQ(session.mix().rhythmMode, 0.0);
    model.setLevel(0.2);
    EXPECT_EQ(session.mix().binaural, 0.2);
    EXPECT_TRUE(session.programmes().journeyRunning());

    // A preset ends the journey.
    model.applyPreset(1);
    EXPECT_FALSE(session.programmes().journeyRunning());
    EXPECT_FALSE(model.toneLocked());
}

TEST_F(RhythmControlsTest, ARitualHoldsEveryToneControlAndShowsWhatPlays) {
    RitualDefinition ritual = RitualDefinition::library().front();
    ritual.steps.front().mix.binaural = 0.17;
    session.programmes().startRitual(ritual);
    EXPECT_TRUE(model.toneLocked());
    EXPECT_TRUE(model.levelLocked());
    EXPECT_DOUBLE_EQ(model.level(), session.effectiveMix().binaural);
    const Mix before = session.mix();
    model.setLevel(0.9);
    model.setBeat(30.0);
    EXPECT_EQ(session.mix(), before);
}

TEST_F(RhythmControlsTest, TheScheduleShowsItsTimesAndWarnsWithoutCorrectingIt) {
    session.setCycles(true);
    s.clock.setLocalHour(12.0);
    session.setWakeHour(7.5);
    session.setSleepHour(23.5);
    EXPECT_EQ(model.wakeText(), "07:30");
    EXPECT_EQ(model.sleepText(), "23:30");
    EXPECT_FALSE(model.scheduleUnusable());
    // 4.5 h after waking, 50 minutes into the third 110-minute cycle.
    EXPECT_EQ(model.nextCycleText(), "Новый цикл через 60 мин");

    session.setWakeHour(7.0);
    session.setSleepHour(10.0);
    EXPECT_TRUE(model.scheduleUnusable());
    EXPECT_EQ(model.phase(), "Проверь расписание");
    EXPECT_EQ(model.nextCycleText(), "");
    EXPECT_EQ(session.wakeHour(), 7.0);
    EXPECT_EQ(session.sleepHour(), 10.0);

    session.setWakeHour(23.999);
    EXPECT_EQ(model.wakeText(), "00:00");

    // At a sleeping hour, and with the cycles off, no next-cycle line either.
    const DailyRhythm day{7.5, 23.5, 110.0};
    EXPECT_EQ(RhythmControlsModel::nextCycleTextFor(day, true, 3.0), "");
    EXPECT_EQ(RhythmControlsModel::nextCycleTextFor(day, false, 12.0), "");

    model.setCycleMinutes(110.0);
    EXPECT_EQ(model.cycleLengthText(), "110 мин");
    model.setAdaptive(false);
    EXPECT_FALSE(session.adaptive());
    model.setCycles(false);
    EXPECT_FALSE(session.cycles());
}

class JourneyControlsTest : public ::testing::Test {
  protected:
    UiSession s;
    JourneyControlsModel model{s.session->programmes(), *s.session};
    Session& session = *s.session;
};

TEST_F(JourneyControlsTest, TheLengthPickerSetsTheNextJourneysLength) {
    EXPECT_FALSE(model.running());
    EXPECT_EQ(model.startTitle(), "Начать · 30 мин");
    EXPECT_EQ(model.minutesIndex(), 1);
    QSignalSpy minutes(&model, &JourneyControlsModel::minutesChanged);
    model.chooseMinutes(2);
    EXPECT_EQ(session.programmes().journeyMinutes(), 45);
    EXPECT_EQ(model.startTitle(), "Начать · 45 мин");
    EXPECT_EQ(minutes.count(), 1);
    model.chooseMinutes(9);
    EXPECT_EQ(session.programmes().journeyMinutes(), 45);
}

TEST_F(JourneyControlsTest, TheRunShowsItsTimeLeftProgressAndCue) {
    const struct {
        double duration, elapsed;
        const char* remaining;
        double progress;
    } cases[] = {{1200, 61.2, "18:59", 0.051},
                 {1200, 1200, "00:00", 1.0},
                 {1200, 1500, "00:00", 1.0},
                 {1200, 0, "20:00", 0.0}};
    for (const auto& c : cases) {
        const JourneyRun run{SoundJourney::horizon, c.duration, c.elapsed};
        EXPECT_EQ(JourneyControlsModel::remainingTextFor(run), QString::fromUtf8(c.remaining));
        EXPECT_NEAR(run.progress(), c.progress, 1e-12);
    }

    model.chooseMinutes(0);
    model.start(1);
    ASSERT_TRUE(model.running());
    EXPECT_EQ(model.title(), "Горизонт");
    EXPECT_EQ(model.remainingText(), "20:00");
    EXPECT_EQ(model.cue(), openingCue());
    EXPECT_EQ(model.pauseTitle(), "Пауза");

    // Played time moves the panel on.
    QSignalSpy run(&model, &JourneyControlsModel::runChanged);
    for (int i = 0; i < 30; ++i) {
        s.clock.advance(2.0);
        session.advance();
    }
    s.clock.advance(1.2);
    session.advance();
    EXPECT_GE(run.count(), 31);
    EXPECT_EQ(model.remainingText(), "18:59");
    EXPECT_NEAR(model.progress(), 0.051, 1e-9);

    model.togglePlay();
    EXPECT_FALSE(session.playing());
    EXPECT_EQ(model.pauseTitle(), "Продолжить");
    model.togglePlay();
    EXPECT_TRUE(session.playing());

    // Another card replaces the journey, at the length now chosen.
    model.chooseMinutes(3);
    model.start(4);
    EXPECT_EQ(session.programmes().journey()->program, SoundJourney::imagery);
    EXPECT_EQ(session.programmes().journey()->duration, 3600.0);

    model.end();
    EXPECT_FALSE(model.running());
    EXPECT_FALSE(session.playing());
}

} // namespace
} // namespace selvo
