// Scenes and the studio's sound edits.
#include "session/ProgrammesController.h"
#include "session_fixture.h"

#include "model/Json.h"
#include "model/MusicTheme.h"
#include "model/RhythmPreset.h"
#include "session/SettingsKeys.h"

#include <cmath>
#include <limits>

namespace selvo::test {
namespace {

// Edits scenes, layers, drums and rhythm and checks the live mix, the stored mix and whether a
// mode still owns the sound. A layer edit is heard at once but stored only after a quiet interval,
// so those tests advance the scheduler before they read the store. Tests that need a sound no mode
// owns begin with startWithOwnMix(), and storedMix() decodes the saved one for comparison. During
// a journey a layer edit still changes the sound without being stored, while a new drum design is
// refused.
class ScenesTest : public SessionFixture {
  protected:
    // A session whose sound belongs to the listener, not to a mode.
    void startWithOwnMix() {
        start();
        // The balance starts at 0.5. Going to 0.6 is a real change that takes the sound from the
        // mode, and going back leaves the balance as it was.
        session->setBalance(0.6);
        session->setBalance(0.5);
        ASSERT_FALSE(session->modes().modeConfigured());
    }
    // An entry that is no JSON object is read as an empty one, so the result is then whatever
    // Mix::fromJson makes of {}.
    std::optional<Mix> storedMix() const {
        return Mix::fromJson(QJsonValue(
            json::parseObject(store.dataValue(QStringLiteral("lastMix"))).value_or(QJsonObject())));
    }
};

TEST_F(ScenesTest, SelectingSleepPlaysItsPresetAndStoresTheScene) {
    start();
    // A journey is running so that choosing a scene has something to end. If it went on, the
    // scene's mix would count as the programme's and not be stored.
    session->programmes().startJourney(SoundJourney::timeless);
    session->modes().select(SoundScene::sleep);
    EXPECT_FALSE(session->programmes().journey());
    const Mix& m = session->mix();
    EXPECT_DOUBLE_EQ(m.noise, 0.65);
    EXPECT_DOUBLE_EQ(m.rain, 0.25);
    EXPECT_DOUBLE_EQ(m.ocean, 0.15);
    EXPECT_DOUBLE_EQ(m.pad, 0.1);
    EXPECT_DOUBLE_EQ(m.melody, 0.08);
    EXPECT_DOUBLE_EQ(m.tempo, 40.0);
    EXPECT_DOUBLE_EQ(m.theme, 4.0);
    EXPECT_EQ(store.stringValue(QStringLiteral("scene")), QStringLiteral("Сон"));
    EXPECT_EQ(storedMix(), m);
    EXPECT_FALSE(session->modes().modeConfigured());
}

TEST_F(ScenesTest, TwentyLayerEditsInABurstWriteTheMixOnceAfterTheLast) {
    startWithOwnMix();
    const int writes = store.writeCount();
    for (int i = 0; i < 20; ++i) {
        session->modes().setLayerShape(LayerShape{0.01 * i, 0.3}, SoundLayer::melody);
        // Each edit is followed by 0.3 / 20 = 0.015 s. The twentieth comes at 19 × 0.015 = 0.285
        // s, and the loop leaves the clock at 0.3 s.
        scheduler.advance(0.3 / 20);
    }
    EXPECT_EQ(store.writeCount(), writes); // nothing stored during the burst
    EXPECT_NE(storedMix(), session->mix());
    scheduler.advance(0.28); // the last edit was at 0.285 s
    EXPECT_EQ(store.writeCount(), writes);
    // The clock goes from 0.58 s to 0.59 s, which is from 0.295 s to 0.305 s after the last edit.
    // The wait of 0.3 s ends in between, counted anew from each edit.
    scheduler.advance(0.01);
    EXPECT_EQ(storedMix(), session->mix());
    EXPECT_EQ(store.writeCount(), writes + 2); // "lastMix" and "character"
    // The last edit wins: 0.01 × 19 = 0.19.
    EXPECT_DOUBLE_EQ(session->mix().melodyShape.complexity, 0.19);
    EXPECT_EQ(session->mix().shapeVersion, 1);
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

TEST_F(ScenesTest, LayerEditDuringAJourneyChangesTheSoundButStoresNothing) {
    startWithOwnMix();
    session->programmes().startJourney(SoundJourney::stillness);
    const QByteArray stored = store.dataValue(QStringLiteral("lastMix"));
    session->modes().setLayerShape(LayerShape{0.9, 0.9}, SoundLayer::pad);
    EXPECT_DOUBLE_EQ(session->mix().padShape.complexity, 0.9);
    // More than three times the 0.3 s wait, so a write that had been put off would have happened
    // by now.
    scheduler.advance(1.0);
    EXPECT_EQ(store.dataValue(QStringLiteral("lastMix")), stored);
}

TEST_F(ScenesTest, MovementCleansItsValueAndSetsEveryMusicalLayer) {
    startWithOwnMix();
    struct Case {
        double value, expected;
    };
    // A value that is no number falls back to the middle, 0.5, and 1.7 is cut to 1. The valid 0.3
    // comes last because it is the one expected in the store after the wait.
    for (const Case c :
         {Case{std::numeric_limits<double>::quiet_NaN(), 0.5}, Case{1.7, 1.0}, Case{0.3, 0.3}}) {
        session->modes().setMovement(c.value);
        for (SoundLayer layer : musicalSoundLayers)
            EXPECT_DOUBLE_EQ(session->mix().shape(layer).complexity, c.expected) << c.value;
        EXPECT_DOUBLE_EQ(session->character(), c.expected);
    }
    scheduler.advance(0.3);
    EXPECT_DOUBLE_EQ(store.realValue(QStringLiteral("character")), 0.3);
}

TEST_F(ScenesTest, ResetLayerShapeTakesTheThemesDefault) {
    startWithOwnMix();
    session->modes().setMusicTheme(MusicTheme::desert);
    session->modes().setLayerShape(LayerShape{0.9, 0.1}, SoundLayer::noise);
    session->modes().resetLayerShape(SoundLayer::noise);
    // The expected shape comes from putting the theme on a default mix. Warmth is the reverse of
    // the theme's brightness, so a brightness of 0.7, say, would give 0.3.
    const Mix themed = apply(MusicTheme::desert, Mix{});
    EXPECT_DOUBLE_EQ(session->mix().noiseShape.warmth, 1.0 - themed.brightness);
    EXPECT_DOUBLE_EQ(session->mix().noiseShape.complexity, themed.noiseShape.complexity);
}

TEST_F(ScenesTest, EnableDrumsRaisesQuietDrumsAndKeepsAnOwningMode) {
    start();
    ASSERT_TRUE(session->modes().modeConfigured());
    Mix m = session->mix();
    session->modes().enableDrums();
    // 0.24 is a floor and not a fixed level: quieter drums are raised to it, louder ones keep
    // their level, as the 0.6 below does.
    EXPECT_DOUBLE_EQ(session->mix().drums, std::max(m.drums, 0.24));
    EXPECT_TRUE(session->modes().modeConfigured());
    // The mode's snapshot has to move along with the mix, or the mode would own a sound that
    // differs from the one it remembers.
    EXPECT_EQ(session->modes().modeSnapshot(), session->mix());

    m = session->mix();
    m.drums = 0.6;
    session->setMix(m);
    session->modes().enableDrums();
    EXPECT_DOUBLE_EQ(session->mix().drums, 0.6);
}

TEST_F(ScenesTest, DrumDesignIsBoundedStoredAndRefusedDuringAProgramme) {
    start();
    DrumDesign d;
    d.x = 3.0;
    d.kick = 0x1234;
    session->setDrumDesign(d);
    EXPECT_EQ(session->drumDesign(), d.bounded());
    EXPECT_EQ(DrumDesign::decode(store.dataValue(QStringLiteral("drumDesign.v1"))), d.bounded());
    session->programmes().startJourney(SoundJourney::imagery);
    // A default design differs from the one set above, so the unchanged design shows that the call
    // was refused while the journey runs.
    session->setDrumDesign(DrumDesign{});
    EXPECT_EQ(session->drumDesign(), d.bounded());
}

TEST_F(ScenesTest, AlphaPresetIsWrittenAndRecognised) {
    startWithOwnMix();
    Mix m = session->mix();
    // A pulse is set first so that the alpha preset has one to clear; otherwise the zero below
    // would prove nothing.
    m.pulse = 0.35;
    session->setMix(m);
    session->modes().applyRhythmPreset(RhythmPreset::alpha);
    EXPECT_DOUBLE_EQ(session->mix().pulse, 0.0);
    EXPECT_DOUBLE_EQ(session->mix().binaural, 0.3);
    EXPECT_EQ(session->modes().activeRhythmPreset(), RhythmPreset::alpha);

    struct Case {
        double carrier, beat, binaural, pulse, bpm;
        bool heart;
        std::optional<RhythmPreset> expected;
    };
    // Carrier and beat are matched with a small tolerance: 180.05 and 10.04 still count as alpha,
    // 180.2 does not. The tempo counts for pulse only, where 60.05 passes and 70 fails; with heart
    // sync on, 70 is fine. Binaural and pulse together match no preset.
    const Case cases[] = {
        {180.05, 10.04, 0.3, 0, 70, false, RhythmPreset::alpha},
        {180.2, 10.0, 0.3, 0, 70, false, std::nullopt},
        {130, 3, 0.9, 0, 70, false, RhythmPreset::delta}, // the level is not compared
        {180, 10, 0, 0, 70, false, RhythmPreset::off},
        {180, 10, 0, 0.35, 60.05, false, RhythmPreset::pulse},
        {180, 10, 0, 0.35, 70, false, std::nullopt},
        {180, 10, 0, 0.35, 70, true, RhythmPreset::heart},
        {180, 10, 0.3, 0.35, 70, false, std::nullopt},
    };
    for (const Case& c : cases) {
        m = session->mix();
        m.carrier = c.carrier;
        m.beat = c.beat;
        m.binaural = c.binaural;
        m.pulse = c.pulse;
        m.bpm = c.bpm;
        session->setHeartSync(c.heart);
        session->setMix(m);
        EXPECT_EQ(session->modes().activeRhythmPreset(), c.expected) << c.carrier << " " << c.beat;
    }
    // Heart sync is on beforehand, so the pulse preset has to switch it off as well as set 60 bpm.
    // Otherwise the result would be recognised as heart.
    session->setHeartSync(true);
    session->modes().applyRhythmPreset(RhythmPreset::pulse);
    EXPECT_FALSE(session->heartSync());
    EXPECT_DOUBLE_EQ(session->mix().bpm, 60.0);
    session->modes().applyRhythmPreset(RhythmPreset::heart);
    EXPECT_TRUE(session->heartSync());
    EXPECT_EQ(session->modes().activeRhythmPreset(), RhythmPreset::heart);
}

TEST_F(ScenesTest, NewCompositionWrapsTheSeed) {
    startWithOwnMix();
    Mix m = session->mix();
    // 1048570 + 7919 = 1056489, which is past the limit of 1048576 and wraps to 7913.
    m.seed = 1048570;
    session->setMix(m);
    session->modes().newComposition();
    EXPECT_EQ(session->mix().seed, 7913);
}

TEST_F(ScenesTest, LoFiGeneratorEndsWithItsWholeSound) {
    startWithOwnMix();
    // Taken before the generator runs, as it also moves on to a new composition and the last check
    // needs the old seed.
    const int seed = session->mix().seed;
    session->modes().startLoFiGenerator();
    const Mix& m = session->mix();
    EXPECT_DOUBLE_EQ(m.theme, 1.0);
    EXPECT_DOUBLE_EQ(session->balance(), 0.8);
    EXPECT_DOUBLE_EQ(session->character(), 0.55);
    EXPECT_EQ(m.scale, 4);
    EXPECT_EQ(m.tonic, 9);
    for (SoundLayer layer : musicalSoundLayers) {
        EXPECT_DOUBLE_EQ(m.shape(layer).complexity, 0.55);
        // Drums are the one musical layer with a warmth of their own; the complexity is the same
        // for all of them and equals the character.
        EXPECT_DOUBLE_EQ(m.shape(layer).warmth, layer == SoundLayer::drums ? 0.72 : 0.76);
    }
    EXPECT_EQ(m.seed, (seed + 7919) % 1048576);
}

} // namespace
} // namespace selvo::test
