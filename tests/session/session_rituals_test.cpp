// Rituals and journeys in the session: refusal, the sound taken aside and brought back, skipping
// and saving.
#include "session/ProgrammesController.h"
#include "session_fixture.h"

#include "adaptation/Weather.h"
#include "programmes/StoredRituals.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace selvo::test {
namespace {

// Runs rituals and journeys in a session and checks what they put aside, what they bring back and
// what reaches the store. The helpers build rituals of one-minute steps, and the fixture sets an
// own sound that is later compared with both session and store, so startWithOwnSound() has to run
// before expectOwnSoundBack(). A ritual remembers the sound it found, moves on by skipping or by
// ticks, and restores that sound when it ends. The last two tests turn to saved rituals: copies of
// built-in ones, and a stored list of which one entry can't be read.
RitualStep step(RitualIntent intent, int minutes = 1) {
    RitualStep s;
    s.id = QUuid::createUuid();
    s.name = QStringLiteral("Этап");
    s.minutes = minutes;
    s.intent = intent;
    s.mix = sceneMix(SoundScene::flow);
    // Character 0.8 and balance 0.3 differ from the fixture's 0.4 and 0.7, so a step's value left
    // behind after the end shows up in expectOwnSoundBack().
    s.character = 0.8;
    s.balance = 0.3;
    return s;
}

// The length of the list decides whether the ritual is accepted: an empty one is refused on
// saving, thirteen steps are refused on starting.
RitualDefinition ritual(std::vector<RitualIntent> intents) {
    RitualDefinition d{QUuid::createUuid(), QStringLiteral("Вечер"), {}};
    for (RitualIntent i : intents)
        d.steps.push_back(step(i));
    return d;
}

class RitualsTest : public SessionFixture {
  protected:
    // An own sound with every switch the programmes take aside set away from its default.
    void startWithOwnSound() {
        start();
        session->modes().select(SoundScene::flow);
        session->setAdaptive(true);
        session->setHeartSync(true);
        session->setWeatherSync(true);
        session->setBalance(0.7);
        session->setCharacter(0.4);
        // Read last, so that it includes whatever the calls above did to the mix.
        own = session->mix();
    }
    // Checks the store besides the session, because the two can differ while a programme runs: the
    // live scene and switches change, the stored ones must not.
    void expectOwnSoundBack() {
        EXPECT_EQ(session->mix(), own);
        EXPECT_EQ(session->scene(), SoundScene::flow);
        EXPECT_TRUE(session->adaptive());
        EXPECT_TRUE(session->heartSync());
        EXPECT_TRUE(session->weatherSync());
        EXPECT_DOUBLE_EQ(session->balance(), 0.7);
        EXPECT_DOUBLE_EQ(session->character(), 0.4);
        EXPECT_EQ(store.stringValue(QStringLiteral("scene")), QStringLiteral("Поток"));
        EXPECT_TRUE(store.boolValue(QStringLiteral("adaptive")));
        EXPECT_DOUBLE_EQ(store.realValue(QStringLiteral("balance")), 0.7);
    }
    Mix own;
};

TEST_F(RitualsTest, RitualOfThirteenStepsIsRefusedWithItsMessage) {
    start();
    // The timer is there to be left alone: 10 minutes are 600 s, and the refused start must
    // neither clear nor shorten them.
    session->setTimer(10);
    const Mix before = session->mix();
    // Thirteen steps of one minute make 13 minutes, far below the twelve-hour limit, so the number
    // of steps alone causes the refusal.
    session->programmes().startRitual(ritual(std::vector<RitualIntent>(13, RitualIntent::focus)));
    EXPECT_EQ(session->errorText(),
              QStringLiteral("Проверь этапы ритуала: 1–12 этапов, до 12 часов всего."));
    EXPECT_FALSE(session->programmes().ritual());
    EXPECT_EQ(session->mix(), before);
    EXPECT_DOUBLE_EQ(*session->remaining(), 600.0);
    // The mode still owns the sound, so the check comes before the start detaches anything.
    EXPECT_TRUE(session->modes().modeConfigured());
    EXPECT_FALSE(session->playing());
}

TEST_F(RitualsTest, RitualTakesTheSoundAsideAndItsEndRestoresItInOrder) {
    startWithOwnSound();
    session->programmes().startRitual(ritual({RitualIntent::sleep, RitualIntent::relax}));
    ASSERT_TRUE(session->programmes().ritual());
    EXPECT_TRUE(session->playing());
    EXPECT_EQ(session->scene(), SoundScene::sleep);
    EXPECT_FALSE(session->adaptive());
    EXPECT_FALSE(session->heartSync());
    EXPECT_FALSE(session->weatherSync());
    // The weather object has its own enabled state. It is checked apart from the session's switch,
    // here and after the end, since both have to go off and come back together.
    EXPECT_FALSE(session->weather().enabled());
    EXPECT_EQ(session->mix(), own); // the ritual's sound is the effective one
    // Nothing of the ritual reaches the store.
    EXPECT_EQ(store.stringValue(QStringLiteral("scene")), QStringLiteral("Поток"));
    // The live switch is off while the stored one stays on, so the store goes on describing the
    // listener's own sound during the ritual.
    EXPECT_TRUE(store.boolValue(QStringLiteral("adaptive")));

    session->programmes().skipRitualStep();
    EXPECT_EQ(session->scene(), SoundScene::relax);
    EXPECT_TRUE(session->playing());
    session->programmes().skipRitualStep(); // the last step: the end, with a pause
    EXPECT_FALSE(session->programmes().ritual());
    EXPECT_FALSE(session->playing());
    expectOwnSoundBack();
    EXPECT_TRUE(session->weather().enabled());
}

TEST_F(RitualsTest, TicksFollowTheStepsAndTheEndPauses) {
    startWithOwnSound();
    session->programmes().startRitual(ritual({RitualIntent::focus, RitualIntent::sleep}));
    // 30 ticks of 2 s are 60 s, exactly one step of one minute. The first loop ends on the change
    // to sleep, the second reaches 120 s and with it the end of the ritual.
    for (int i = 0; i < 30; ++i)
        tick(2.0);
    EXPECT_EQ(session->scene(), SoundScene::sleep);
    for (int i = 0; i < 30; ++i)
        tick(2.0);
    EXPECT_FALSE(session->programmes().ritual());
    EXPECT_FALSE(session->playing());
    expectOwnSoundBack();
}

TEST_F(RitualsTest, RitualStartedDuringAJourneyKeepsTheSoundFromBeforeTheJourney) {
    startWithOwnSound();
    session->programmes().startJourney(SoundJourney::horizon);
    // A journey writes its sound into mix(), unlike a ritual. The ritual started next therefore
    // can't take mix() as the own sound and has to use what the journey had put aside.
    EXPECT_DOUBLE_EQ(session->mix().carrier, 170.0);
    session->programmes().startRitual(ritual({RitualIntent::focus}));
    EXPECT_FALSE(session->programmes().journey());
    EXPECT_EQ(session->programmes().ritual()->entryMix, own);
    session->programmes().endRitual(true);
    expectOwnSoundBack();
}

TEST_F(RitualsTest, ProgrammeDetachesAnOwningModeAndStoresItSo) {
    start();
    ASSERT_TRUE(session->modes().modeConfigured());
    session->programmes().setJourneyMinutes(45);
    session->programmes().startJourney(SoundJourney::imagery);
    EXPECT_FALSE(session->modes().modeConfigured());
    // The length is set in minutes and kept in seconds: 45 × 60 = 2700.
    EXPECT_DOUBLE_EQ(session->programmes().journey()->duration, 2700.0);
    EXPECT_DOUBLE_EQ(session->mix().pad, 0.45);
    EXPECT_DOUBLE_EQ(session->balance(), 0.65);
    EXPECT_DOUBLE_EQ(session->character(), 0.2);
    // Searches the raw bytes, so it relies on compact JSON with no space after the colon. The
    // detached state is stored at once, although the journey's sound is not the listener's.
    EXPECT_TRUE(store.dataValue(QStringLiteral("modeState.v1")).contains("\"configured\":false"));
}

TEST_F(RitualsTest, EndingWithoutARitualStillPauses) {
    start();
    session->play();
    // The pause does not depend on a ritual being there to end, so a caller can use this call
    // without asking first.
    session->programmes().endRitual(true);
    EXPECT_FALSE(session->playing());
}

TEST_F(RitualsTest, SavingABuiltInRitualMakesACustomCopyThatLaterSavesReplace) {
    start();
    RitualDefinition builtIn = RitualDefinition::library().front();
    const auto id = session->programmes().saveRitual(builtIn);
    ASSERT_TRUE(id);
    // The copy gets an id of its own, which keeps it apart from the library entry.
    EXPECT_NE(*id, builtIn.id);
    ASSERT_EQ(session->programmes().customRituals().size(), 1u);
    // Saving goes by id. With the copy's id the next save finds the custom ritual and replaces it,
    // so the list stays at one entry and the same id comes back.
    builtIn.id = *id;
    builtIn.name = QStringLiteral("Мой вечер");
    EXPECT_EQ(session->programmes().saveRitual(builtIn), id);
    ASSERT_EQ(session->programmes().customRituals().size(), 1u);
    EXPECT_EQ(session->programmes().customRituals()[0].name, QStringLiteral("Мой вечер"));
    const StoredRituals stored = StoredRituals::decode(store.dataValue(QStringLiteral("rituals")));
    EXPECT_EQ(stored.items, session->programmes().customRituals());

    EXPECT_FALSE(session->programmes().saveRitual(ritual({}))); // no steps: refused
    EXPECT_EQ(session->programmes().customRituals().size(), 1u);
}

// One ritual of the wrong type among the stored ones: the others load, the stored list is kept
// aside before anything can replace it, and start-up says so in the one alert, beside a broken
// favourite.
TEST_F(RitualsTest, ABrokenStoredRitualCostsOnlyItselfAndIsKeptAsideWithAMessage) {
    const RitualDefinition good = ritual({RitualIntent::sleep});
    // Starts from a valid ritual and spoils a single field, so the wrong type of "steps" is the
    // only reason for it to be skipped.
    QJsonObject broken = *ritual({RitualIntent::focus}).toJson();
    broken.insert(QStringLiteral("steps"), QStringLiteral("все"));
    // The broken entry stands first, which makes the reader go on past a failure to reach the good
    // one.
    const QByteArray stored =
        QJsonDocument(QJsonArray{broken, *good.toJson()}).toJson(QJsonDocument::Compact);
    store.setData(QStringLiteral("rituals"), stored);
    // A second list with an unreadable entry, so that start-up has two things to report. They must
    // arrive as one alert with a blank line between them, favourites first.
    store.setData(QStringLiteral("favorites"), QByteArray("[42]"));
    start();

    ASSERT_EQ(session->programmes().customRituals().size(), 1u);
    EXPECT_EQ(session->programmes().customRituals()[0], good);
    EXPECT_EQ(store.dataValue(QStringLiteral("rituals.unreadable")), stored);
    EXPECT_EQ(store.dataValue(QStringLiteral("rituals")), stored) << "not written back";
    const QStringList alert = session->errorText().split(QStringLiteral("\n\n"));
    ASSERT_EQ(alert.size(), 2) << session->errorText().toStdString();
    EXPECT_TRUE(alert[0].startsWith(QStringLiteral("Часть избранного не прочитана")));
    EXPECT_EQ(alert[1],
              QStringLiteral("Часть сохранённых ритуалов не прочитана (пропущено ритуалов: 1), "
                             "остальные загружены. Копия сохранённого списка отложена в файле "
                             "настроек под ключом «rituals.unreadable»."));

    // Saving replaces the list, never the copy.
    session->programmes().saveRitual(ritual({RitualIntent::flow}));
    EXPECT_EQ(store.dataValue(QStringLiteral("rituals.unreadable")), stored);
    EXPECT_EQ(StoredRituals::decode(store.dataValue(QStringLiteral("rituals"))).items,
              session->programmes().customRituals());
    // The good ritual from the stored list and the one just saved; the broken one is not counted.
    EXPECT_EQ(session->programmes().customRituals().size(), 2u);

    // A clean list shows nothing and keeps nothing aside.
    session.reset();
    // Replaced only after the old session is gone, so nothing it might still write can reach the
    // clean store.
    store = MemorySettingsStore();
    store.setData(QStringLiteral("rituals"), *StoredRituals::encode({good}));
    start();
    EXPECT_FALSE(session->error());
    EXPECT_FALSE(store.contains(QStringLiteral("rituals.unreadable")));
}

} // namespace
} // namespace selvo::test
