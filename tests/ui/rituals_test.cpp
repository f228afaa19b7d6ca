// The rituals sheet without a window: the working copy and its step rows, the library, saving
// and starting, and the running ritual's panel.
#include "session/ModesController.h"
#include "session/ProgrammesController.h"
#include "ui/programmes/RitualEditorState.h"
#include "ui/programmes/RitualsModel.h"
#include "ui_session.h"

#include "model/MusicTheme.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace selvo {
namespace {

using test::UiSession;

// Each test gets a fresh session with the sheet's model on top of it. The members are built in the
// order they stand: the session first, then the model that takes it, then the editor state the
// model hands out, and last the tester that watches the editor. They go in reverse, so the tester
// is gone before the model it listens through.
class RitualsTest : public ::testing::Test {
  protected:
    UiSession s;
    Session& session = *s.session;
    RitualsModel model{session.programmes(), session};
    RitualEditorState& editor = *model.editor();
    // Checks the row signals and indexes after each change a test makes. In Fatal mode an
    // inconsistent one ends the whole process, so even a test without its own row checks can't
    // pass over a broken insert, move or removal.
    QAbstractItemModelTester tester{&editor, QAbstractItemModelTester::FailureReportingMode::Fatal};

    QVariant row(int r, RitualEditorState::Role role) const {
        return editor.data(editor.index(r), role);
    }
};

// Minutes are cut, not rounded: 59.9 s is still 0 and 3599 s is 59. Negative time counts as none,
// and hours run on past a day, so 90000 s reads as 25.
TEST(RitualTextsTest, DurationsCountWholeMinutesAndStepsAreAlwaysEtapa) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0, "0 мин"},          {59.9, "0 мин"},      {-120, "0 мин"},
                 {3599, "59 мин"},      {3600, "1 ч 0 мин"},  {5400, "1 ч 30 мин"},
                 {27000, "7 ч 30 мин"}, {90000, "25 ч 0 мин"}};
    for (const auto& c : cases)
        EXPECT_EQ(RitualsModel::durationLabel(c.seconds), QString::fromUtf8(c.text)) << c.seconds;

    RitualDefinition three = RitualDefinition::library().front();
    // Cuts or pads to three steps whatever the built-in ritual holds, so the totals below don't
    // depend on the library: 3 × 30 = 90 minutes.
    three.steps.resize(3, three.steps.front());
    for (RitualStep& step : three.steps)
        step.minutes = 30;
    EXPECT_EQ(RitualsModel::libraryDetail(three), "1 ч 30 мин · 3 этапа");
    EXPECT_EQ(RitualsModel::summaryFor(three), "3 этапа · 1 ч 30 мин · переходы по 12 секунд");
    three.steps.resize(1);
    EXPECT_EQ(RitualsModel::libraryDetail(three), "30 мин · 1 этапа");
}

TEST(RitualTextsTest, TheStepCardReadsItsNumberMovementAndBalance) {
    EXPECT_EQ(RitualEditorState::numberText(1), "01");
    EXPECT_EQ(RitualEditorState::numberText(12), "12");
    // The percentage is cut as well: 0.999 gives 99, so 100 stands for a full balance only.
    EXPECT_EQ(RitualEditorState::balanceText(0.999), "Шум ↔ музыка · 99%");
    const struct {
        double theme;
        // The stored theme is a double cut toward zero: 5.9 is entry 5 and -0.5 is entry 0.
        // Results outside 0 to 6 give -1. NaN must be caught before the conversion, as casting it
        // to int is undefined.
        int index;
    } themes[] = {{0, 0}, {5.9, 5}, {6, 6}, {7, -1}, {-0.5, 0}, {-1, -1}, {std::nan(""), -1}};
    for (const auto& c : themes)
        EXPECT_EQ(RitualEditorState::themeIndex(c.theme), c.index) << c.theme;
}

TEST_F(RitualsTest, TheSheetOpensOnTheFirstBuiltInRitualAndEveryOpeningStartsAfresh) {
    const RitualDefinition first = RitualDefinition::library().front();
    EXPECT_EQ(editor.id(), first.id);
    EXPECT_EQ(editor.name(), first.name);
    EXPECT_EQ(editor.count(), static_cast<int>(first.steps.size()));
    EXPECT_EQ(model.builtIns().size(), 3);
    EXPECT_EQ(model.builtIns().front().toMap().value("id").toString(), editor.idText());
    EXPECT_TRUE(model.customs().isEmpty());
    EXPECT_TRUE(model.valid());

    session.programmes().setRitualsRequested(true);
    // Two kinds of unsaved change: a draft name, then another ritual with a changed step. Neither
    // may outlast closing the sheet; the check of row 0 makes sure that the step rows are reset
    // along with the name and id.
    editor.setName(QStringLiteral("Черновик"));
    model.loadBuiltIn(2);
    editor.setStepMinutes(0, 3);
    session.programmes().setRitualsRequested(false);
    session.programmes().setRitualsRequested(true);
    EXPECT_EQ(editor.definition().name, first.name);
    EXPECT_EQ(editor.id(), first.id);
    EXPECT_EQ(row(0, RitualEditorState::MinutesRole).toInt(), first.steps.front().minutes);
}

TEST_F(RitualsTest, NewTakesTheCurrentSoundAsItsOneStep) {
    // Selected before the ritual is made, because the new step reads its intent, mix and balance
    // from the session at that moment.
    session.modes().select(SoundScene::sleep);
    QSignalSpy edited(&model, &RitualsModel::editorChanged);
    model.newRitual();
    // At least one signal, not exactly one: filling the working copy may announce several changes.
    EXPECT_GE(edited.count(), 1);
    EXPECT_EQ(editor.name(), "Мой ритуал");
    ASSERT_EQ(editor.count(), 1);
    const RitualStep& step = editor.steps().front();
    EXPECT_EQ(step.name, "Мой этап");
    EXPECT_EQ(step.minutes, 20);
    EXPECT_EQ(step.intent, RitualIntent::sleep);
    EXPECT_EQ(step.mix, session.effectiveMix());
    EXPECT_EQ(step.balance, session.effectiveBalance());
    EXPECT_FALSE(RitualDefinition::isLibraryId(editor.id()));
    EXPECT_EQ(model.summary(), "1 этапа · 20 мин · переходы по 12 секунд");
    EXPECT_FALSE(row(0, RitualEditorState::CanRemoveRole).toBool());

    // The only step stays; a second one makes both removable.
    editor.removeStep(0);
    EXPECT_EQ(editor.count(), 1);
    model.addCurrent();
    EXPECT_TRUE(row(0, RitualEditorState::CanRemoveRole).toBool());
    EXPECT_EQ(row(1, RitualEditorState::NumberRole).toString(), "02");
}

TEST_F(RitualsTest, AddingStopsAtTwelveStepsAndMovingKeepsEachRowsStep) {
    // Ends only when canAdd() turns false. The extra call after the loop shows that addCurrent()
    // keeps the limit itself and doesn't rely on the caller asking first.
    while (model.canAdd())
        model.addCurrent();
    EXPECT_EQ(editor.count(), 12);
    model.addCurrent();
    EXPECT_EQ(editor.count(), 12);
    EXPECT_EQ(row(11, RitualEditorState::NumberRole).toString(), "12");

    const QString first = row(0, RitualEditorState::StepIdRole).toString();
    const QString second = row(1, RitualEditorState::StepIdRole).toString();
    const QString last = row(11, RitualEditorState::StepIdRole).toString();
    QSignalSpy moved(&editor, &QAbstractItemModel::rowsMoved);
    // Moves past either end do nothing and emit no rowsMoved, which would otherwise announce a
    // change that never happened.
    editor.moveStepUp(0);
    editor.moveStepDown(11);
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(row(0, RitualEditorState::StepIdRole).toString(), first);
    EXPECT_EQ(row(11, RitualEditorState::StepIdRole).toString(), last);

    // A real move is announced as one rowsMoved, so a view can keep its delegates instead of
    // rebuilding them. The id travels with the step, while the number comes from the position: the
    // former first step now reads 02.
    editor.moveStepDown(0);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(row(0, RitualEditorState::StepIdRole).toString(), second);
    EXPECT_EQ(row(1, RitualEditorState::StepIdRole).toString(), first);
    EXPECT_EQ(row(1, RitualEditorState::NumberRole).toString(), "02");
    editor.moveStepUp(1);
    EXPECT_EQ(row(0, RitualEditorState::StepIdRole).toString(), first);
}

TEST_F(RitualsTest, SavingABuiltInRitualMakesOneCopyThatLaterSavesReplace) {
    // Taken before save(), which moves the editor on to the copy's own id. That new id is what
    // lets the second save replace the entry instead of adding another.
    const QUuid builtIn = editor.id();
    QSignalSpy customs(&model, &RitualsModel::customsChanged);
    model.save();
    ASSERT_EQ(model.customs().size(), 1);
    EXPECT_EQ(customs.count(), 1);
    EXPECT_NE(editor.id(), builtIn);
    EXPECT_EQ(model.customs().front().toMap().value("id").toString(), editor.idText());
    EXPECT_EQ(session.programmes().customRituals().front().id, editor.id());

    editor.setName(QStringLiteral("Моё утро"));
    model.save();
    ASSERT_EQ(model.customs().size(), 1);
    EXPECT_EQ(model.customs().front().toMap().value("name").toString(), "Моё утро");

    // Puts something else in the editor first, so the name seen after loadCustom(0) must come from
    // the saved copy. Index 1 is past the only entry and leaves the editor as it was.
    model.loadBuiltIn(0);
    model.loadCustom(0);
    EXPECT_EQ(editor.name(), "Моё утро");
    model.loadCustom(1);
    EXPECT_EQ(editor.name(), "Моё утро");
}

TEST_F(RitualsTest, AnInvalidCopyCanBeNeitherSavedNorStartedAndSaysWhy) {
    EXPECT_EQ(model.problem(), "");
    for (const char* name : {"", "   ", "\n\t"}) {
        editor.setName(QString::fromUtf8(name));
        EXPECT_FALSE(model.valid()) << name;
        EXPECT_EQ(model.problem(), "Назови ритуал: до 80 символов.") << name;
    }
    // The limit counts QString characters, not bytes: this letter takes two bytes in UTF-8, so a
    // byte count would already refuse 80 of them.
    editor.setName(QString(81, u'я'));
    EXPECT_FALSE(model.valid());
    editor.setName(QString(80, u'я'));
    EXPECT_TRUE(model.valid());
    editor.setStepName(1, QStringLiteral(" "));
    EXPECT_EQ(model.problem(), "Назови каждый этап: до 80 символов.");
    editor.setStepName(1, QStringLiteral("Пауза"));
    // The sums below rest on four steps. A fifth makes 5 × 180 = 900 minutes, or 15 hours, over
    // the limit; without it 4 × 180 = 720 minutes is the limit itself.
    ASSERT_EQ(editor.count(), 4);
    model.addCurrent();
    for (int row = 0; row < editor.count(); ++row)
        editor.setStepMinutes(row, 180);
    EXPECT_EQ(model.problem(), "Все этапы вместе — не дольше 12 часов.");
    editor.removeStep(4); // twelve hours exactly still fit
    EXPECT_EQ(model.problem(), "");
    // Both calls are refused quietly: nothing is stored or started, and no session error is
    // raised, since the sheet already shows the reason through problem().
    editor.setName(QString());
    model.save();
    model.start();
    EXPECT_TRUE(session.programmes().customRituals().empty());
    EXPECT_FALSE(session.programmes().ritualRunning());
    EXPECT_FALSE(session.error().has_value());
    editor.setName(QStringLiteral(" Вечер "));
    EXPECT_TRUE(model.valid());
}

TEST_F(RitualsTest, TheStepEditorWritesOnlyItsOwnStep) {
    model.newRitual();
    model.addCurrent();
    // A copy, so the comparison at the end still has the second step as it was before the edits to
    // the first.
    const RitualStep other = editor.steps()[1];

    // One movement value goes to two places: the step's character and the complexity of these four
    // layers. Warmth, the other part of a layer's shape checked here, must stay.
    editor.setStepMovement(0, 0.8);
    const RitualStep& step = editor.steps().front();
    EXPECT_EQ(step.character, 0.8);
    // The session's mix is what newRitual() put into the step and the editor doesn't change it, so
    // it still shows the values from before the edit.
    const Mix& before = session.effectiveMix();
    for (const SoundLayer layer :
         {SoundLayer::pad, SoundLayer::melody, SoundLayer::bass, SoundLayer::drums}) {
        EXPECT_EQ(step.mix.shape(layer).complexity, 0.8);
        EXPECT_EQ(step.mix.shape(layer).warmth, before.shape(layer).warmth);
    }
    EXPECT_EQ(row(0, RitualEditorState::MovementTextRole).toString(), "Движение · Живо");
    EXPECT_EQ(row(0, RitualEditorState::MovementValueRole).toString(), "Живо, 80 процентов");

    // Copied before the theme changes. A theme is applied on top of the step's present mix, so the
    // expected result is built from this one, and the remaining fields are compared with it.
    const RitualStep moved = editor.steps().front();
    editor.setStepTheme(0, 5); // "Дюны"
    const RitualStep& dunes = editor.steps().front();
    EXPECT_EQ(dunes.mix, apply(MusicTheme::desert, moved.mix));
    EXPECT_EQ(dunes.mix.theme, 5.0);
    EXPECT_EQ(dunes.character, moved.character);
    EXPECT_EQ(dunes.balance, moved.balance);
    EXPECT_EQ(dunes.minutes, moved.minutes);
    EXPECT_EQ(dunes.intent, moved.intent);
    EXPECT_EQ(dunes.name, moved.name);
    // One past the last theme: ignored, not clamped to the nearest as the minutes below are.
    editor.setStepTheme(0, 7);
    EXPECT_EQ(editor.steps().front().mix, dunes.mix);

    // Minutes are held between 1 and 180: 0 becomes 1 and 181 becomes 180.
    editor.setStepMinutes(0, 0);
    EXPECT_EQ(editor.steps().front().minutes, 1);
    editor.setStepMinutes(0, 181);
    EXPECT_EQ(row(0, RitualEditorState::MinutesTextRole).toString(), "180 мин");
    editor.setStepIntent(0, 3);
    EXPECT_EQ(editor.steps().front().intent, RitualIntent::flow);
    editor.setStepBalance(0, 0.999);
    EXPECT_EQ(row(0, RitualEditorState::BalanceTextRole).toString(), "Шум ↔ музыка · 99%");
    // The trailing space stays, so a name isn't trimmed under the user's hands while a second word
    // is being typed.
    editor.setStepName(0, QStringLiteral("Тише "));
    EXPECT_EQ(editor.steps().front().name, "Тише ");

    EXPECT_EQ(editor.steps()[1], other);
    // 180 minutes in the edited step and 20 in the untouched one make 200, or 3 h 20 min.
    EXPECT_EQ(model.summary(), "2 этапа · 3 ч 20 мин · переходы по 12 секунд");
}

TEST_F(RitualsTest, StartingShowsTheRunPanelThatFollowsAndEndsTheRitual) {
    EXPECT_FALSE(model.running());
    QSignalSpy run(&model, &RitualsModel::runChanged);
    model.start();
    ASSERT_TRUE(model.running());
    EXPECT_GE(run.count(), 1);
    // A copy, because it's used again below after endRitual() has ended the run.
    const RitualDefinition definition = session.programmes().ritual()->definition;
    EXPECT_EQ(model.runName(), definition.name);
    EXPECT_EQ(model.runRemaining(), Session::clock(definition.totalDuration()));
    EXPECT_EQ(model.runStep(), QStringLiteral("Этап 1 из %1 · %2")
                                   .arg(definition.steps.size())
                                   .arg(definition.steps.front().name));
    EXPECT_EQ(model.runProgress(), 0.0);
    EXPECT_EQ(model.pauseTitle(), "Пауза");

    model.skipStep();
    EXPECT_TRUE(model.runStep().startsWith("Этап 2 из "));
    model.togglePlay();
    EXPECT_EQ(model.pauseTitle(), "Продолжить");
    model.endRitual();
    EXPECT_FALSE(model.running());
    EXPECT_FALSE(session.playing());

    // The panel's clock: 59.2 s left read 01:00, 3661 s left read 61:01.
    RitualDefinition hour = definition;
    // One step of 62 minutes lasts 3720 s. The last value of a RitualRun is the time already
    // played, so 3720 - 59.2 leaves 59.2 s, shown rounded up to a full minute. With 59 s played,
    // 3661 s are left, and the clock counts 61 minutes without turning them into hours.
    hour.steps.resize(1);
    hour.steps.front().minutes = 62;
    const RitualRun almost{hour, Mix{}, 0.5, 0.5, 3720 - 59.2};
    EXPECT_EQ(Session::clock(almost.remaining()), "01:00");
    EXPECT_EQ(Session::clock(RitualRun{hour, Mix{}, 0.5, 0.5, 59}.remaining()), "61:01");
    EXPECT_NEAR(RitualsModel::runProgressFor(almost), (3720 - 59.2) / 3720, 1e-12);
    // 9999 s played is more than the ritual's 3720, and the progress stops at 1.
    EXPECT_EQ(RitualsModel::runProgressFor(RitualRun{hour, Mix{}, 0.5, 0.5, 9999}), 1.0);
}

} // namespace
} // namespace selvo
