// The studio, the tuning drawer, the programme card and the sound field, without a window.
#include "session/ModesController.h"
#include "session/ProgrammesController.h"
#include "ui/controls/MusicMovementSummary.h"
#include "ui/controls/SoundFieldModel.h"
#include "ui/home/ProgrammeCardModel.h"
#include "ui/home/TuningDrawerModel.h"
#include "ui/studio/StudioModel.h"
#include "ui/studio/StudioPlayerModel.h"
#include "ui_session.h"

#include "model/ModeCatalogue.h"
#include "model/MusicPalette.h"
#include "programmes/RitualDefinition.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <limits>

namespace selvo {
namespace {

using test::UiSession;
// The tests below take two forms. Tables of values go through the models' static functions, which
// need no session; NaN is among the inputs and must come out as a defined text, number or layout.
// The other tests build models over a UiSession, some with a ViewState as well, call them as a
// view would, and read the effect back from the session, the store or signal spies. Models built
// over the same session and view state share what they write, which several tests use to check one
// through another.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Two steps of ten minutes each.
RitualDefinition twoSteps() {
    // Starting from a library ritual gives the fields not set here usable values.
    RitualDefinition ritual = RitualDefinition::library().front();
    ritual.name = QStringLiteral("Утро");
    // Cuts or pads the list to exactly two steps; a step that is added copies the first.
    ritual.steps.resize(2, ritual.steps.front());
    ritual.steps[0].name = QStringLiteral("Разогрев");
    ritual.steps[1].name = QStringLiteral("Работа");
    for (RitualStep& step : ritual.steps) {
        // A copied step would otherwise share its id with the first.
        step.id = QUuid::createUuid();
        // Twenty minutes in all. The clock texts expected further down are counted against this
        // total.
        step.minutes = 10;
    }
    return ritual;
}

TEST(StudioLayoutTest, TheOrbTakesWhatThePlayerAreaLeavesBetween84And260Points) {
    // The cases fit available height minus 522, held between 84 and 260: 700 gives 178, while 606
    // and 782 land exactly on the two limits. NaN gives the smallest orb.
    const struct {
        double available, orb;
    } cases[] = {{606, 84}, {782, 260}, {700, 178}, {0, 84}, {2000, 260}, {nan, 84}};
    for (const auto& c : cases)
        EXPECT_EQ(StudioModel::orbHeight(c.available), c.orb) << c.available;
}

TEST(StudioLayoutTest, ThePlayerAndTheControlsStackWhenEitherWouldBeCramped) {
    // Side by side needs a player at least 330 wide and a row at least 300 high, and both limits
    // still count as enough: 330 by 300 does not stack, 329.5 or 299 does. NaN on either side
    // stacks.
    const struct {
        double playerWidth, rowHeight;
        bool stacked;
    } cases[] = {
        {674, 587, false}, // the designed first size
        {254, 507, true},  // 760 points wide: the player would be narrower than the column
        {330, 300, false}, {329.5, 400, true}, {500, 299, true}, {nan, 400, true}, {500, nan, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StudioModel::stacked(c.playerWidth, c.rowHeight), c.stacked)
            << c.playerWidth << " x " << c.rowHeight;
}

TEST(StudioTabsTest, ASectionThatNamesNoTabShowsTheFavouritesWithNothingUnderlined) {
    // Names match exactly, case included, so "музыка" finds no tab. For such a section the index
    // is -1 while the content falls back to "Моё".
    const struct {
        const char* section;
        int underlined;
        const char* shown;
    } cases[] = {{"Музыка", 0, "Музыка"}, {"Слои", 1, "Слои"},  {"Ритмы", 2, "Ритмы"},
                 {"Данные", 3, "Данные"}, {"Моё", 4, "Моё"},    {"Избранное", -1, "Моё"},
                 {"", -1, "Моё"},         {"музыка", -1, "Моё"}};
    for (const auto& c : cases) {
        EXPECT_EQ(StudioModel::tabIndex(QString::fromUtf8(c.section)), c.underlined) << c.section;
        EXPECT_EQ(StudioModel::tabContent(QString::fromUtf8(c.section)), QString::fromUtf8(c.shown))
            << c.section;
    }
}

TEST(StudioTabsTest, TheRhythmTabOpensOnItsPresetsUnlessAStatusAsksForAnotherPage) {
    UiSession s;
    ViewState view;
    StudioModel studio(*s.session, view);
    // Both models share one view state, so a page chosen through the player is the page the
    // studio's rhythm tab shows.
    StudioPlayerModel player(*s.session, view);
    QSignalSpy section(&studio, &StudioModel::sectionChanged);
    EXPECT_EQ(studio.selectedTab(), 0);

    studio.showJourneys();
    EXPECT_EQ(view.section(), "Ритмы");
    EXPECT_EQ(view.rhythmPage(), 2);
    // Choosing the tab goes back to page 0 even though the section is already "Ритмы".
    studio.chooseTab(QStringLiteral("Ритмы"));
    EXPECT_EQ(view.rhythmPage(), 0);
    player.showBiorhythm();
    EXPECT_EQ(view.rhythmPage(), 1);
    studio.showBiorhythm();
    EXPECT_EQ(view.rhythmPage(), 1);
    studio.chooseTab(QStringLiteral("Моё"));
    EXPECT_EQ(view.rhythmPage(), 1) << "other tabs leave the rhythm page alone";
    EXPECT_EQ(studio.selectedTab(), 4);
    // One change into "Ритмы" and one into "Моё". The calls between them move only the page and
    // must not announce the section again.
    EXPECT_EQ(section.count(), 2);
}

TEST(StudioTopBarTest, StatusTextsOfARitualAJourneyAndTheCycle) {
    // 720 of 1200 seconds have passed: two minutes into the second step, with 480 seconds, or
    // 08:00, left.
    RitualRun ritual{twoSteps(), Mix{}, 0.5, 0.5, 12 * 60.0};
    EXPECT_EQ(StudioModel::ritualStatusFor(ritual), "Утро · Работа · 08:00");
    ritual.elapsed = nan;
    // NaN counts as nothing elapsed, hence the first step. The 20:00 also shows that the time left
    // is that of the whole ritual, not of the step.
    EXPECT_EQ(StudioModel::ritualStatusFor(ritual), "Утро · Разогрев · 20:00");

    // A 30-minute journey at its phase boundaries.
    const struct {
        // A share of the 1800 seconds. 0.19 is 342 seconds, leaving 1458, or 24:18. At exactly 0.2
        // the next phase has already begun, and past the end the time left stays at 00:00.
        double share;
        const char* status;
    } journeys[] = {{0.19, "Горизонт · Настройка · 24:18"},
                    {0.2, "Горизонт · Созерцание · 24:00"},
                    {0.85, "Горизонт · Возвращение · 04:30"},
                    {1.0, "Горизонт · Завершено · 00:00"},
                    {1.5, "Горизонт · Завершено · 00:00"}};
    for (const auto& j : journeys) {
        const JourneyRun run{SoundJourney::horizon, 1800.0, 1800.0 * j.share};
        EXPECT_EQ(StudioModel::journeyStatusFor(run), QString::fromUtf8(j.status)) << j.share;
    }
    // A journey of zero length reads as finished.
    EXPECT_EQ(StudioModel::journeyStatusFor({SoundJourney::imagery, 0.0, 0.0}),
              "Внутренний пейзаж · Завершено · 00:00");

    // The break flag has no effect while no cycle runs.
    EXPECT_EQ(StudioModel::cycleLabelFor(false, true), "");
    EXPECT_EQ(StudioModel::cycleLabelFor(true, false), "ФОКУС-СЕССИЯ");
    EXPECT_EQ(StudioModel::cycleLabelFor(true, true), "ПЕРЕРЫВ");
}

TEST(StudioModelTest, SidebarAndTopBarFollowTheSessionAndWriteOnlyTheirFlags) {
    UiSession s;
    ViewState view;
    StudioModel studio(*s.session, view);
    s.clock.setLocalHour(7.5);
    EXPECT_EQ(studio.dayLine(), "Утро · 07:30");
    ASSERT_EQ(studio.scenes().size(), 4);
    // Scenes are addressed by position: selectScene() takes the same index as this list.
    EXPECT_EQ(studio.scenes().at(2).toMap().value("name"), "Сон");
    EXPECT_EQ(studio.scenes().at(2).toMap().value("symbol"), "moon.stars");

    QSignalSpy changed(&studio, &StudioModel::changed);
    studio.selectScene(1);
    EXPECT_EQ(s.session->scene(), SoundScene::relax);
    EXPECT_EQ(studio.selectedScene(), 1);
    // A lower bound, because one scene change may announce itself more than once.
    EXPECT_GE(changed.count(), 1);
    // The four scenes have indices 0 to 3, so this is the first index out of range and must leave
    // the scene alone.
    studio.selectScene(4); // nothing
    EXPECT_EQ(s.session->scene(), SoundScene::relax);

    s.session->setAdaptive(false);
    EXPECT_EQ(studio.biorhythmNote(), "Адаптация выключена");
    s.session->setAdaptive(true);
    EXPECT_EQ(studio.biorhythmNote(), "Звук следует расписанию");

    EXPECT_EQ(studio.ritualStatus(), "");
    EXPECT_EQ(studio.journeyStatus(), "");
    // The sidebar opens nothing itself. It leaves a request with the programmes controller, and
    // for the sleep calendar a flag in the view state.
    studio.openRituals();
    EXPECT_TRUE(s.session->programmes().ritualsRequested());
    studio.openSleepCalendar();
    EXPECT_TRUE(view.sleepOpen());

    s.session->startPomodoro();
    EXPECT_EQ(studio.cycleLabel(), "ФОКУС-СЕССИЯ");
    s.session->programmes().startJourney(SoundJourney::stillness);
    // Only the name and the first phase are compared; the time left is not.
    EXPECT_TRUE(studio.journeyStatus().startsWith("Тихая опора · Настройка · "));
}

TEST(StudioPlayerTextsTest, ARitualOutranksAJourneyWhichOutranksTheScene) {
    // All three sources are passed at once, so the result shows which one wins. The later calls
    // take them away one by one with nullopt.
    EXPECT_EQ(
        StudioPlayerModel::titleFor(QString("Шаг"), SoundJourney::kindness, SoundScene::sleep),
        "Шаг");
    EXPECT_EQ(StudioPlayerModel::subtitleFor(QString("Ритуал"), SoundJourney::kindness,
                                             SoundScene::sleep),
              "Ритуал");
    EXPECT_EQ(StudioPlayerModel::titleFor(std::nullopt, SoundJourney::kindness, SoundScene::sleep),
              "Тёплый свет");
    EXPECT_EQ(
        StudioPlayerModel::subtitleFor(std::nullopt, SoundJourney::kindness, SoundScene::sleep),
        "Камерная мелодия");
    EXPECT_EQ(
        StudioPlayerModel::subtitleFor(std::nullopt, SoundJourney::imagery, SoundScene::sleep),
        "Пространственные созвучия");
    EXPECT_EQ(StudioPlayerModel::titleFor(std::nullopt, std::nullopt, SoundScene::flow), "Поток");
    EXPECT_EQ(StudioPlayerModel::subtitleFor(std::nullopt, std::nullopt, SoundScene::sleep),
              "День закончился. Можно замедлиться.");
    EXPECT_EQ(StudioPlayerModel::statusTextFor(false), "ПРОСТРАНСТВО ДЛЯ ТЕБЯ");
    EXPECT_EQ(StudioPlayerModel::statusTextFor(true), "ПРОСТРАНСТВО ЗВУЧИТ");
}

TEST(StudioPlayerTextsTest, HintLineWithATimerTheCycleAndTheHotKey) {
    const struct {
        // A running timer replaces the key hint, even with the hot key on. Minutes do not fold
        // into hours, so 5400 seconds read 90:00. Part seconds round up, 299.2 to 05:00, and a
        // negative rest reads 00:00.
        std::optional<double> remaining;
        bool pomodoro, breakTime, hotKey;
        const char* hint;
    } cases[] = {
        {std::nullopt, false, false, false, "ПРОБЕЛ — ИГРАТЬ / ПАУЗА"},
        {std::nullopt, false, false, true, "CTRL+ALT+SUPER+ПРОБЕЛ — ПАУЗА В ЛЮБОМ ОКНЕ"},
        {5400.0, false, false, true, "Осталось · 90:00"},
        {1500.0, true, false, false, "Фокус · 25:00"},
        {299.2, true, true, false, "Перерыв · 05:00"},
        {-3.0, false, false, false, "Осталось · 00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StudioPlayerModel::hintFor(c.remaining, c.pomodoro, c.breakTime, c.hotKey),
                  QString::fromUtf8(c.hint))
            << c.hint;
}

TEST(StudioPlayerTextsTest, SliderReadingsInWholePercent) {
    // Percentages are cut, not rounded: 0.505 reads 50 here and 0.657 reads 65 below, where
    // rounding would give 66.
    EXPECT_EQ(StudioPlayerModel::movementValueFor("Умеренно", 0.505), "Умеренно, 50 процентов");
    EXPECT_EQ(StudioPlayerModel::movementValueFor("Живо", 1.0), "Живо, 100 процентов");
    EXPECT_EQ(StudioPlayerModel::balanceTextFor(1.0), "100%");
    EXPECT_EQ(StudioPlayerModel::balanceTextFor(0.657), "65%");
    // NaN reads as zero instead of reaching the conversion to a whole number.
    EXPECT_EQ(StudioPlayerModel::balanceTextFor(nan), "0%");
    EXPECT_EQ(SoundFieldModel::accessibleValueFor("Спокойно", 0.657),
              "Движение: Спокойно. Музыки: 65 процентов.");
}

TEST(MovementSummaryTest, OneWordForTheFourMusicalLayers) {
    // Layers are compared with the pad, not with each other. In the first case 0.49 and 0.514 lie
    // 0.024 apart, but each is within 0.014 of the pad's 0.5; in the second, 0.515 is too far and
    // makes it an own mix. The word follows the level: 0.33 is still calm, a full third is
    // moderate. A NaN melody is passed over, while a NaN pad gives the middle word.
    const struct {
        double pad, melody, bass, drums;
        const char* word;
    } cases[] = {
        {0.5, 0.51, 0.49, 0.514, "Умеренно"}, {0.5, 0.5, 0.515, 0.5, "Свой микс"},
        {0.2, 0.21, 0.21, 0.21, "Спокойно"},  {0.33, 0.33, 0.33, 0.33, "Спокойно"},
        {0.67, 0.67, 0.67, 0.67, "Живо"},     {1.0 / 3, 1.0 / 3, 1.0 / 3, 1.0 / 3, "Умеренно"},
        {nan, 0.1, 0.9, 0.5, "Умеренно"},     {0.9, nan, 0.9, 0.9, "Живо"},
    };
    for (const auto& c : cases) {
        Mix mix;
        mix.padShape.complexity = c.pad;
        mix.melodyShape.complexity = c.melody;
        mix.bassShape.complexity = c.bass;
        mix.drumsShape.complexity = c.drums;
        EXPECT_EQ(musicMovementSummary(mix), QString::fromUtf8(c.word)) << c.pad << ' ' << c.bass;
    }
}

TEST(StudioPlayerModelTest, SlidersMoveTheSoundExceptDuringARitualAndTheReleaseSavesAtOnce) {
    UiSession s;
    ViewState view;
    StudioPlayerModel player(*s.session, view);
    player.setMovement(0.8);
    EXPECT_DOUBLE_EQ(s.session->character(), 0.8);
    // One movement value goes to the session's character and on into the layers' complexity.
    EXPECT_DOUBLE_EQ(s.session->mix().shape(SoundLayer::bass).complexity, 0.8);
    EXPECT_EQ(player.movementSummary(), "Живо");
    EXPECT_NE(s.store.realValue("character"), 0.8) << "a drag's steps wait for the pause";
    // The end of a drag writes the value out at once instead of waiting for the pause.
    player.movementReleased();
    EXPECT_DOUBLE_EQ(s.store.realValue("character"), 0.8);

    player.setBalance(0.3);
    EXPECT_DOUBLE_EQ(s.session->balance(), 0.3);
    EXPECT_EQ(player.balanceText(), "30%");

    s.session->programmes().startRitual(twoSteps());
    ASSERT_TRUE(player.locked());
    // Read after the ritual has started, so that a change made by the start itself is not taken
    // for one made by the slider.
    const double character = s.session->character();
    // Both setters are ignored without an error while a ritual runs; the hint below tells the user
    // why.
    player.setMovement(0.1);
    player.setBalance(0.9);
    EXPECT_EQ(s.session->character(), character);
    EXPECT_DOUBLE_EQ(s.session->balance(), 0.3);
    // During a ritual the step is the title and the ritual's name moves to the subtitle.
    EXPECT_EQ(player.title(), "Разогрев");
    EXPECT_EQ(player.subtitle(), "Утро");
    EXPECT_EQ(player.movementHint(),
              "Движение задаёт ритуал. Заверши его, чтобы менять настройку.");
}

TEST(StudioPlayerModelTest, PillsTimerAndVolume) {
    UiSession s;
    ViewState view;
    StudioPlayerModel player(*s.session, view);
    s.session->modes().select(SoundScene::sleep);
    EXPECT_TRUE(player.sleepPillShown());
    s.session->modes().select(SoundScene::focus);
    EXPECT_FALSE(player.sleepPillShown());
    s.session->setAdaptive(false);
    EXPECT_FALSE(player.biorhythmPillShown());

    player.openSleepWindow();
    EXPECT_TRUE(view.sleepOpen());
    EXPECT_FALSE(player.timerActive());
    // setTimer() takes minutes, while the hint counts minutes and seconds: 90 becomes 90:00.
    s.session->setTimer(90);
    EXPECT_TRUE(player.timerActive());
    EXPECT_EQ(player.hintLine(), "Осталось · 90:00");

    player.setVolume(0.25);
    EXPECT_DOUBLE_EQ(s.session->volume(), 0.25);
    player.togglePlay();
    EXPECT_TRUE(s.session->playing());
    // Symbol and label name what the next press does, so they say pause while the sound plays.
    EXPECT_EQ(player.playSymbol(), "pause.fill");
    EXPECT_EQ(player.playLabel(), "Пауза");

    // Counted from the current size, so the test does not depend on how many favourites a session
    // starts with.
    const auto before = s.session->favorites().size();
    player.saveFavorite();
    EXPECT_EQ(s.session->favorites().size(), before + 1);
}

TEST(TimerPopoverTest, OneFlagOpensItAtTheButtonThatAskedSoOnlyOneShows) {
    UiSession s;
    ViewState view;
    StudioPlayerModel player(*s.session, view);
    QSignalSpy flag(&view, &ViewState::timerOpenChanged);
    // The opening call also records which button asked, and the popover takes its place from that
    // anchor.
    player.toggleTimer();
    EXPECT_TRUE(view.timerOpen());
    EXPECT_EQ(view.timerAnchor(), ViewState::StudioPlayerTimer);
    view.toggleTimerFrom(ViewState::ModePlayerTimer); // a second press anywhere closes it
    EXPECT_FALSE(view.timerOpen());
    view.toggleTimer();
    EXPECT_TRUE(view.timerOpen());
    // Reopened without naming a button, the popover sits at the mode player's timer.
    EXPECT_EQ(view.timerAnchor(), ViewState::ModePlayerTimer);
    // Opened, closed and opened again: each toggle signals exactly once.
    EXPECT_EQ(flag.count(), 3);
}

TEST(SoundFieldTest, APointMapsToBalanceAcrossAndMovementUp) {
    // A margin of 16 on each side leaves 368 by 64 points. The point (108, 32) gives 92 / 368 =
    // 0.25 for the balance and, as movement grows upwards, 1 - 16 / 64 = 0.75. Points outside are
    // held to the edge, and NaN gives zero for both values.
    const QSizeF pad(400, 96);
    const struct {
        QPointF point;
        double balance, movement;
    } cases[] = {{{16, 16}, 0, 1},   {{384, 80}, 1, 0},  {{200, 48}, 0.5, 0.5},  {{-50, 200}, 0, 0},
                 {{500, -10}, 1, 1}, {{nan, nan}, 0, 0}, {{108, 32}, 0.25, 0.75}};
    for (const auto& c : cases) {
        const SoundFieldValues v = SoundFieldMapping::valuesAt(c.point, pad);
        EXPECT_DOUBLE_EQ(v.balance, c.balance) << c.point.x() << ',' << c.point.y();
        EXPECT_DOUBLE_EQ(v.movement, c.movement) << c.point.x() << ',' << c.point.y();
        // The way back is checked only for points inside the field. A point held to an edge has
        // lost its original place, and NaN never equals itself.
        if (std::isfinite(c.point.x()) && c.balance > 0 && c.balance < 1) {
            EXPECT_EQ(SoundFieldMapping::puckCentre(v.balance, v.movement, pad), c.point);
        }
    }
    // Too small for its margins: divides by one point.
    const SoundFieldValues tiny = SoundFieldMapping::valuesAt({16.5, 16.25}, {20, 20});
    // 20 points minus two margins of 16 is negative, so the span becomes one point: 16.5 - 16
    // gives 0.5 and 1 - (16.25 - 16) gives 0.75.
    EXPECT_DOUBLE_EQ(tiny.balance, 0.5);
    EXPECT_DOUBLE_EQ(tiny.movement, 0.75);
}

TEST(SoundFieldTest, ATouchWritesBalanceThenMovementAndNothingDuringARitual) {
    UiSession s;
    SoundFieldModel field(*s.session);
    QStringList writes;
    // Both handlers append to one list, so it shows the order of the writes as well as their
    // number.
    QObject::connect(s.session.get(), &Session::balanceChanged, [&] { writes << "balance"; });
    QObject::connect(s.session.get(), &Session::characterChanged, [&] { writes << "movement"; });

    field.touch({384, 16}, {400, 96});
    EXPECT_EQ(writes, (QStringList{"balance", "movement"}));
    EXPECT_DOUBLE_EQ(field.balance(), 1.0);
    EXPECT_DOUBLE_EQ(field.character(), 1.0);
    EXPECT_EQ(field.accessibleValue(), "Движение: Живо. Музыки: 100 процентов.");
    // As with the sliders, a touch changes the sound at once but is stored only when the edit
    // ends.
    EXPECT_NE(s.store.realValue("character"), 1.0);
    field.editEnded();
    EXPECT_DOUBLE_EQ(s.store.realValue("character"), 1.0);

    // A nudge is relative to the current values: 1 - 0.25 and 1 - 0.5.
    field.nudge(-0.25, -0.5);
    EXPECT_DOUBLE_EQ(field.balance(), 0.75);
    EXPECT_DOUBLE_EQ(field.character(), 0.5);

    s.session->programmes().startRitual(twoSteps());
    ASSERT_TRUE(field.locked());
    // Starting the ritual may itself change balance or movement, so the list is emptied and the
    // mix read only afterwards.
    writes.clear();
    const Mix mix = s.session->mix();
    const double balance = s.session->balance();
    // The lower left corner would set both values to zero if the lock let it through.
    field.touch({16, 80}, {400, 96});
    field.nudge(0.1, 0.1);
    EXPECT_EQ(s.session->mix(), mix);
    EXPECT_EQ(s.session->balance(), balance);
    EXPECT_TRUE(writes.isEmpty());
    EXPECT_EQ(field.hint(), "Полем управляет ритуал. Заверши его, чтобы менять движение и баланс.");
    // The puck follows the ritual's own blend.
    EXPECT_DOUBLE_EQ(field.balance(), s.session->effectiveBalance());
}

TEST(TuningDrawerTextsTest, PaletteChipIsTheSeedsBand) {
    const struct {
        // The cases fit seed * 10 / 1048576 rounded down. The first boundary lies at 104857.6, so
        // 104857 is still chip 0 and 104858 is chip 1. Seeds outside the range take the nearest
        // end.
        std::int64_t seed;
        int chip;
    } cases[] = {{0, 0},      {1048575, 9}, {524288, 5},   {-1, 0},
                 {104858, 1}, {104857, 0},  {5'000'000, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(TuningDrawerModel::paletteChip(c.seed), c.chip) << c.seed;
}

TEST(TuningDrawerTextsTest, WarmthShowsInvertedAndAMoveWritesTheComplement) {
    // The stored warmth of 0.76 is shown as 1 - 0.76 = 0.24; melody is shown as stored.
    ModeTuning tuning{0.3, 0.4, 0.76, 0.9};
    EXPECT_DOUBLE_EQ(TuningDrawerModel::shownValue(tuning, TuningDrawerModel::Warmth), 0.24);
    EXPECT_DOUBLE_EQ(TuningDrawerModel::shownValue(tuning, TuningDrawerModel::Melody), 0.3);
    const ModeTuning warmer = TuningDrawerModel::moved(tuning, TuningDrawerModel::Warmth, 0.9);
    EXPECT_DOUBLE_EQ(warmer.warmth, 1.0 - 0.9);
    // moved() returns a new tuning and leaves its argument alone, so this call starts from the
    // original values again and differs from them only in nature.
    EXPECT_EQ(TuningDrawerModel::moved(tuning, TuningDrawerModel::Nature, 0.1),
              (ModeTuning{0.3, 0.4, 0.76, 0.1}));
}

TEST(TuningDrawerTextsTest, TheRhythmSliderOnlyWhereTheModeHasDrumsOrPulse) {
    // Goes through all modes, so a newly added one has to fit one of the three groups below or
    // this test fails.
    for (const SoundMode mode : allSoundModes) {
        const auto sliders = TuningDrawerModel::slidersFor(modeData(mode));
        QStringList titles;
        for (const auto& s : sliders)
            titles << s.title;
        QString rhythm = "Ритм";
        // Sleep has neither drums nor pulse, so its slider is left out altogether and the list is
        // one shorter.
        if (mode == SoundMode::sleep) rhythm.clear();
        if (mode == SoundMode::depth || mode == SoundMode::space || mode == SoundMode::threshold)
            rhythm = "Пульсация";
        QStringList expected{"Мелодия"};
        if (!rhythm.isEmpty()) expected << rhythm;
        expected << "Тембр"
                 << "Звуки природы";
        EXPECT_EQ(titles, expected) << rawValue(mode).toStdString();
    }
    const auto sliders = TuningDrawerModel::slidersFor(modeData(SoundMode::gather));
    // Index 2 is the timbre only in a mode that has a rhythm slider, as gather does; for sleep it
    // would be nature.
    EXPECT_EQ(TuningDrawerModel::hintFor(sliders.at(2)), "Мягче — Яснее");
    EXPECT_TRUE(sliders.at(2).inverse);
}

TEST(TuningDrawerModelTest, SlidersRecomposeThroughTheModeAndADetachedModeIgnoresThem) {
    UiSession s;
    TuningDrawerModel drawer(*s.session);
    s.session->modes().setMode(SoundMode::flow);
    // Kept to show that a recomposition changes the mix but not the seed.
    const int seed = s.session->mix().seed;
    const Mix before = s.session->mix();

    drawer.setTuningValue(TuningDrawerModel::Warmth, 0.9);
    EXPECT_DOUBLE_EQ(s.session->modes().modeTuning().warmth, 1.0 - 0.9);
    // values() is indexed by the same constants that setTuningValue() takes, and holds the shown
    // value, not the stored complement.
    EXPECT_DOUBLE_EQ(drawer.values().at(TuningDrawerModel::Warmth).toDouble(), 0.9);
    EXPECT_NE(s.session->mix(), before) << "the recipe composed again";
    EXPECT_EQ(s.session->mix().seed, seed);
    EXPECT_TRUE(s.session->modes().modeConfigured());

    drawer.setHeadphones(true);
    EXPECT_TRUE(drawer.headphones());
    drawer.resetTuning();
    EXPECT_EQ(s.session->modes().modeTuning(), modeData(SoundMode::flow).defaultTuning);

    Mix own = s.session->mix();
    // Picks a value on the far side of 0.5, so the mix is sure to differ. This change by hand is
    // what detaches it from the mode.
    own.rain = own.rain > 0.5 ? 0.1 : 0.9;
    s.session->setMix(own);
    ASSERT_FALSE(drawer.modeConfigured());
    const ModeTuning tuning = s.session->modes().modeTuning();
    // With the mode detached, all three calls must do nothing. The headphones therefore stay on,
    // as they were set before resetTuning().
    drawer.setTuningValue(TuningDrawerModel::Melody, 0.05);
    drawer.setHeadphones(false);
    drawer.resetTuning();
    EXPECT_EQ(s.session->modes().modeTuning(), tuning);
    EXPECT_TRUE(s.session->modes().modeHeadphones());
    EXPECT_EQ(s.session->mix(), own);
}

TEST(TuningDrawerModelTest, StyleKeepsTheMoodMoodKeepsTheStyleAndPaletteMovesTheSeed) {
    UiSession s;
    TuningDrawerModel drawer(*s.session);
    s.session->modes().setMode(SoundMode::gather);
    drawer.setMood(0.8);
    drawer.chooseStyle(1);
    // The style comes first in the pair and the mood second; each setter must carry the other's
    // value over.
    EXPECT_EQ(s.session->modes().musicalIntent(), (MusicalIntent{1, 0.8}));
    EXPECT_EQ(drawer.styleDetail(), "Свинг, вопрос и ответ, цветные созвучия");
    drawer.setMood(0.2);
    EXPECT_EQ(s.session->modes().musicalIntent(), (MusicalIntent{1, 0.2}));

    ASSERT_EQ(drawer.paletteNames().size(), 10);
    drawer.selectPalette(7);
    EXPECT_EQ(drawer.selectedPalette(), 7);
    // Choosing a palette moves the seed into that band, and the drawer's chip must agree with
    // MusicPalette about where the band lies.
    EXPECT_EQ(MusicPalette::band(s.session->mix().seed), 7);
    // Unlike the rain changed by hand in the test above, a new palette keeps the mix attached to
    // its mode.
    EXPECT_TRUE(s.session->modes().modeConfigured());
}

TEST(TuningDrawerModelTest, AProgrammeLocksPaletteAndCharacterAndTheSlidersChangeOnlyWithTheMode) {
    UiSession s;
    TuningDrawerModel drawer(*s.session);
    QSignalSpy sliders(&drawer, &TuningDrawerModel::slidersChanged);
    s.session->modes().setMode(SoundMode::sleep);
    EXPECT_EQ(drawer.sliders().size(), 3);
    s.session->modes().setModeTuning({0.2, 0.2, 0.2, 0.2});
    s.session->modes().setMode(SoundMode::depth);
    EXPECT_EQ(drawer.sliders().size(), 4);
    EXPECT_EQ(drawer.sliders().at(1).toMap().value("title"), "Пульсация");
    // Two mode changes, two signals. The tuning change between them must stay silent, or a view
    // repeating over the list would rebuild its sliders in the middle of a drag.
    EXPECT_EQ(sliders.count(), 2);

    EXPECT_FALSE(drawer.locked());
    s.session->programmes().startJourney(SoundJourney::horizon);
    EXPECT_TRUE(drawer.locked());
    const int seed = s.session->mix().seed;
    const MusicalIntent intent = s.session->modes().musicalIntent();
    // Three chips further, modulo ten, is never the current one, so an unchanged seed proves the
    // lock and not a choice of the same palette.
    drawer.selectPalette((TuningDrawerModel::paletteChip(seed) + 3) % 10);
    drawer.chooseStyle(3);
    EXPECT_EQ(s.session->mix().seed, seed);
    EXPECT_EQ(s.session->modes().musicalIntent(), intent);
}

TEST(ProgrammeCardTest, ARitualOfTwoTenMinuteStepsTwelveMinutesIn) {
    // The bar measures the step, the clock the whole ritual: 720 seconds are 120 into the second
    // step of 600, with 08:00 of 20:00 left.
    const RitualRun run{twoSteps(), Mix{}, 0.5, 0.5, 12 * 60.0};
    EXPECT_EQ(ProgrammeCardModel::ritualCard(run),
              (ProgrammeCardModel::Card{"Утро", "08:00", "Работа", 120.0, 600.0}));
}

TEST(ProgrammeCardTest, AJourneyKeepsItsBarFullPastItsEnd) {
    const struct {
        // Only the bar is held between 0 and 1800. The clock takes the raw value, so five seconds
        // before the start it reads 30:05 while the bar stays at zero.
        double elapsed;
        ProgrammeCardModel::Card card;
    } cases[] = {
        {360, {"Тихая опора", "24:00", "Созерцание", 360, 1800}},
        {1800, {"Тихая опора", "00:00", "Завершено", 1800, 1800}},
        {2500, {"Тихая опора", "00:00", "Завершено", 1800, 1800}},
        {-5, {"Тихая опора", "30:05", "Настройка", 0, 1800}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgrammeCardModel::journeyCard({SoundJourney::stillness, 1800, c.elapsed}),
                  c.card)
            << c.elapsed;
}

TEST(ProgrammeCardTest, ShownOnlyWhileAProgrammeRunsAndItsButtonEndsItAndPauses) {
    UiSession s;
    ProgrammeCardModel card(s.session->programmes());
    EXPECT_FALSE(card.shown());
    s.session->programmes().startRitual(twoSteps());
    ASSERT_TRUE(s.session->playing());
    EXPECT_TRUE(card.shown());
    EXPECT_TRUE(card.ritual());
    EXPECT_EQ(card.title(), "Утро");
    EXPECT_EQ(card.endTitle(), "Завершить ритуал");
    EXPECT_EQ(card.progressLabel(), "Текущий этап ритуала");

    // Attached after the ritual has started, so it counts only what end() sets off.
    QSignalSpy changed(&card, &ProgrammeCardModel::changed);
    card.end();
    EXPECT_FALSE(s.session->programmes().ritual().has_value());
    // Ending a programme also pauses, so the sound does not go on without it.
    EXPECT_FALSE(s.session->playing());
    EXPECT_FALSE(card.shown());
    EXPECT_GE(changed.count(), 1);

    s.session->programmes().startJourney(SoundJourney::timeless);
    // The same card now serves a journey; the button's title is chosen by the kind of programme
    // that runs.
    EXPECT_EQ(card.endTitle(), "Завершить программу");
    EXPECT_EQ(card.detail(), "Настройка");
    card.end();
    EXPECT_FALSE(s.session->programmes().journey().has_value());
    EXPECT_FALSE(s.session->playing());
}

} // namespace
} // namespace selvo
