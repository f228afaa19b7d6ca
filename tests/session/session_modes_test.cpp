// Sound modes in the session: who owns the sound, the arc, the stored mode state and its
// restoration, and the small mode operations.
#include "session/ProgrammesController.h"
#include "session_fixture.h"

#include "model/Json.h"
#include "model/ModeCatalogue.h"
#include "model/ModeRecipe.h"
#include "model/MusicPalette.h"

#include <QSignalSpy>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

namespace selvo::test {
namespace {

using ModesTest = SessionFixture;

// A missing or unreadable state gives an empty object, whose "configured" is undefined rather than
// false, so comparisons with QJsonValue(false) fail when nothing was stored.
QJsonObject storedModeState(const MemorySettingsStore& store) {
    return json::parseObject(store.dataValue(QStringLiteral("modeState.v1")))
        .value_or(QJsonObject());
}

// The middle has a tolerance: 0.5001 still counts as 0.5, while 0.5002 lies outside it and takes
// the sound away from the mode.
TEST_F(ModesTest, BalanceFurtherThanATenThousandthFromTheMiddleDetachesTheMode) {
    start();
    ASSERT_TRUE(session->modes().modeConfigured());
    session->setBalance(0.5001);
    EXPECT_TRUE(session->modes().modeConfigured());
    session->setBalance(0.5002);
    EXPECT_FALSE(session->modes().modeConfigured());
    // The detachment must reach the store at once, because a later start reads this flag to decide
    // whether the mode still owns the sound.
    EXPECT_EQ(storedModeState(store).value(QStringLiteral("configured")), QJsonValue(false));
    // Back in the middle nothing re-attaches.
    session->setBalance(0.5);
    // Ownership is a state of its own and is not worked out from the balance, so returning to
    // exactly 0.5 leaves the mix an own one.
    EXPECT_FALSE(session->modes().modeConfigured());
    EXPECT_EQ(session->modes().modeTitle(), QStringLiteral("Свой микс"));
}

// Detaching is triggered by the edit itself. Restoring a mix equal to the composed one does not
// count as choosing the mode again; only the owner flag changes, never the sound.
TEST_F(ModesTest, ASliderMoveDetachesAndMovingItBackDoesNotReattach) {
    start();
    const Mix owned = session->mix();
    Mix moved = owned;
    moved.rain += 0.01;
    session->setMix(moved);
    EXPECT_FALSE(session->modes().modeConfigured());
    EXPECT_EQ(storedModeState(store).value(QStringLiteral("configured")), QJsonValue(false));
    session->setMix(owned);
    EXPECT_FALSE(session->modes().modeConfigured());
    EXPECT_EQ(session->mix(), owned); // detaching never changes the sound
}

// The mode's ownership decides what setMode does. While it owns the sound a repeated call must
// leave the mix and the store alone, so a second press of the same mode does not replace the music
// being heard.
TEST_F(ModesTest, SetModeOnTheOwningModeChangesNothingButComposesAnewWhenDetached) {
    start();
    session->modes().setMode(SoundMode::flow);
    const Mix composed = session->mix();
    // Counted after the first call, so only the writes of the repeated call can make the
    // comparison below fail.
    const auto writes = store.writeCount();
    session->modes().setMode(SoundMode::flow);
    EXPECT_EQ(session->mix(), composed);
    EXPECT_EQ(store.writeCount(), writes);

    session->setBalance(0.9); // detaches
    session->modes().setMode(SoundMode::flow);
    EXPECT_TRUE(session->modes().modeConfigured());
    EXPECT_DOUBLE_EQ(session->balance(), 0.5);
    EXPECT_EQ(session->scene(), SoundScene::flow);
    // The new composition takes the seed that follows the old one in the catalogue. The balance
    // change in between left the seed alone, so the step starts from composed.seed.
    EXPECT_EQ(session->mix().seed, ModeCatalog::data().nextSeed(composed.seed));
}

// Both overrides, the programme and the work cycle, give way to a chosen mode. Playback goes on
// across the change, and the mode owns the sound again afterwards.
TEST_F(ModesTest, SetModeEndsAProgrammeAndTheCycleWithoutPausing) {
    start();
    session->programmes().startJourney(SoundJourney::horizon);
    ASSERT_TRUE(session->playing());
    session->modes().setMode(SoundMode::sleep);
    EXPECT_FALSE(session->programmes().journey());
    EXPECT_TRUE(session->playing());
    EXPECT_TRUE(session->modes().modeConfigured());
    EXPECT_EQ(session->scene(), SoundScene::sleep);

    // The session is still playing in sleep mode here, so the cycle takes the sound from a mode
    // that owned it.
    session->startPomodoro();
    EXPECT_FALSE(session->modes().modeConfigured()); // the cycle is an override
    session->modes().setMode(SoundMode::unwind);
    EXPECT_FALSE(session->pomodoro());
    EXPECT_FALSE(session->remaining());
    EXPECT_TRUE(session->modes().modeConfigured());
}

// Setting the mix from outside detaches a mode, but the arc's own steps must not: after 144 s of
// changes the mode is still configured, and lastMix stays as it was after the first play.
TEST_F(ModesTest, TheArcOfDepthFollowsModeTimeWithoutWritingTheMix) {
    start();
    session->modes().setMode(SoundMode::depth);
    session->play();
    // A tick moves the mix along the arc without storing it.
    const QByteArray savedMix = store.dataValue(QStringLiteral("lastMix"));
    // This local hides the fixture's start() for the rest of the test.
    const Mix start = session->mix();
    tick(2.0);
    EXPECT_NE(session->mix(), start);
    EXPECT_EQ(store.dataValue(QStringLiteral("lastMix")), savedMix);
    // The count begins at 1 because one tick has already run: 72 ticks of 2 s make the 144 s
    // checked below.
    for (int i = 1; i < 72; ++i)
        tick(2.0);
    EXPECT_DOUBLE_EQ(session->modes().modeElapsed(), 144.0);
    EXPECT_TRUE(session->modes().modeConfigured());
    // The pulse and the music tempo travel together along the arc and reach the same value at 144
    // s.
    EXPECT_NEAR(session->mix().bpm, 47.04, 1e-9);
    EXPECT_NEAR(session->mix().tempo, 47.04, 1e-9);
    // Mode time is stored every 5 s of play.
    EXPECT_DOUBLE_EQ(storedModeState(store).value(QStringLiteral("elapsed")).toDouble(), 144.0);
}

// A fresh start is in gather, which has no arc. Ten ticks of 2 s bring the mode clock to 20 s
// while the mix stays equal to the composed one.
TEST_F(ModesTest, AModeWithoutAnArcOnlyCountsItsTime) {
    start();
    session->play();
    const Mix composed = session->mix();
    for (int i = 0; i < 10; ++i)
        tick(2.0);
    EXPECT_DOUBLE_EQ(session->modes().modeElapsed(), 20.0);
    EXPECT_EQ(session->mix(), composed);
}

// Gather has no arc and depth has one, so the two rounds show that the signals and the number of
// display updates do not depend on whether the mix moved. Each round builds a new session on the
// same store and the same display log.
TEST_F(ModesTest, ATickMovesOnlyTheModeClockNotTheRestOfTheMode) {
    for (const SoundMode mode : {SoundMode::gather, SoundMode::depth}) {
        start();
        session->modes().setMode(mode);
        session->play();
        tick(); // the first tick also marks the minute
        // The spies are made after the first tick so that what happens on starting, choosing the
        // mode and marking the minute is not counted. They belong to this round's controller and
        // go before the next start() replaces it.
        QSignalSpy modeSpy(&session->modes(), &ModesController::modeChanged);
        QSignalSpy elapsedSpy(&session->modes(), &ModesController::modeElapsedChanged);
        // The display log is shared by both rounds, so the check needs the growth since this point
        // and not the total.
        const std::size_t shown = nowPlaying.updates.size();
        tick(2.0);
        EXPECT_EQ(modeSpy.count(), 0) << rawValue(mode).toStdString();
        // The clock has a signal apart from modeChanged, so views bound to the title or the tuning
        // are not refreshed on every tick.
        EXPECT_EQ(elapsedSpy.count(), 1) << rawValue(mode).toStdString();
        // The arc's step reaches the display once, from the tick's single push.
        EXPECT_EQ(nowPlaying.updates.size(), shown + 1) << rawValue(mode).toStdString();
        EXPECT_TRUE(session->modes().modeConfigured());
    }
}

// Each mode property announces its own change, and only a real one.
TEST_F(ModesTest, ModeSignalsFireOnlyForTheValuesThatMoved) {
    start();
    ASSERT_TRUE(session->modes().modeConfigured());
    // Connected anew for each step, so the counts start from zero and hold only what that step
    // announced.
    struct Spies {
        QSignalSpy mode, tuning, headphones, configured, title, summary, any;
        explicit Spies(ModesController* m)
            : mode(m, &ModesController::selectedModeChanged),
              tuning(m, &ModesController::modeTuningChanged),
              headphones(m, &ModesController::modeHeadphonesChanged),
              configured(m, &ModesController::modeConfiguredChanged),
              title(m, &ModesController::modeTitleChanged),
              summary(m, &ModesController::modeSummaryChanged),
              any(m, &ModesController::modeChanged) {}
        // The order must match the expected arrays in the table below, since the two are compared
        // position by position.
        std::array<int, 7> counts() const {
            return {int(mode.count()),       int(tuning.count()), int(headphones.count()),
                    int(configured.count()), int(title.count()),  int(summary.count()),
                    int(any.count())};
        }
    };
    // The steps share one session and build on each other, so their order matters. Headphones are
    // already on at the second step, and sleep already owns the sound at the fourth, which is why
    // both expect no signal at all. Choosing sleep moves four watched values except headphones and
    // ownership, yet modeChanged comes once for the whole step.
    const struct {
        const char* step;
        std::function<void(Session&)> act;
        std::array<int, 7> expected; // mode, tuning, headphones, configured, title, summary, any
    } cases[] = {
        {"headphones on",
         [](Session& s) { s.modes().setModeHeadphones(true); },
         {0, 0, 1, 0, 0, 0, 1}},
        {"headphones on again",
         [](Session& s) { s.modes().setModeHeadphones(true); },
         {0, 0, 0, 0, 0, 0, 0}},
        {"another mode",
         [](Session& s) { s.modes().setMode(SoundMode::sleep); },
         {1, 1, 0, 0, 1, 1, 1}},
        {"the same mode",
         [](Session& s) { s.modes().setMode(SoundMode::sleep); },
         {0, 0, 0, 0, 0, 0, 0}},
        {"detach", [](Session& s) { s.setBalance(0.9); }, {0, 0, 0, 1, 1, 1, 1}},
    };
    // The spies connect before the action runs and are compared as a whole array, so an unexpected
    // signal fails the step just as a missing one does.
    for (const auto& c : cases) {
        Spies spies(&session->modes());
        c.act(*session);
        EXPECT_EQ(spies.counts(), c.expected) << c.step;
    }
}

// Builds a stored state for depth with headphones on. Both differ from a fresh start, which has
// gather and headphones off, so a test can tell a restored state from the defaults. Without a
// snapshot the key is left out entirely.
QByteArray modeState(double elapsed, bool configured, const std::optional<Mix>& snapshot) {
    json::JsonWriter w;
    w.set(QStringLiteral("version"), 1);
    w.set(QStringLiteral("mode"), QStringLiteral("depth"));
    w.set(QStringLiteral("tuning"), modeData(SoundMode::depth).defaultTuning.toJson());
    w.set(QStringLiteral("headphones"), true);
    w.set(QStringLiteral("elapsed"), elapsed);
    if (snapshot) w.set(QStringLiteral("snapshot"), snapshot->toJson());
    w.set(QStringLiteral("configured"), configured);
    return *json::compact(w.object());
}

// Ten years of 365 days are 10 * 365 * 86400 = 315360000 s. A stored 1e12 is cut to that, -5 is
// raised to 0, and 360.5 comes back with its fraction.
TEST_F(ModesTest, RestoredElapsedTimeIsClampedToTenYears) {
    struct Case {
        double stored, restored;
    };
    for (const Case c : {Case{1e12, 315360000.0}, Case{-5.0, 0.0}, Case{360.5, 360.5}}) {
        // Assigning to the member empties it but keeps its address, which `defaults` points to.
        // Otherwise values written in the previous round would be read by the next session.
        store = MemorySettingsStore();
        Mix own;
        own.seed = 5;
        store.setData(QStringLiteral("lastMix"), *json::compact(own.toJson()));
        // The snapshot equals lastMix, which is what lets the restored mode own the sound again.
        store.setData(QStringLiteral("modeState.v1"), modeState(c.stored, true, own));
        start();
        EXPECT_DOUBLE_EQ(session->modes().modeElapsed(), c.restored) << c.stored;
        EXPECT_EQ(session->modes().selectedMode(), SoundMode::depth);
        EXPECT_TRUE(session->modes().modeHeadphones());
        EXPECT_TRUE(session->modes().modeConfigured());
    }
}

// The snapshot is the mix the mode owned when its state was stored. If lastMix differs from it,
// here only by the seed, the mode is still selected but the listener's last mix wins and the mode
// is detached, although the stored flag says configured.
TEST_F(ModesTest, ASnapshotThatDiffersFromTheLastMixRestoresTheModeDetached) {
    Mix last;
    last.seed = 5;
    Mix other = last;
    other.seed = 6;
    store.setData(QStringLiteral("lastMix"), *json::compact(last.toJson()));
    store.setData(QStringLiteral("modeState.v1"), modeState(10, true, other));
    start();
    EXPECT_EQ(session->modes().selectedMode(), SoundMode::depth);
    EXPECT_FALSE(session->modes().modeConfigured());
    EXPECT_EQ(session->mix(), last);

    // Another version is ignored: the defaults of a start stay, the mix stays own.
    store = MemorySettingsStore();
    store.setData(QStringLiteral("lastMix"), *json::compact(last.toJson()));
    // The snapshot matches lastMix this time, so the version is the only reason left for the state
    // to be ignored.
    QJsonObject o = *json::parseObject(modeState(10, true, last));
    o.insert(QStringLiteral("version"), 2);
    store.setData(QStringLiteral("modeState.v1"), *json::compact(std::optional(o)));
    start();
    EXPECT_EQ(session->modes().selectedMode(), SoundMode::gather);
    EXPECT_FALSE(session->modes().modeConfigured());
}

// Without a modeState.v1 the mode is derived from the older keys. The goal "relax" leads to
// unwind, but only if the balance is in the middle.
TEST_F(ModesTest, OlderSettingsDeriveAModeOnlyWithTheBalanceInTheMiddle) {
    Mix saved;
    saved.seed = 4242;
    const QByteArray mixData = *json::compact(saved.toJson());
    struct Case {
        double balance;
        bool derived;
    };
    for (const Case c : {Case{0.5, true}, Case{0.7, false}}) {
        store = MemorySettingsStore();
        store.setData(QStringLiteral("lastMix"), mixData);
        // The older snapshot equals lastMix in both rounds, so the balance alone decides the
        // outcome.
        store.setData(QStringLiteral("basicSnapshot"), mixData);
        store.setString(QStringLiteral("basicGoal"), QStringLiteral("relax"));
        store.setReal(QStringLiteral("balance"), c.balance);
        start();
        EXPECT_EQ(session->modes().modeConfigured(), c.derived) << c.balance;
        if (c.derived) {
            EXPECT_EQ(session->modes().selectedMode(), SoundMode::unwind);
            EXPECT_EQ(session->scene(), SoundScene::relax);
            // The derived mode composes its own mix and keeps only the saved seed, 4242, so the
            // stored levels are not what plays.
            EXPECT_EQ(session->mix(),
                      ModeRecipe::mix(SoundMode::unwind, modeData(SoundMode::unwind).defaultTuning,
                                      4242, false, 0.0));
        } else {
            // With the balance at 0.7 the saved mix is kept untouched and the selected mode stays
            // at the default of a fresh start.
            EXPECT_EQ(session->mix(), saved);
            EXPECT_EQ(session->modes().selectedMode(), SoundMode::gather);
        }
    }
}

// Tuning values are cleaned on the way in: NaN becomes 0.5 and 1.7 is cut to 1.0. The mix is then
// composed again with the same seed, so the piece stays the same and only its tuning changes.
TEST_F(ModesTest, TuningOperationsActOnlyWhileTheModeOwnsTheSound) {
    start();
    const int seed = session->mix().seed;
    ModeTuning t = session->modes().modeTuning();
    t.melody = std::numeric_limits<double>::quiet_NaN();
    t.rhythm = 1.7;
    session->modes().setModeTuning(t);
    EXPECT_DOUBLE_EQ(session->modes().modeTuning().melody, 0.5);
    EXPECT_DOUBLE_EQ(session->modes().modeTuning().rhythm, 1.0);
    EXPECT_EQ(session->mix().seed, seed);
    EXPECT_EQ(session->mix(),
              ModeRecipe::mix(SoundMode::gather, session->modes().modeTuning(), seed, false, 0.0));
    session->modes().setModeHeadphones(true);
    EXPECT_TRUE(session->modes().modeHeadphones());
    session->modes().resetModeTuning();
    EXPECT_EQ(session->modes().modeTuning(), modeData(SoundMode::gather).defaultTuning);
    EXPECT_TRUE(session->modes().modeConfigured());

    // Once the mode is detached its controls must not recompose an own mix. The calls below use
    // valid values that differ from the current ones, so an accepted call would show.
    session->setBalance(0.9);
    const ModeTuning before = session->modes().modeTuning();
    session->modes().setModeTuning(ModeTuning{0.1, 0.1, 0.1, 0.1});
    session->modes().setModeHeadphones(false);
    EXPECT_EQ(session->modes().modeTuning(), before);
    EXPECT_TRUE(session->modes().modeHeadphones());
}

// A palette is chosen by moving the seed. Doing so through the controller does not detach an
// owning mode, unlike an edit through setMix, and it does not re-attach a detached one.
TEST_F(ModesTest, PaletteKeepsAnOwningModeAndMovesTheSeedOfAnOwnMix) {
    start();
    const int seed = session->mix().seed;
    session->modes().selectMusicPalette(7);
    EXPECT_TRUE(session->modes().modeConfigured());
    EXPECT_EQ(session->mix().seed, MusicPalette::seed(seed, 7));

    session->setBalance(0.9);
    session->modes().selectMusicPalette(2);
    // The second choice starts from the seed the first one left, hence the nested call.
    EXPECT_EQ(session->mix().seed, MusicPalette::seed(MusicPalette::seed(seed, 7), 2));
    EXPECT_FALSE(session->modes().modeConfigured());
}

// An owning mode asks the catalogue for its next seed. An own mix steps by 7919 and wraps at
// 1048576, so seeds stay in 0 to 1048575: from 1048575 the next is 7918.
TEST_F(ModesTest, NewModeCompositionUsesTheModeSeedOrTheOwnMixStep) {
    start();
    const int seed = session->mix().seed;
    session->modes().newModeComposition();
    EXPECT_TRUE(session->modes().modeConfigured());
    EXPECT_EQ(session->mix().seed, ModeCatalog::data().nextSeed(seed));
    session->setBalance(0.9);
    const int own = session->mix().seed;
    session->modes().newModeComposition();
    EXPECT_EQ(session->mix().seed, (own + 7919) % 1048576);
    EXPECT_FALSE(session->modes().modeConfigured());
}

// The summary has three sources here: the catalogue's detail for gather, a line saying that the
// music develops as it plays for space, and advice to choose a mode once the balance has detached
// it.
TEST_F(ModesTest, SummaryFollowsOwnershipAndTheArc) {
    start();
    EXPECT_EQ(session->modes().modeSummary(), modeData(SoundMode::gather).detail);
    session->modes().setMode(SoundMode::space);
    EXPECT_EQ(session->modes().modeSummary(), QStringLiteral("Музыка развивается по ходу"));
    session->setBalance(0.2);
    EXPECT_EQ(
        session->modes().modeSummary(),
        QStringLiteral("Точные настройки сохранены. Выбери режим, чтобы собрать новый звук."));
}

// A style out of range becomes 0 instead of the nearest valid one, so 7 and -1 both give 0. The
// mood is clamped, 1.4 to 1.0, and NaN becomes the middle, 0.5.
TEST_F(ModesTest, MusicalIntentIsCleanedStoredAndRefusedDuringAProgramme) {
    start();
    struct Case {
        int style;
        double mood;
        MusicalIntent expected;
    };
    // The valid pair comes last because it is the value that the refused write at the end must
    // leave in place.
    const Case cases[] = {{7, 1.4, {0, 1.0}},
                          {-1, std::numeric_limits<double>::quiet_NaN(), {0, 0.5}},
                          {3, 0.2, {3, 0.2}}};
    for (const Case& c : cases) {
        session->modes().setMusicalIntent(MusicalIntent{c.style, c.mood});
        EXPECT_EQ(session->modes().musicalIntent(), c.expected) << c.style;
        EXPECT_EQ(MusicalIntent::decode(store.dataValue(QStringLiteral("selvo.musical-intent.v1"))),
                  c.expected);
    }
    session->programmes().startJourney(SoundJourney::kindness);
    // Both values are valid, so it is the running programme that turns them down and not the
    // cleaning.
    session->modes().setMusicalIntent(MusicalIntent{1, 0.9});
    EXPECT_EQ(session->modes().musicalIntent(), (MusicalIntent{3, 0.2}));
}

} // namespace
} // namespace selvo::test
