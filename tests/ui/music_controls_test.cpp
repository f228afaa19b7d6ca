// The music tab over a session on stand-ins: themes, lo-fi, appearance, scale, tonic, tempo,
// the drum note and what a running ritual locks.
#include "session/ProgrammesController.h"
#include "ui/controls/Glyphs.h"
#include "ui/controls/MusicControlsModel.h"
#include "ui_session.h"

#include "model/MusicScale.h"
#include "programmes/RitualDefinition.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <limits>

namespace selvo {
namespace {

using test::UiSession;

// Writes straight to the session, past the model's own limits and checks, so a test can set values
// that the controls would not let through.
void setMix(Session& session, auto change) {
    Mix m = session.mix();
    change(m);
    session.setMix(m);
}

TEST(MusicControlsModelTest, AThemeCardAppliesItsThemeAndTheLabelAndCheckFollow) {
    UiSession s;
    MusicControlsModel music(*s.session);
    ASSERT_EQ(music.themes().size(), 7);
    EXPECT_EQ(music.themes()[2].toMap().value("symbol"), "sparkles");
    EXPECT_EQ(music.themes()[5].toMap().value("title"), "Дюны");

    QSignalSpy changed(&music, &MusicControlsModel::changed);
    // The card's index is also the theme's number in the mix, and choosing it sets the balance
    // along with the theme.
    music.chooseTheme(2);
    EXPECT_EQ(s.session->mix().theme, 2.0);
    EXPECT_EQ(s.session->balance(), 0.8);
    EXPECT_EQ(music.currentTheme(), 2);
    EXPECT_EQ(music.themeLabel(), "Тема: Космос");
    EXPECT_GT(changed.count(), 0);

    // Each theme's symbol must be one the glyph set contains, so a new theme needs a glyph there
    // as well.
    for (const MusicTheme theme : allMusicThemes)
        EXPECT_TRUE(Glyphs::contains(MusicControlsModel::themeSymbol(theme))) << rawValue(theme);

    // The seven themes have indexes 0 to 6, so -1 and 7 lie just outside and must leave theme 2 in
    // place.
    for (const int outside : {-1, 7})
        music.chooseTheme(outside);
    EXPECT_EQ(s.session->mix().theme, 2.0);

    // A theme number that names no theme reads as the first.
    setMix(*s.session, [](Mix& m) { m.theme = std::numeric_limits<double>::quiet_NaN(); });
    EXPECT_EQ(music.currentTheme(), 0);
    EXPECT_EQ(music.themeLabel(), "Тема: Тихие клавиши");
}

TEST(MusicControlsModelTest, TheLoFiGeneratorAndANewCompositionGoToTheSession) {
    UiSession s;
    MusicControlsModel music(*s.session);
    music.startLoFi();
    // The generator sets theme, scale and tonic together. The tonic is given as a picker index,
    // which is one more than the number in the mix, so 10 stands for 9.
    EXPECT_EQ(music.currentTheme(), 1);
    EXPECT_EQ(music.scaleIndex(), 4);
    EXPECT_EQ(music.tonicIndex(), 10);
    const int seed = s.session->mix().seed;
    music.newComposition();
    EXPECT_NE(s.session->mix().seed, seed);
}

TEST(MusicControlsModelTest, TheTempoShowsWholeBeatsAndIsHeldToItsRange) {
    UiSession s;
    MusicControlsModel music(*s.session);
    // The tempo is cut to whole beats, so 64.9 reads as 64, whereas the mixer rounds its own.
    setMix(*s.session, [](Mix& m) { m.tempo = 64.9; });
    EXPECT_EQ(music.tempoText(), "64 BPM");
    EXPECT_EQ(MusicControlsModel::tempoTextFor(std::numeric_limits<double>::quiet_NaN()), "0 BPM");

    music.setTempo(72);
    EXPECT_EQ(s.session->mix().tempo, 72.0);
    // The range is 35 to 110: 300 is stored as 110 and 10 as 35. NaN is ignored and leaves the
    // last tempo.
    music.setTempo(300);
    EXPECT_EQ(s.session->mix().tempo, 110.0);
    music.setTempo(10);
    EXPECT_EQ(s.session->mix().tempo, 35.0);
    music.setTempo(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(s.session->mix().tempo, 35.0);
}

TEST(MusicControlsModelTest, ScaleAndTonicPickersWriteTheMixAndTheDetailFollowsTheScalePlaying) {
    UiSession s;
    MusicControlsModel music(*s.session);
    ASSERT_EQ(music.scaleTitles().size(), 10);
    // The picker has one entry for following the theme and twelve for the notes from C to B.
    ASSERT_EQ(music.tonicTitles().size(), 13);
    EXPECT_EQ(music.tonicTitles().front(), "По теме");
    EXPECT_EQ(music.tonicTitles().back(), "Си · B");

    // The scale's index and its number in the mix are the same, unlike the tonic's below. Ten
    // scales end at index 9, so 10 changes nothing.
    music.chooseScale(3);
    EXPECT_EQ(s.session->mix().scale, 3);
    EXPECT_EQ(music.scaleIndex(), 3);
    EXPECT_EQ(music.scaleDetail(), detail(MusicScale::blues));
    music.chooseScale(10); // no such scale
    EXPECT_EQ(s.session->mix().scale, 3);

    // The first entry shifts the tonic picker by one: index 0 is stored as -1, index 10 as 9.
    // Index 13 is past the last entry and is ignored.
    music.chooseTonic(0);
    EXPECT_EQ(s.session->mix().tonic, -1);
    music.chooseTonic(10);
    EXPECT_EQ(s.session->mix().tonic, 9);
    EXPECT_EQ(music.tonicIndex(), 10);
    music.chooseTonic(13);
    EXPECT_EQ(s.session->mix().tonic, 9);

    // A scale number that is no scale: no choice shown, no detail line.
    setMix(*s.session, [](Mix& m) {
        m.scale = 12;
        m.tonic = 40;
    });
    // An index of -1 selects nothing in either picker, so a number without an entry is not shown
    // as if it were a valid choice.
    EXPECT_EQ(music.scaleIndex(), -1);
    EXPECT_TRUE(music.scaleDetail().isEmpty());
    EXPECT_EQ(music.tonicIndex(), -1);
}

TEST(MusicControlsModelTest, TheAppearanceFollowsTheMusicOrAFixedTheme) {
    UiSession s;
    MusicControlsModel music(*s.session);
    // Eight entries are one for following the music and seven fixed themes, so an index is one
    // more than the stored selection: 5 stores 4, and 0 stores -1.
    ASSERT_EQ(music.appearanceChoices().size(), 8);
    EXPECT_EQ(music.appearanceChoices()[0], "Вслед за музыкой");
    EXPECT_EQ(music.appearanceChoices()[3], "Далёкая орбита");

    music.chooseAppearance(5);
    EXPECT_EQ(s.session->appearanceSelection(), 4);
    EXPECT_EQ(music.appearanceIndex(), 5);
    EXPECT_EQ(music.atmosphere(), "Синий час");

    music.chooseAppearance(0);
    EXPECT_EQ(s.session->appearanceSelection(), -1);
    QSignalSpy changed(&music, &MusicControlsModel::changed);
    music.chooseTheme(6);
    EXPECT_EQ(music.atmosphere(), "Первые лучи") << "following the music, another theme recolours";
    EXPECT_GT(changed.count(), 0);
}

TEST(MusicControlsModelTest, TheDrumNoteShowsForNightAndDawnOnlyWhileTheDrumsAreAutomatic) {
    UiSession s;
    MusicControlsModel music(*s.session);
    for (const int theme : {0, 1, 2, 3, 4, 5, 6}) {
        music.chooseTheme(theme);
        EXPECT_EQ(music.drumNoteShown(), theme == 4 || theme == 6) << theme;
    }
    QSignalSpy changed(&music, &MusicControlsModel::changed);
    // The last theme chosen above is 6, for which the note shows, so it is the drum mode alone
    // that hides it here.
    DrumDesign map = s.session->drumDesign();
    map.mode = 1;
    s.session->setDrumDesign(map);
    EXPECT_FALSE(music.drumNoteShown());
    EXPECT_GT(changed.count(), 0);
}

TEST(MusicControlsModelTest, ARunningRitualLocksTheMusicButLeavesTheAppearanceFree) {
    UiSession s;
    MusicControlsModel music(*s.session);
    s.session->programmes().startRitual(RitualDefinition::library().front());
    ASSERT_TRUE(music.locked());
    // Two things are kept for comparison: the listener's own mix and the theme the ritual is
    // playing. The edits below may change neither.
    const Mix before = s.session->mix();
    const double theme = s.session->effectiveMix().theme;

    music.chooseTheme(3);
    music.startLoFi();
    music.chooseScale(5);
    music.chooseTonic(4);
    music.setTempo(90);
    EXPECT_EQ(s.session->mix(), before);
    // An edit must not end the ritual either; otherwise the lock would vanish with the first
    // touch.
    EXPECT_TRUE(s.session->programmes().ritual().has_value());
    EXPECT_EQ(s.session->effectiveMix().theme, theme);

    music.chooseAppearance(2);
    EXPECT_EQ(s.session->appearanceSelection(), 1);

    ASSERT_EQ(music.cards().size(), 4);
    for (int i = 0; i < 4; ++i) {
        LayerCardModel& card = music.card(i);
        // The cards follow the order of `musicalSoundLayers`, so a card's index can be used to
        // look up its layer.
        EXPECT_EQ(card.layer(), musicalSoundLayers[std::size_t(i)]);
        EXPECT_TRUE(card.locked());
        EXPECT_EQ(card.summary(), "По ритуалу");
        EXPECT_EQ(card.level(), s.session->effectiveMix().level(card.layer()))
            << "the cards show the ritual's blend";
    }
}

} // namespace
} // namespace selvo
