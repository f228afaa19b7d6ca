// The speech announcer over a scripted engine: one utterance at a time, volumes, the voice,
// the pause before speech, the duck, the statuses and both watchdogs.
#include "model/Text.h"
#include "station/StationAnnouncer.h"
#include "support/ScriptedSpeaker.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace selvo::test {
namespace {

// Time moves only when a test calls scheduler.advance, so each pause and watchdog is met at an
// exact moment. The announcer talks back through three callbacks set in SetUp, and these fill the
// lists below for the tests to compare.
class AnnouncerTest : public ::testing::Test {
  protected:
    ManualScheduler scheduler;
    // Every level sent to the music, in order: 0.32 while the voice has its turn, 1.0 once the
    // music is given back.
    std::vector<double> ducks;
    QStringList statuses;
    // Ducks, statuses and engine calls in one list, because the order between different callbacks
    // cannot be read from the separate lists.
    std::vector<std::string> trace;
    bool music = false;
    // Not owned: the announcer takes the engine over in SetUp, so this pointer is good only as
    // long as `voice` lives.
    ScriptedSpeaker* speaker = nullptr;
    // Last, so that it goes first: it still stops its engine as it goes.
    std::unique_ptr<StationAnnouncer> voice;

    void SetUp() override {
        auto engine = std::make_unique<ScriptedSpeaker>();
        // The raw pointer has to be taken here, since `engine` is empty once it is moved into the
        // announcer.
        speaker = engine.get();
        speaker->trace = [this](const char* what) { trace.emplace_back(what); };
        speaker->installed = {{"en-1", "English", "en"}, {"ru-2", "Русский 2", "ru"}};
        voice = std::make_unique<StationAnnouncer>(std::move(engine), delaysOn(scheduler));
        voice->setOnDuck([this](double level) {
            ducks.push_back(level);
            // std::to_string writes six decimals, so 0.32 becomes "0.320000" and the first four
            // characters leave "0.32".
            trace.push_back("duck " + std::to_string(level).substr(0, 4));
        });
        voice->setOnStatus([this](const QString& status) {
            statuses.append(status);
            trace.push_back("status");
        });
        // The flag is read through the fixture at each call, so a test can change `music` after
        // SetUp and the next turn sees it.
        voice->setMusicPlaying([this] { return music; });
    }

    void say(const QString& text = QStringLiteral("Добрый день."), double level = 0.7,
             double master = 1.0, bool preview = false, const QString& voiceID = {}) {
        voice->speak(text, voiceID, level, master, preview);
    }
};

TEST_F(AnnouncerTest, DucksThenReportsThenSpeaksAndTheEndRestoresTheMusic) {
    say();
    // With no music playing there is no pause, so all three steps happen inside the one call to
    // speak. The music must already be down when the engine gets the text.
    EXPECT_EQ(trace, (std::vector<std::string>{"duck 0.32", "status", "speak"}));
    EXPECT_EQ(statuses, QStringList{StationAnnouncer::onAirStatus()});
    ASSERT_EQ(speaker->spoken.size(), 1u);
    EXPECT_EQ(speaker->spoken[0].utterance.text, QStringLiteral("Добрый день."));
    EXPECT_DOUBLE_EQ(speaker->spoken[0].utterance.rate, 0.92);
    EXPECT_TRUE(voice->speaking());
    EXPECT_FALSE(voice->previewing());
    EXPECT_DOUBLE_EQ(voice->lastMaster(), 1.0);

    speaker->start(speaker->lastID());
    speaker->finish(speaker->lastID());
    EXPECT_FALSE(voice->speaking());
    EXPECT_EQ(ducks, (std::vector<double>{0.32, 1.0}));
    EXPECT_EQ(statuses.last(), StationAnnouncer::doneStatus());
    EXPECT_EQ(scheduler.pendingCount(), 0) << "both watchdogs cancelled";

    say(QStringLiteral("Пример"), 0.7, 0.4, true);
    EXPECT_TRUE(voice->previewing());
    EXPECT_EQ(statuses.last(), StationAnnouncer::previewStatus());
    // A cancel reported by the engine closes the turn just as a finish does: the preview flag
    // drops and the status is the done one.
    speaker->cancel(speaker->lastID());
    EXPECT_FALSE(voice->previewing());
    EXPECT_EQ(statuses.last(), StationAnnouncer::doneStatus());
}

TEST_F(AnnouncerTest, ASecondSpeakAndABlankTextAreIgnoredWithoutAStatusOrADuck) {
    // Whitespace alone counts as blank, and it has to be turned away before the duck, or the music
    // would drop for a voice that never comes.
    say(QStringLiteral(" \n\t "));
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(voice->speaking());

    say();
    // Emptied so that whatever appears next can only come from the second call.
    trace.clear();
    say(QStringLiteral("Ещё одно"), 1.0, 0.2, true);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(speaker->spoken.size(), 1u);
    EXPECT_FALSE(voice->previewing());
    // The ignored call asked for a master of 0.2. The stored master must stay that of the
    // utterance still being spoken.
    EXPECT_DOUBLE_EQ(voice->lastMaster(), 1.0);
}

TEST_F(AnnouncerTest, TheVolumeIsTheProductOfLevelAndMasterEachAtMostOne) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each factor is capped before the product is taken: 1.5 x 0.5 gives 0.5, where capping the
    // product alone would give 0.75. Infinity caps to one as well, but NaN, zero or a negative
    // factor refuses the voice.
    const struct {
        double level, master, volume; // 0: refused
    } cases[] = {
        {1.5, 0.5, 0.5}, {0.7, 1.0, 0.7}, {0.5, 2.0, 0.5}, {inf, 0.25, 0.25}, {0.7, 0.0, 0.0},
        {0.0, 1.0, 0.0}, {nan, 1.0, 0.0}, {0.7, nan, 0.0}, {-0.1, 1.0, 0.0},  {1.0, -0.5, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " x " << c.master);
        speaker->spoken.clear();
        ducks.clear();
        statuses.clear();
        say(QStringLiteral("Текст"), c.level, c.master);
        if (c.volume > 0) {
            ASSERT_EQ(speaker->spoken.size(), 1u);
            EXPECT_DOUBLE_EQ(speaker->spoken[0].utterance.volume, c.volume);
            // The turn has to end before the next case, because a speak during another one is
            // ignored. The empty status keeps the stop silent.
            voice->stop(QString());
        } else {
            EXPECT_TRUE(speaker->spoken.empty());
            EXPECT_TRUE(ducks.empty()) << "a refused voice leaves the music as it is";
            EXPECT_EQ(statuses, QStringList{StationAnnouncer::silentStatus()});
            EXPECT_FALSE(voice->speaking());
        }
    }
}

TEST_F(AnnouncerTest, LongTextsAreCutAtSevenHundredCharactersCountingLeadingSpaces) {
    // Three spaces and 797 letters make 800 characters. The cut keeps 700 with the spaces
    // included, so 697 letters remain.
    QString text = QStringLiteral("   ");
    while (text.size() < 800)
        text += QStringLiteral("д");
    say(text);
    ASSERT_EQ(speaker->spoken.size(), 1u);
    const QString said = speaker->spoken[0].utterance.text;
    EXPECT_EQ(graphemeCount(said), 700);
    EXPECT_TRUE(said.startsWith(QStringLiteral("   д")));

    // A letter with its combining accent counts once and is never split.
    voice->stop(QString());
    QString accented;
    // Each round adds one visible character made of two UTF-16 units. Of the 750 characters 700
    // stay, which is 1400 units; a cut by units would leave 700.
    for (int i = 0; i < 750; ++i)
        accented += QStringLiteral("е\u0301");
    say(accented);
    EXPECT_EQ(speaker->spoken.back().utterance.text.size(), 1400);
}

TEST_F(AnnouncerTest, AnInstalledVoiceIsUsedAndAnyOtherFallsBackToRussian) {
    // The installed voices are those set in SetUp, and the language follows the voice found. An
    // unknown or empty identifier leaves the voice name empty and asks for the language "ru"
    // alone.
    const struct {
        const char* asked;
        const char* voice;
        const char* language;
    } cases[] = {
        {"en-1", "en-1", "en"},
        {"ru-2", "ru-2", "ru"},
        {"gone", "", "ru"},
        {"", "", "ru"},
    };
    for (const auto& c : cases) {
        say(QStringLiteral("Текст"), 1.0, 1.0, false, QString::fromUtf8(c.asked));
        ASSERT_FALSE(speaker->spoken.empty());
        EXPECT_EQ(speaker->spoken.back().utterance.voice, QString::fromUtf8(c.voice)) << c.asked;
        EXPECT_EQ(speaker->spoken.back().utterance.language, QString::fromUtf8(c.language))
            << c.asked;
        voice->stop(QString());
    }
}

TEST_F(AnnouncerTest, WhileMusicPlaysTheVoiceWaitsForTheDuckAndAStopCancelsTheWait) {
    music = true;
    say();
    EXPECT_EQ(ducks, std::vector<double>{0.32});
    EXPECT_TRUE(speaker->spoken.empty());
    // The pause is over 0.34 s and at most 0.35 s: nothing is spoken after the first advance, and
    // the text is out after the next hundredth.
    scheduler.advance(0.34);
    EXPECT_TRUE(speaker->spoken.empty());
    scheduler.advance(0.01);
    ASSERT_EQ(speaker->spoken.size(), 1u);

    voice->stop(QString());
    say();
    // The stop falls 0.1 s into the pause, and the following full second would run the delayed
    // speech if it were still scheduled.
    scheduler.advance(0.1);
    voice->stop(QString());
    scheduler.advance(1.0);
    EXPECT_EQ(speaker->spoken.size(), 1u) << "the stopped voice never reached the engine";

    // A preview while nothing plays begins at once.
    music = false;
    say(QStringLiteral("Пример"), 0.7, 1.0, true);
    EXPECT_EQ(speaker->spoken.size(), 2u);
}

TEST_F(AnnouncerTest, AnEngineThatNeverStartsIsGivenUpAfterThreeSecondsAndTheMusicGoesOn) {
    music = true;
    say();
    // The three seconds run from the call to speak, not from the moment the engine gets the text
    // after the pause; otherwise the watchdog would fire about a third of a second later.
    scheduler.advance(2.99);
    EXPECT_TRUE(voice->speaking());
    scheduler.advance(0.01);
    EXPECT_FALSE(voice->speaking());
    EXPECT_EQ(statuses.last(), StationAnnouncer::unavailableStatus());
    EXPECT_EQ(ducks.back(), 1.0);
    // The text had reached the engine by then, so giving up also has to stop the engine.
    EXPECT_EQ(speaker->stops, 1);
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

TEST_F(AnnouncerTest, AStartInTimeKeepsTheVoiceUntilTheSixtySecondCutOff) {
    say();
    const auto first = speaker->lastID();
    // The start report calls off the three second watchdog, which would otherwise end this turn
    // long before 59.9 s. The longer one stays armed.
    speaker->start(first);
    scheduler.advance(59.9);
    EXPECT_TRUE(voice->speaking());
    scheduler.advance(0.1);
    EXPECT_FALSE(voice->speaking());
    EXPECT_EQ(statuses.last(), StationAnnouncer::cutOffStatus());
    EXPECT_EQ(ducks.back(), 1.0);

    // A start report about that older utterance does not hold off the next one's watchdog.
    say();
    // Reports are matched by utterance ID. Were this one taken for the current utterance, the
    // short watchdog would be cancelled and a silent engine would hold the music down.
    speaker->start(first);
    scheduler.advance(3.0);
    EXPECT_EQ(statuses.last(), StationAnnouncer::unavailableStatus());
}

TEST_F(AnnouncerTest, ALateReportAboutAStoppedUtteranceLeavesTheCurrentOneAlone) {
    say();
    const auto old = speaker->lastID();
    voice->stop(QString());
    say();
    const auto current = speaker->lastID();
    // The rest of the test depends on this: with equal IDs a late report could not be told from a
    // current one.
    ASSERT_NE(old, current);
    ducks.clear();
    statuses.clear();
    speaker->cancel(old);
    speaker->finish(old);
    EXPECT_TRUE(voice->speaking());
    EXPECT_TRUE(ducks.empty());
    EXPECT_TRUE(statuses.isEmpty());
    speaker->finish(current);
    EXPECT_FALSE(voice->speaking());
}

TEST_F(AnnouncerTest, StopAlwaysRestoresTheDuckAndReportsOnlyAStatusGiven) {
    // A stop with nothing going on still sends 1.0, so callers may use it without asking first
    // whether a voice is speaking.
    voice->stop(QString());
    EXPECT_EQ(ducks, std::vector<double>{1.0});
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_EQ(speaker->stops, 0) << "nothing was with the engine";

    say();
    voice->stop(QStringLiteral("Голос остановлен после изменения громкости"));
    // The first 1.0 comes from the idle stop above; the turn itself adds the duck and its restore.
    EXPECT_EQ(ducks, (std::vector<double>{1.0, 0.32, 1.0}));
    EXPECT_EQ(statuses.last(), QStringLiteral("Голос остановлен после изменения громкости"));
    EXPECT_EQ(speaker->stops, 1);
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

TEST_F(AnnouncerTest, WithoutAnEngineTheVoiceIsReportedUnavailableAtOnce) {
    speaker->available = false;
    say();
    EXPECT_FALSE(voice->speaking());
    // The duck and the on-air status come before the engine is tried, so a failure shows up as a
    // second status and a restore, not as silence.
    EXPECT_EQ(statuses, (QStringList{StationAnnouncer::onAirStatus(),
                                     StationAnnouncer::unavailableStatus()}));
    EXPECT_EQ(ducks, (std::vector<double>{0.32, 1.0}));
    EXPECT_EQ(scheduler.pendingCount(), 0);
    speaker->available = true;
    say();
    EXPECT_TRUE(voice->speaking()) << "the next turn tries again";
}

TEST_F(AnnouncerTest, AGoneAnnouncerLeavesNoDelayBehind) {
    // With music on, the turn is still in its pause, so the delayed speech itself is among the
    // pending delays.
    music = true;
    say();
    ASSERT_GT(scheduler.pendingCount(), 0);
    // `speaker` dangles from here on, so only the scheduler may be used.
    voice.reset();
    EXPECT_EQ(scheduler.pendingCount(), 0);
    // Runs past the pause and both watchdogs, where a leftover callback would reach into a
    // destroyed announcer.
    scheduler.advance(120.0);
}

// The lists run en, en-GB, fr, ru, and the name decides only inside one language: "Alpha" goes
// before "Zeta" although it was listed later.
TEST(SpeechVoiceTest, VoicesAreSortedByLanguageThenNameKeepingTiesInOrder) {
    const QList<SpeechVoice> listed{
        {"a", "Zeta", "ru"},        {"b", "Alpha", "ru"},   {"c", "Émile", "fr"},
        {"d", "E\u0301mile", "fr"}, {"e", "Anna", "en-GB"}, {"f", "Bob", "en"},
    };
    QStringList order;
    for (const SpeechVoice& v : sortedVoices(listed))
        order << v.identifier;
    // "Émile" composed and decomposed are the same name and keep their order.
    EXPECT_EQ(order, (QStringList{"f", "e", "c", "d", "b", "a"}));
}

} // namespace
} // namespace selvo::test
