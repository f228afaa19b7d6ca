// The drum editor over a session on stand-ins: every control writes one whole cleaned design,
// the grid follows it cell by cell, and a running programme keeps the stored design.
#include "session/ProgrammesController.h"
#include "ui/controls/DrumEditorModel.h"
#include "ui_session.h"

#include "programmes/RitualDefinition.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace selvo {
namespace {

using test::UiSession;

// Sets the kick mask alone and leaves the other drums at the defaults of DrumDesign. Bit n of a
// mask is step n, counted from 0.
DrumDesign designOf(int mode, double x, double y, std::uint32_t kick) {
    DrumDesign d;
    d.mode = mode;
    d.x = x;
    d.y = y;
    d.kick = kick;
    return d;
}

// Steps 0 and 8 are on at first (0x0101). Flipping step 5 adds bit 0x20 and gives 0x0121; flipping
// it again restores 0x0101.
TEST(DrumEditorModelTest, ACellFlipsOneStepSwitchesToTheOwnBarAndAnnouncesOnlyThatCell) {
    UiSession s;
    DrumEditorModel editor(*s.session);
    DrumGridModel& grid = *editor.grid();
    // Checks the model's signals and indexes against each other through all the edits below, and
    // logs a warning on a contradiction.
    QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::Warning);
    s.session->setDrumDesign(designOf(1, 0.3, 0.6, 0x0101));
    // Three drums of 16 steps, laid out as one list: a cell's index is 16 times its row plus its
    // step.
    ASSERT_EQ(grid.rowCount(), 48);

    // Attached after the starting design is written, so that only the toggle's own announcements
    // are counted.
    QSignalSpy cells(&grid, &QAbstractItemModel::dataChanged);
    editor.toggle(0, 5);
    EXPECT_EQ(s.session->drumDesign().kick, 0x0121u);
    EXPECT_EQ(editor.mode(), 2);
    ASSERT_EQ(cells.count(), 1);
    EXPECT_EQ(cells.last().at(0).toModelIndex().row(), 5);
    EXPECT_TRUE(grid.data(grid.index(5), DrumGridModel::OnRole).toBool());
    EXPECT_EQ(grid.data(grid.index(5), DrumGridModel::StateRole), "Включён");

    editor.toggle(0, 5);
    EXPECT_EQ(s.session->drumDesign().kick, 0x0101u);
    EXPECT_EQ(grid.data(grid.index(5), DrumGridModel::StateRole), "Выключен");

    editor.toggle(3, 0); // no such row: the design is written unchanged
    editor.toggle(0, 16);
    EXPECT_EQ(s.session->drumDesign().kick, 0x0101u);
}

// A beat is four steps and the labels count from 1: step 6 is 6 / 4 = 1 with remainder 2, hence
// beat 2, step 3.
TEST(DrumEditorModelTest, CellsReadTheirPlaceAndAreDrawnByBeat) {
    EXPECT_EQ(DrumGridModel::cellLabel(0, 6), "Бочка, доля 2, шаг 3");
    EXPECT_EQ(DrumGridModel::cellLabel(2, 15), "Хэт, доля 4, шаг 4");
    EXPECT_EQ(DrumGridModel::cellLabel(1, 0), "Малый, доля 1, шаг 1");
    for (int step = 0; step < 16; ++step) {
        // The first step of a beat (0, 4, 8, 12) is drawn stronger while off, so the beats stay
        // visible in an empty bar.
        EXPECT_EQ(DrumGridModel::fillOpacity(false, step), step % 4 == 0 ? 0.17 : 0.07) << step;
        EXPECT_EQ(DrumGridModel::fillOpacity(true, step), 1.0) << step;
    }
    EXPECT_EQ(DrumGridModel::outlineOpacity(true), 0.8);
    EXPECT_EQ(DrumGridModel::outlineOpacity(false), 0.23);

    // The arrow keys stay inside the grid.
    EXPECT_EQ(DrumGridModel::neighbour(5, 0, 1), 6);
    // Index 16 exists but belongs to the next drum, so moving right from the end of a row must
    // stay put and not wrap.
    EXPECT_EQ(DrumGridModel::neighbour(15, 0, 1), 15);
    // One row down is 16 cells further: 5 + 16 = 21.
    EXPECT_EQ(DrumGridModel::neighbour(5, 1, 0), 21);
    EXPECT_EQ(DrumGridModel::neighbour(5, -1, 0), 5);
    EXPECT_EQ(DrumGridModel::neighbour(47, 1, 0), 47);
}

TEST(DrumEditorModelTest, APresetTakesItsMasksAndTheOwnBarKeepingThePoint) {
    UiSession s;
    DrumEditorModel editor(*s.session);
    EXPECT_EQ(editor.presetNames(), (QStringList{"Мягкий карман", "Свободный шаг", "Ровный ход",
                                                 "Ломаный ход", "Полушаг", "Ночной карман"}));
    // The corners of the map carry the names of the first four presets, in the same order.
    EXPECT_EQ(editor.cornerNames(),
              (QStringList{"Мягкий карман", "Свободный шаг", "Ровный ход", "Ломаный ход"}));

    // Starts in mode 0 so that the change to mode 2 can be seen, with a point unlike any default
    // to show that it is kept.
    s.session->setDrumDesign(designOf(0, 0.3, 0.7, 0x0101));
    editor.applyPreset(3);
    const DrumDesign d = s.session->drumDesign();
    EXPECT_EQ(d.mode, 2);
    EXPECT_EQ(d.x, 0.3);
    EXPECT_EQ(d.y, 0.7);
    // Read as steps from 0, the kick falls on 0, 3, 6, 9, 11 and 14, the snare on 4, 11, 12 and
    // 15, and the hat on all sixteen.
    EXPECT_EQ(d.kick, 0x4A49u);
    EXPECT_EQ(d.snare, 0x9810u);
    EXPECT_EQ(d.hat, 0xFFFFu);

    editor.applyPreset(6); // no such preset
    EXPECT_EQ(s.session->drumDesign(), d);
}

TEST(DrumEditorModelTest, ClearingEmptiesTheBarAndKeepsModeAndPoint) {
    UiSession s;
    DrumEditorModel editor(*s.session);
    s.session->setDrumDesign(designOf(2, 0.2, 0.9, 0x0101));
    editor.clear();
    const DrumDesign d = s.session->drumDesign();
    EXPECT_EQ(d.mode, 2);
    EXPECT_EQ(d.x, 0.2);
    EXPECT_EQ(d.y, 0.9);
    // Joined by OR, the masks give zero only if all three are empty.
    EXPECT_EQ(d.kick | d.snare | d.hat, 0u);
    for (int i = 0; i < DrumGridModel::cellCount; ++i)
        EXPECT_FALSE(editor.grid()->data(editor.grid()->index(i), DrumGridModel::OnRole).toBool());
}

TEST(DrumEditorModelTest, TheMapAndSlidersWriteCleanedValuesAndTheModeOnlyTheMode) {
    UiSession s;
    DrumEditorModel editor(*s.session);
    s.session->setDrumDesign(designOf(1, 0.5, 0.5, 0x0101));

    editor.moveOnMap(0.357, 0.999);
    // Percentages are cut and not rounded: 35.7 is read as 35 and 99.9 as 99.
    EXPECT_EQ(editor.mapValue(), "Синкопы 35 процентов, плотность 99 процентов");
    EXPECT_EQ(s.session->drumDesign().mode, 1);
    EXPECT_EQ(s.session->drumDesign().kick, 0x0101u);

    // A value beyond the range is held at its end, while one that is not a number becomes the
    // middle, 0.5, and not the 0.999 set before it.
    editor.setX(1.5);
    EXPECT_EQ(editor.x(), 1.0);
    editor.setY(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(editor.y(), 0.5);

    editor.chooseMode(2);
    editor.chooseMode(0);
    editor.chooseMode(1);
    EXPECT_EQ(s.session->drumDesign(), designOf(1, 1.0, 0.5, 0x0101)) << "nothing but the mode";
    // An unknown mode falls back to 0; the mode before it was 1, so this is not simply the old
    // value left in place.
    editor.chooseMode(5);
    EXPECT_EQ(editor.mode(), 0);
}

TEST(DrumEditorModelTest, WhileAProgrammeRunsNoControlChangesWhatTheEditorShows) {
    for (const bool ritual : {true, false}) {
        UiSession s;
        DrumEditorModel editor(*s.session);
        const DrumDesign stored = designOf(2, 0.4, 0.4, 0x0101);
        s.session->setDrumDesign(stored);
        if (ritual)
            s.session->programmes().startRitual(RitualDefinition::library().front());
        else
            s.session->programmes().startJourney(SoundJourney::stillness);

        // Attached once the programme is running, so changes caused by storing the design or by
        // the start are not counted.
        QSignalSpy cells(editor.grid(), &QAbstractItemModel::dataChanged);
        editor.toggle(0, 1);
        editor.applyPreset(2);
        editor.clear();
        editor.moveOnMap(0.9, 0.9);
        editor.chooseMode(1);
        EXPECT_EQ(s.session->drumDesign(), stored) << ritual;
        EXPECT_EQ(cells.count(), 0) << ritual;
    }
}

TEST(DrumEditorModelTest, DrumsAreAudibleAboveTheThresholdAndTheNoticeSwitchesThemOn) {
    UiSession s;
    DrumEditorModel editor(*s.session);
    Mix m = s.session->mix();
    // Small but not zero, so the test shows that audibility is judged by a threshold and not by
    // comparison with silence.
    m.drums = 0.0001;
    s.session->setMix(m);
    EXPECT_FALSE(editor.drumsAudible());
    QSignalSpy changed(&editor, &DrumEditorModel::changed);
    editor.enableDrums();
    EXPECT_EQ(s.session->mix().drums, 0.24);
    EXPECT_TRUE(editor.drumsAudible());
    EXPECT_GT(changed.count(), 0);
}

} // namespace
} // namespace selvo
