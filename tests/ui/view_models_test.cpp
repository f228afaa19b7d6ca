// The window's view state and the view-models over a session on stand-ins.
#include "session/ModesController.h"
#include "session/ProgrammesController.h"
#include "ui/home/HomeModel.h"
#include "ui/home/ModePlayerModel.h"
#include "ui/shell/AppCommands.h"
#include "ui/shell/ContentModel.h"
#include "ui/shell/MiniPlayerModel.h"
#include "ui_session.h"

#include "adaptation/GlobalHotKey.h"
#include "model/ModeCatalogue.h"
#include "model/MusicTheme.h"
#include "programmes/MixRecipe.h"
#include "programmes/RitualDefinition.h"
#include "support/FakeFileDialogs.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace selvo {
namespace {

using test::FakeFileDialogs;
using test::UiSession;

// Writes the session's mix as a mix file named "Вечер" at `path`.
void writeMixFile(const QString& path, const Session& session) {
    // The file closes when this function returns, which flushes it, so a caller can import it
    // straight away.
    QFile file(path);
    // An ASSERT here only leaves this helper, not the test that called it. Callers wrap the call
    // in ASSERT_NO_FATAL_FAILURE so that they stop as well.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const auto recipe = MixRecipe::forExport("Вечер", session.mix(), 0.4, 0.6).fileData();
    ASSERT_TRUE(recipe.has_value());
    file.write(*recipe);
}

TEST(ViewStateTest, StartsOnTheMusicTabAndSignalsOnlyRealChanges) {
    ViewState state;
    EXPECT_EQ(state.section(), "Музыка");
    EXPECT_FALSE(state.timerOpen());
    EXPECT_FALSE(state.sleepOpen());
    EXPECT_EQ(state.rhythmPage(), 0);
    EXPECT_EQ(state.expandedLayerIndex(), -1);

    QSignalSpy timer(&state, &ViewState::timerOpenChanged);
    QSignalSpy layer(&state, &ViewState::expandedLayerChanged);
    state.toggleTimer();
    // The toggle has already opened the timer, so setting the same value adds no signal and the
    // count stays at 1.
    state.setTimerOpen(true);
    EXPECT_EQ(timer.count(), 1);
    state.toggleTimer();
    EXPECT_FALSE(state.timerOpen());
    EXPECT_EQ(timer.count(), 2);

    state.setExpandedLayerIndex(6);
    EXPECT_EQ(state.expandedLayer(), SoundLayer::drums);
    // Index 8 names no layer and reads as none, which is a change from drums. The -3 below also
    // reads as none, so the count stops at 2.
    state.setExpandedLayerIndex(8);
    EXPECT_EQ(state.expandedLayer(), std::nullopt);
    state.setExpandedLayerIndex(-3);
    EXPECT_EQ(layer.count(), 2);
}

TEST(ContentModelTest, TheDrawerWidensTheWindowAndAllSettingsOpensTheStudioInOneStep) {
    UiSession s;
    // Models take the session by reference, so each test declares them after it; locals are
    // destroyed in reverse order and the model goes first.
    ContentModel root(*s.session);
    QSignalSpy flags(&root, &ContentModel::flagsChanged);
    EXPECT_EQ(root.minimumWidth(), 760);
    EXPECT_EQ(root.minimumHeight(), 740);

    root.openTuning();
    EXPECT_EQ(root.minimumWidth(), 1060);
    root.openTuning(); // the tuning button never closes the drawer
    EXPECT_TRUE(root.tuningOpen());
    EXPECT_EQ(flags.count(), 1);

    // The drawer closes and the studio opens under a single signal: the count goes from 1 to 2,
    // not to 3. With the drawer gone the minimum width falls from 1060 back to 760.
    root.openAllSettings();
    EXPECT_FALSE(root.tuningOpen());
    EXPECT_TRUE(root.studioOpen());
    EXPECT_EQ(root.minimumWidth(), 760);
    EXPECT_EQ(flags.count(), 2);

    root.closeStudio();
    EXPECT_FALSE(root.studioOpen());
}

TEST(ContentModelTest, TheBackdropClosesTheDrawerAtOnceWhileItsButtonsSlideIt) {
    UiSession s;
    ContentModel root(*s.session);
    root.openTuning();
    EXPECT_TRUE(root.tuningAnimated());
    // Leaves the animation flag off. The flag must not stick, so the drawer is opened again and
    // closed by its button, after which it has to read true.
    root.dismissTuning();
    EXPECT_FALSE(root.tuningOpen());
    EXPECT_FALSE(root.tuningAnimated());
    root.openTuning();
    root.closeTuning();
    EXPECT_FALSE(root.tuningOpen());
    EXPECT_TRUE(root.tuningAnimated());
}

TEST(ContentModelTest, TheStationOpensOnTheTabOfItsLink) {
    UiSession s;
    ContentModel root(*s.session);
    root.openStation(1);
    EXPECT_TRUE(root.stationOpen());
    EXPECT_EQ(root.stationTab(), 1);
    root.closeStation();
    root.openStation(0);
    EXPECT_EQ(root.stationTab(), 0);
    // There is no tab 7, and the station shows tab 0 instead of taking the number over.
    root.openStation(7);
    EXPECT_EQ(root.stationTab(), 0);
}

TEST(ContentModelTest, DrumsAreAudibleOnlyAboveTheThreshold) {
    EXPECT_FALSE(ContentModel::drumsAudibleAt(0.0));
    // The threshold itself still counts as silent; the comparison is strict. NaN compares false
    // with everything and so is silent too.
    EXPECT_FALSE(ContentModel::drumsAudibleAt(0.0001));
    EXPECT_TRUE(ContentModel::drumsAudibleAt(0.00011));
    EXPECT_FALSE(ContentModel::drumsAudibleAt(std::numeric_limits<double>::quiet_NaN()));
}

TEST(ContentModelTest, AnEmptyErrorStillShowsTheAlertAndDismissingClearsIt) {
    UiSession s;
    ContentModel root(*s.session);
    QSignalSpy state(&root, &ContentModel::sessionStateChanged);
    // The error is an optional string, and its presence, not its text, decides whether the alert
    // shows. Testing for an empty message would hide this one.
    s.session->setError(QString());
    EXPECT_TRUE(root.errorPresented());
    EXPECT_EQ(root.errorMessage(), "");
    s.session->setError(QStringLiteral("Нет доступного аудиовыхода"));
    EXPECT_EQ(root.errorMessage(), "Нет доступного аудиовыхода");
    root.dismissError();
    EXPECT_FALSE(root.errorPresented());
    // Dismissing has to clear the error in the session, where other models read it, not just in
    // this one.
    EXPECT_FALSE(s.session->error().has_value());
    // A lower bound, since the test does not depend on how many signals one error change sends.
    EXPECT_GE(state.count(), 2);
}

TEST(ContentModelTest, TheRitualsCommandOpensTheSheetAndClosingItClearsTheRequest) {
    UiSession s;
    FakeFileDialogs dialogs;
    AppCommands commands(*s.session, dialogs);
    ContentModel root(*s.session);
    commands.openRituals();
    // A second request leaves the sheet open; the command asks for it and does not toggle it.
    commands.openRituals();
    EXPECT_TRUE(root.ritualsOpen());
    root.closeRituals();
    // The commands and the window model know nothing of each other here. They meet in the request
    // held by the session, so closing the sheet has to withdraw it there.
    EXPECT_FALSE(s.session->programmes().ritualsRequested());
}

TEST(ContentModelTest, TheAppearanceFollowsTheSessionsKey) {
    UiSession s;
    ContentModel root(*s.session);
    s.session->setAppearanceSelection(4);
    EXPECT_EQ(root.appearance()->key(), 4);
    EXPECT_EQ(root.appearance()->atmosphere(), "Синий час");
}

TEST(ShellAppearanceTest, TheColoursFollowTheAppearanceKeyAndNothingElseAnnouncesIt) {
    UiSession s;
    ContentModel root(*s.session);
    MiniPlayerModel mini(*s.session);
    QSignalSpy rootColours(root.appearance(), &AppearanceModel::changed);
    QSignalSpy miniColours(mini.appearance(), &AppearanceModel::changed);
    QSignalSpy rootState(&root, &ContentModel::sessionStateChanged);
    QSignalSpy miniState(&mini, &MiniPlayerModel::changed);
    // -1 means that no appearance has been chosen and the colours follow the music theme, which
    // the first step below relies on.
    ASSERT_EQ(s.session->appearanceSelection(), -1);
    // Checks the session and both models together. The second argument is the running total of
    // colour signals since the spies were made, not the number since the last call.
    const auto expectKey = [&](int key, int colourChanges) {
        EXPECT_EQ(s.session->appearanceKey(), key);
        EXPECT_EQ(root.appearance()->key(), key);
        EXPECT_EQ(mini.appearance()->key(), key);
        EXPECT_EQ(rootColours.count(), colourChanges);
        EXPECT_EQ(miniColours.count(), colourChanges);
    };

    // Following the music, a change of its theme alone recolours both.
    const int next = (s.session->appearanceKey() + 1) % 7;
    // The step of one modulo 7 gives a valid theme that differs from the current one: key 6 wraps
    // to 0.
    s.session->modes().setMusicTheme(allMusicThemes[std::size_t(next)]);
    expectKey(next, 1);

    // Choosing an appearance recolours them, and nothing else of theirs announces a change.
    const int rootStates = int(rootState.count());
    // Both state counts are taken only now, because the theme change above alters the mix and may
    // rightly announce state. From here on they must not move.
    const int miniStates = int(miniState.count());
    s.session->setAppearanceSelection(next); // the same colours: nothing to redraw
    expectKey(next, 1);
    // Three steps on modulo 7 can never land on the same key, so exactly one more colour signal is
    // due from each model.
    s.session->setAppearanceSelection((next + 3) % 7);
    expectKey((next + 3) % 7, 2);
    EXPECT_EQ(rootState.count(), rootStates);
    EXPECT_EQ(miniState.count(), miniStates);
}

TEST(HomeModelTest, ChoosingACardLetsThatModeComposeAndSelectsIt) {
    UiSession s;
    HomeModel home(s.session->modes());
    ASSERT_EQ(home.categories().size(), 3);

    QSignalSpy changed(&home, &HomeModel::changed);
    home.chooseMode(modeIndex(SoundMode::depth));
    EXPECT_EQ(s.session->modes().selectedMode(), SoundMode::depth);
    EXPECT_TRUE(s.session->modes().modeConfigured());
    EXPECT_EQ(home.selectedMode(), modeIndex(SoundMode::depth));
    EXPECT_EQ(home.title(), modeData(SoundMode::depth).title);
    EXPECT_GT(changed.count(), 0);

    // Neither number is a mode's index, so both calls must leave the chosen mode as it is.
    home.chooseMode(99); // nothing
    home.chooseMode(-1);
    EXPECT_EQ(s.session->modes().selectedMode(), SoundMode::depth);

    // An edit of the mix detaches the mode: no card, the own mix's texts.
    Mix edited = s.session->mix();
    // Picks a value on the far side of 0.5, so the edit is a real change whatever the mode
    // composed: 0.7 becomes 0.1 and 0.3 becomes 0.9.
    edited.rain = edited.rain > 0.5 ? 0.1 : 0.9;
    s.session->setMix(edited);
    EXPECT_EQ(home.selectedMode(), -1);
    EXPECT_EQ(home.title(), "Свой микс");
    EXPECT_EQ(home.summary(),
              "Точные настройки сохранены. Выбери режим, чтобы собрать новый звук.");
}

TEST(ModePlayerModelTest, PlayPauseNewCompositionAndVolumeGoToTheSession) {
    UiSession s;
    ModePlayerModel player(*s.session);
    // Gives the session a configured mode, on which the subtitle and the icon below depend.
    s.session->modes().setMode(SoundMode::flow);
    EXPECT_EQ(player.subtitle(), "Тюнинг режима");
    EXPECT_EQ(player.artworkIcon(), modeData(SoundMode::flow).icon);

    QSignalSpy changed(&player, &ModePlayerModel::changed);
    player.togglePlay();
    EXPECT_TRUE(s.session->playing());
    EXPECT_EQ(player.playSymbol(), "pause.fill");
    player.togglePlay();
    EXPECT_FALSE(s.session->playing());
    EXPECT_GE(changed.count(), 2);

    // Read before the new composition replaces it, as the expected seed is worked out from the old
    // one.
    const int seed = s.session->mix().seed;
    player.newComposition();
    EXPECT_EQ(s.session->mix().seed, ModeCatalog::data().nextSeed(seed));
    EXPECT_TRUE(s.session->modes().modeConfigured());

    player.setVolume(0.0);
    EXPECT_EQ(s.session->volume(), 0.0);
    // NaN gives the middle volume of 0.5; it neither reaches the session nor leaves the 0.0 set
    // just before.
    player.setVolume(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(player.volume(), 0.5);
}

TEST(ModePlayerModelTest, ANewCompositionOfTheOwnMixMovesItsSeed) {
    UiSession s;
    ModePlayerModel player(*s.session);
    Mix own = s.session->mix();
    // Close enough to the top of the seed range to wrap: 1048570 + 7919 is 1056489, and less
    // 1048576 that leaves 7913.
    own.seed = 1048570;
    // Moves the noise across 0.5 so that the mix surely changes and counts as the listener's own.
    own.noise = own.noise > 0.5 ? 0.2 : 0.8;
    s.session->setMix(own);
    ASSERT_FALSE(s.session->modes().modeConfigured());
    player.newComposition();
    EXPECT_EQ(s.session->mix().seed, (1048570 + 7919) % 1048576);
    // A new composition moves the seed of an own mix but does not hand the mix back to a mode.
    EXPECT_FALSE(s.session->modes().modeConfigured());
    EXPECT_EQ(player.artworkIcon(), "waveform");
}

TEST(ModePlayerModelTest, TheTimerShowsItsTimeLeft) {
    UiSession s;
    ModePlayerModel player(*s.session);
    EXPECT_EQ(player.remainingText(), "");
    // The timer is set in minutes. The session's clock moves only by hand, so no time passes
    // before the text is read and the full 90:00 shows.
    s.session->setTimer(90);
    EXPECT_EQ(player.remainingText(), "90:00");
    // Zero minutes removes the timer, so the text is empty and not 00:00.
    s.session->setTimer(0);
    EXPECT_EQ(player.remainingText(), "");
}

// Reports itself as registered without asking the system for a key combination, so the hint can be
// tested on any machine.
class RegisteredHotKey final : public GlobalHotKey {
  public:
    bool isRegistered() const override { return true; }
};

TEST(MiniPlayerModelTest, ShowsOnlyTheLinesThatApply) {
    // The factory drops the callback it is given, as this test never presses the key. Supplying a
    // factory is not enough for the hint: it stays hidden until the session registers the key
    // below.
    UiSession s([](std::function<void()>) { return std::make_unique<RegisteredHotKey>(); });
    MiniPlayerModel mini(*s.session);
    EXPECT_EQ(mini.timerLine(), "");
    EXPECT_EQ(mini.ritualLine(), "");
    EXPECT_FALSE(mini.hotKeyHintVisible());

    QSignalSpy changed(&mini, &MiniPlayerModel::changed);
    s.session->registerGlobalHotKey();
    EXPECT_TRUE(mini.hotKeyHintVisible());
    EXPECT_GE(changed.count(), 1);

    // A pomodoro uses the same line as the ordinary timer and starts with 25 minutes; cancelling
    // it empties the line.
    s.session->startPomodoro();
    EXPECT_EQ(mini.timerLine(), "Осталось 25:00");
    s.session->cancelPomodoro();
    EXPECT_EQ(mini.timerLine(), "");
}

TEST(MiniPlayerModelTest, ColoursFollowTheAppearanceWhileTheNameFollowsTheMix) {
    UiSession s;
    MiniPlayerModel mini(*s.session);
    // A chosen appearance pins the colours to key 3, so the theme set next changes the name alone.
    s.session->setAppearanceSelection(3);
    s.session->modes().setMusicTheme(MusicTheme::lofi);
    EXPECT_EQ(mini.appearance()->key(), 3);
    EXPECT_EQ(mini.themeName(), "Лоу-фай");

    mini.togglePlay();
    EXPECT_TRUE(mini.playing());
    EXPECT_EQ(mini.playTitle(), "Пауза");
    // Volume zero is not a pause: the session goes on playing.
    mini.setVolume(0.0);
    EXPECT_EQ(s.session->volume(), 0.0);
    EXPECT_TRUE(s.session->playing());
}

TEST(AppCommandsTest, TheToggleReadsPlayingWhenItRunsAndImportsGoThroughTheActions) {
    UiSession s;
    FakeFileDialogs dialogs;
    AppCommands commands(*s.session, dialogs);
    QSignalSpy title(&commands, &AppCommands::playTitleChanged);
    EXPECT_EQ(commands.playTitle(), "Играть");
    s.session->play(); // another road
    EXPECT_EQ(commands.playTitle(), "Пауза");
    commands.togglePlay();
    EXPECT_FALSE(s.session->playing());
    // One change came from the session itself and one from the command, so the title follows the
    // session's state and not the command's own calls.
    EXPECT_EQ(title.count(), 2);

    // A refused URL returns false and leaves no error behind, be it remote or a local file with a
    // foreign extension.
    EXPECT_FALSE(commands.openUrl(QUrl("https://example.org/a.selvo")));
    EXPECT_FALSE(commands.openUrl(QUrl::fromLocalFile(QDir::temp().filePath("notes.txt"))));
    EXPECT_FALSE(s.session->error().has_value());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Вечер.SELVO");
    ASSERT_NO_FATAL_FAILURE(writeMixFile(path, *s.session));
    const auto before = s.session->favorites().size();
    EXPECT_TRUE(commands.openUrl(QUrl::fromLocalFile(path)));
    EXPECT_FALSE(s.session->error().has_value()) << s.session->errorText().toStdString();
    // Stops the test here if nothing was added, since the next line reads the last favourite.
    ASSERT_EQ(s.session->favorites().size(), before + 1);
    EXPECT_EQ(s.session->favorites().constLast().name, "Вечер");

    // A damaged file reaches the import too, which says what went wrong.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{ not json");
    // Closing writes the buffered text out; the import below opens the same path and would
    // otherwise not be sure to see it.
    file.close();
    // True means that the file was taken on, not that the import worked. The failure is reported
    // through the session's error.
    EXPECT_TRUE(commands.openUrl(QUrl::fromLocalFile(path)));
    EXPECT_TRUE(s.session->errorText().startsWith("Не удалось импортировать микс: "))
        << s.session->errorText().toStdString();
}

TEST(MiniPlayerModelTest, TheTimerAndRitualLinesShowWhileTheyCountDown) {
    UiSession s;
    MiniPlayerModel mini(*s.session);
    ModePlayerModel player(*s.session);
    EXPECT_FALSE(mini.timerLineShown());
    EXPECT_FALSE(mini.ritualLineShown());
    EXPECT_FALSE(player.timerRunning());

    s.session->setTimer(90); // set while paused: the line shows all the same
    EXPECT_TRUE(mini.timerLineShown());
    EXPECT_TRUE(player.timerRunning());
    EXPECT_EQ(mini.timerLine(), "Осталось 90:00");
    s.session->setTimer(0);
    EXPECT_FALSE(mini.timerLineShown());
    EXPECT_FALSE(player.timerRunning());

    // Held as a copy, so it stays valid whatever library() returns and serves both the start and
    // the expected text.
    const RitualDefinition ritual = RitualDefinition::library().front();
    s.session->programmes().startRitual(ritual);
    ASSERT_TRUE(s.session->programmes().ritual().has_value());
    EXPECT_TRUE(mini.ritualLineShown());
    // The line pairs the first step's name with the length of the whole ritual, not of that step.
    // The clock has not moved, so nothing has been taken off yet.
    EXPECT_EQ(mini.ritualLine(),
              ritual.steps.front().name + " · " + Session::clock(ritual.totalDuration()));
}

TEST(AppCommandsTest, TheFileChosenInTheDialogIsImportedWhateverItsName) {
    UiSession s;
    FakeFileDialogs dialogs;
    AppCommands commands(*s.session, dialogs);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The last extension is bak, so the name alone does not mark it as a mix, although the content
    // is a proper one.
    const QString path = dir.filePath("вечер.Selvo.bak");
    ASSERT_NO_FATAL_FAILURE(writeMixFile(path, *s.session));

    const auto before = s.session->favorites().size();
    EXPECT_FALSE(commands.openUrl(QUrl::fromLocalFile(path))) << "not a mix name for the system";
    // Opening the dialog imports nothing by itself; the import follows once a path is chosen.
    commands.chooseMix();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_FALSE(dialogs.last().saving);
    EXPECT_EQ(dialogs.last().request.title, "Импорт микса «Selvo»");
    // The dialog has to offer files of any name, or this one could not be picked.
    EXPECT_TRUE(dialogs.last().request.anyFile);
    dialogs.choose(path);
    EXPECT_FALSE(s.session->error().has_value()) << s.session->errorText().toStdString();
    EXPECT_EQ(s.session->favorites().size(), before + 1);
    // A choice from the dialog is excused from the name rule only. It must still be a local file,
    // so a web address is refused even with the right extension.
    EXPECT_FALSE(commands.importChosen(QUrl("https://example.org/a.selvo")));
}

} // namespace
} // namespace selvo
