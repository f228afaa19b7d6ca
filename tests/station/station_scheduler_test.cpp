/*
 * Checks when the station speaks and which text it picks. Polls feed the scheduler a running step
 * count; the first one only arms it, and later ones answer with an announcement at a phrase start
 * once a full interval has passed. The text depends only on the settings and the rotation index: a
 * hash of brand and venue chooses the starting entry and the index moves on from there. Scheduled
 * announcements and previews share that index, and it outlives a reset.
 */
#include "station/CommercialCatalog.h"
#include "station/StationScheduler.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace selvo {
namespace {

// Both switches on. A bar is 8 steps, so the default 32 bars make an interval of 256 steps.
StationSettings onAir(std::int64_t bars = 32) {
    StationSettings s;
    s.enabled = true;
    s.voiceEnabled = true;
    s.intervalBars = bars;
    return s;
}

// Polls every step from `from` to `to` inclusive and returns the boundaries announced.
std::vector<std::int64_t> pollSteps(StationScheduler& scheduler, std::int64_t from, std::int64_t to,
                                    const StationSettings& s) {
    // The scheduler is passed by reference and keeps its state, so a later call can carry on from
    // the step where this one ended.
    std::vector<std::int64_t> said;
    for (std::int64_t step = from; step <= to; ++step)
        if (auto a = scheduler.poll(step, true, s)) said.push_back(a->boundaryStep);
    return said;
}

QString cafeTemplate(int i) {
    return CommercialCatalog::data().templates("cafe").at(i);
}

TEST(StationSchedulerHash, IsFnv1aOverUnicodeScalars) {
    // The key is brand, a bar and venue, so this is the hash that an empty brand in a cafe gives.
    // The rotation tests below rest on it.
    EXPECT_EQ(StationScheduler::hash(QStringLiteral("|cafe")), 0x135BF4B6u);
    EXPECT_EQ(StationScheduler::hash(QString()), 0x811C9DC5u);
    // A Cyrillic letter enters as its code point, not as two UTF-8 bytes.
    EXPECT_EQ(StationScheduler::hash(QStringLiteral("я")), (0x811C9DC5u ^ 0x44Fu) * 16777619u);
    // A letter outside the basic plane is one scalar, not two UTF-16 units.
    EXPECT_EQ(StationScheduler::hash(QStringLiteral("😀")), (0x811C9DC5u ^ 0x1F600u) * 16777619u);
}

TEST(StationAnnouncementText, CafeRotationStartsWhereTheHashPoints) {
    StationSettings s; // empty brand, cafe, no texts of its own
    // The hash above leaves 2 when divided by 4, so index 0 takes entry 2, then 3, and the
    // rotation wraps to 0 and 1.
    const int expected[] = {2, 3, 0, 1};
    for (std::uint64_t i = 0; i < 4; ++i) {
        const StationAnnouncement a = StationScheduler::announcement(s, i, false, 64);
        EXPECT_EQ(a.text, QString(cafeTemplate(expected[i])).remove("{brand}")) << i;
        EXPECT_EQ(a.index, i);
        EXPECT_EQ(a.boundaryStep, 64);
        EXPECT_FALSE(a.preview);
    }
    EXPECT_EQ(StationScheduler::announcement(s, 0, false, 0).text,
              QStringLiteral("Пусть этот момент будет приятным."));
}

TEST(StationAnnouncementText, EveryThirdSlotSpeaksTheOffer) {
    StationSettings s;
    s.offer = QStringLiteral("Капучино за полцены.");
    const QStringList offers = CommercialCatalog::data().templates("offer");
    struct Case {
        std::uint64_t index;
        bool offer;
        int entry;
    };
    // Offer slots are those where the index leaves 2 when divided by 3. Ordinary slots keep
    // counting by the full index: 3 gives (2 + 3) % 4 = 1. Offers move one entry per offer slot,
    // so slots 2, 5 and 8 take entries 2, 0 and 1.
    const Case cases[] = {{0, false, 2}, {1, false, 3}, {3, false, 1}, {4, false, 2},
                          {2, true, 2},  {5, true, 0},  {8, true, 1}};
    for (const Case& c : cases) {
        const QString tpl = c.offer ? offers.at(c.entry) : cafeTemplate(c.entry);
        const QString want = QString(tpl).remove("{brand}").replace("{offer}", s.offer);
        EXPECT_EQ(StationScheduler::announcement(s, c.index, false, 0).text, want) << c.index;
    }
    EXPECT_EQ(StationScheduler::announcement(s, 2, false, 0).text, s.offer);
}

TEST(StationAnnouncementText, BrandLosesTrailingPunctuationBeforeItsFullStop) {
    StationSettings s;
    // The whole run of closing marks goes, then one full stop and a space are added, so the voice
    // never meets "Утро?!..".
    s.brand = QStringLiteral("Утро?!.");
    const StationAnnouncement a = StationScheduler::announcement(s, 0, false, 0);
    EXPECT_TRUE(a.text.startsWith(QStringLiteral("Утро. "))) << a.text.toStdString();

    // Punctuation alone gives no prefix, yet the hash still sees it.
    s.brand = QStringLiteral("!!");
    const std::uint32_t h = StationScheduler::hash(QStringLiteral("!!|cafe"));
    // Both parts are reduced before they are added, so the sum cannot overflow even for a huge
    // index.
    const int entry = int((h % 4 + 1 % 4) % 4);
    EXPECT_EQ(StationScheduler::announcement(s, 1, false, 0).text,
              QString(cafeTemplate(entry)).remove("{brand}"));
}

TEST(StationAnnouncementText, MessagesWinAndCarryPlaceholders) {
    StationSettings s;
    s.brand = QStringLiteral("Лавка");
    s.offer = QStringLiteral("Хлеб к обеду.");
    s.customScript = QStringLiteral("Свой текст.");
    // All three sources are set at once to show that messages win. {brand} brings its own full
    // stop and space, so the template puts none after it.
    s.messages = {QStringLiteral("{brand}Раз. {offer}"), QStringLiteral("Два.")};
    const std::uint32_t h = StationScheduler::hash(QStringLiteral("Лавка|cafe"));
    for (std::uint64_t i = 0; i < 6; ++i) { // offer slots do not apply to messages
        const int entry = int((h % 2 + i % 2) % 2);
        const QString want =
            entry == 0 ? QStringLiteral("Лавка. Раз. Хлеб к обеду.") : QStringLiteral("Два.");
        EXPECT_EQ(StationScheduler::announcement(s, i, false, 0).text, want) << i;
    }
    // With the messages gone the custom script is next in line. It also covers index 2, which
    // would otherwise be an offer slot.
    s.messages.clear();
    for (std::uint64_t i = 0; i < 3; ++i)
        EXPECT_EQ(StationScheduler::announcement(s, i, false, 0).text, s.customScript) << i;
}

TEST(StationSchedulerPoll, FirstAnnouncementAFullIntervalAfterArming) {
    StationScheduler sch;
    EXPECT_FALSE(sch.poll(100, true, onAir()));
    EXPECT_TRUE(sch.active);
    // 100 + 256 = 356, but speech starts only on a phrase of 32 steps, so the first boundary from
    // there is 384 and the next 640.
    EXPECT_EQ(sch.nextDue, 356);
    EXPECT_EQ(pollSteps(sch, 101, 700, onAir()), (std::vector<std::int64_t>{384, 640}));
    EXPECT_EQ(sch.index, 2u);

    // A poll that first sees the second step of the phrase still speaks.
    StationScheduler late;
    late.poll(100, true, onAir());
    // Step 384 itself is never polled. One step late is tolerated, and the announcement still
    // names the true boundary.
    late.poll(383, true, onAir());
    const auto a = late.poll(385, true, onAir());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->boundaryStep, 384);
    EXPECT_EQ(a->text, QStringLiteral("Пусть этот момент будет приятным."));
}

TEST(StationSchedulerPoll, IntervalRoundsUpToWholePhrases) {
    // Ten bars are 80 steps, two and a half phrases, and so become three phrases or 96 steps. The
    // other intervals are whole phrases already.
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {10, 96}, {8, 64}, {32, 256}, {128, 1024}};
    for (const auto& [bars, distance] : cases) {
        StationScheduler sch;
        const auto said = pollSteps(sch, 0, 4000, onAir(bars));
        // Without two announcements the loop below would compare nothing and pass.
        ASSERT_GE(said.size(), 2u) << bars;
        for (std::size_t i = 1; i < said.size(); ++i)
            EXPECT_EQ(said[i] - said[i - 1], distance) << bars;
    }
}

TEST(StationSchedulerPoll, PhraseFirstSeenAtItsThirdStepIsPassedOver) {
    StationScheduler sch;
    sch.poll(0, true, onAir(8)); // due from 64
    EXPECT_FALSE(sch.poll(63, true, onAir(8)));
    // Step 64 began the due phrase, but starting two steps in is too late. The turn is not lost:
    // it moves to the next phrase at 96.
    EXPECT_FALSE(sch.poll(66, true, onAir(8))) << "offset 2 of a due phrase";
    EXPECT_FALSE(sch.poll(95, true, onAir(8)));
    const auto a = sch.poll(96, true, onAir(8));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->boundaryStep, 96);
}

TEST(StationSchedulerPoll, ThemeChangeSettingsChangeAndStopReArm) {
    StationScheduler sch;
    pollSteps(sch, 0, 300, onAir());
    ASSERT_EQ(sch.index, 1u);

    // The count went back: wait a full interval from the new step.
    EXPECT_FALSE(sch.poll(10, true, onAir()));
    EXPECT_EQ(sch.nextDue, 266);
    EXPECT_EQ(pollSteps(sch, 11, 290, onAir()), (std::vector<std::int64_t>{288}));

    // Any change of the settings re-arms.
    StationSettings changed = onAir();
    changed.brand = QStringLiteral("Новый");
    EXPECT_FALSE(sch.poll(291, true, changed));
    EXPECT_EQ(sch.nextDue, 291 + 256);

    // Stopping disarms; the next start waits a full interval.
    EXPECT_FALSE(sch.poll(400, false, changed));
    EXPECT_FALSE(sch.active);
    // The step is recorded even while stopped, though nothing is armed.
    EXPECT_EQ(sch.previous, 400);
    // 416 is itself a phrase start, yet the poll that arms never speaks.
    EXPECT_FALSE(sch.poll(416, true, changed));
    EXPECT_EQ(sch.nextDue, 416 + 256);
}

TEST(StationSchedulerPoll, StationOrVoiceOffSaysNothingAndKeepsTheCount) {
    // Either switch alone is enough to keep the scheduler disarmed, and silent polls must not use
    // up entries of the rotation.
    StationSettings voiceOff = onAir(8);
    voiceOff.voiceEnabled = false;
    StationSettings stationOff = onAir(8);
    stationOff.enabled = false;
    for (const StationSettings& s : {voiceOff, stationOff}) {
        StationScheduler sch;
        EXPECT_TRUE(pollSteps(sch, 0, 2000, s).empty());
        EXPECT_EQ(sch.index, 0u);
        EXPECT_FALSE(sch.active);
    }
}

TEST(StationSchedulerPoll, HugeAndNegativeStepsNeverOverflow) {
    constexpr std::int64_t top = std::numeric_limits<std::int64_t>::max();
    StationScheduler sch;
    // Adding 1024 steps would pass the largest value, so the due step stops at that value.
    // Reaching it stays silent because it is the last step of a phrase, not the first.
    EXPECT_FALSE(sch.poll(top - 40, true, onAir(128)));
    EXPECT_EQ(sch.nextDue, top);
    EXPECT_FALSE(sch.poll(top, true, onAir(128)));

    StationScheduler negative;
    // A negative step is taken as 0, so the first due step is 256 and not 251.
    EXPECT_FALSE(negative.poll(-5, true, onAir()));
    EXPECT_EQ(negative.previous, 0);
    EXPECT_EQ(negative.nextDue, 256);
}

TEST(StationSchedulerReset, ForgetsTheScheduleButNotTheRotation) {
    StationScheduler sch;
    pollSteps(sch, 0, 300, onAir());
    ASSERT_EQ(sch.index, 1u);
    sch.reset();
    EXPECT_FALSE(sch.previous);
    EXPECT_EQ(sch.lastBoundary, 0);
    EXPECT_EQ(sch.nextDue, 0);
    EXPECT_FALSE(sch.active);
    // The remembered settings go too, so the next poll arms afresh.
    EXPECT_FALSE(sch.configuration);
    EXPECT_EQ(sch.index, 1u);
}

TEST(StationSchedulerPreview, OfferAloneJumpsToTheNextOfferSlot) {
    StationSettings s;
    s.offer = QStringLiteral("Скидка.");
    StationScheduler sch;
    // The next offer slot after 3 is 5. The preview uses it up and leaves 6, from which the second
    // preview moves to 8.
    sch.index = 3;
    const StationAnnouncement a = sch.preview(s);
    EXPECT_EQ(a.index, 5u);
    EXPECT_TRUE(a.preview);
    EXPECT_EQ(a.boundaryStep, 0);
    EXPECT_EQ(sch.index, 6u);
    EXPECT_EQ(sch.preview(s).index, 8u) << "6 moves up to slot 8";
    sch.index = 2;
    EXPECT_EQ(sch.preview(s).index, 2u) << "an offer slot stays";

    // With a text of its own there is no jump.
    s.customScript = QStringLiteral("Привет.");
    sch.index = 3;
    EXPECT_EQ(sch.preview(s).index, 3u);
    EXPECT_EQ(sch.index, 4u);

    // The rotation wraps at 2^64.
    StationSettings plain;
    // Without an offer nothing is added to the index before it is used, and the unsigned step past
    // the top is well defined and gives 0.
    sch.index = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(sch.preview(plain).index, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(sch.index, 0u);
}

} // namespace
} // namespace selvo
