// Venue presets and the brand station in the session.
#include "session/ProgrammesController.h"
#include "session_fixture.h"

#include "station/CommercialCatalog.h"
#include "station/StationMixPackage.h"

namespace selvo::test {
namespace {

// Takes a session through venue presets, hourly ticks, station settings and mix packages, and
// checks the live values next to what lands in the store. Applying a preset puts the own sound
// aside in a snapshot; restoring brings it back and clears the snapshot, while importing a package
// drops the snapshot without going back to it. Many expectations are computed from the same preset
// objects the session is given, so they don't repeat the catalogue's numbers. Order matters: the
// own sound is read before a preset replaces it, and a stored snapshot has to be in the store
// before start().
class RetailTest : public SessionFixture {
  protected:
    const std::vector<RetailPreset>& presets() const { return CommercialCatalog::data().presets; }
};

TEST_F(RetailTest, ApplyingTwoPresetsThenRestoringGivesTheSoundFromBeforeTheFirst) {
    start();
    clock.setLocalHour(14.2);
    session->modes().select(SoundScene::sleep);
    session->modes().setMode(SoundMode::unwind); // a mode owns the sound
    // Copied by value before the first preset, because the session's mix is about to change and
    // the restore is compared with this state.
    const Mix own = session->mix();
    const double character = session->character();
    const RetailPreset& a = presets().at(0);
    const RetailPreset& b = presets().at(1);

    session->station().applyRetailPreset(a);
    EXPECT_EQ(session->station().retailProfileID(), a.id);
    EXPECT_FALSE(session->modes().modeConfigured());
    EXPECT_EQ(session->modes().selectedMode(), a.mode);
    // The preset's mix depends on seed and hour. The clock's 14.2 goes in as the whole hour 14,
    // and the seed is carried over from the own sound.
    EXPECT_EQ(session->mix(), a.mix(own.seed, 14));
    EXPECT_EQ(session->station().stationSettings().venue, a.venue);
    EXPECT_EQ(store.stringValue(QStringLiteral("retailProfile.v1")), a.id);
    EXPECT_TRUE(store.contains(QStringLiteral("retailSnapshot.v1")));

    // With a snapshot already held, the second preset must not take a new one: it would capture
    // A's sound, and the restore would stop at A.
    session->station().applyRetailPreset(b);
    EXPECT_EQ(session->station().retailProfileID(), b.id);
    EXPECT_EQ(session->station().retailSnapshot()->mix, own); // still the sound from before A

    session->station().restoreRetailMix();
    EXPECT_EQ(session->mix(), own);
    EXPECT_DOUBLE_EQ(session->character(), character);
    EXPECT_EQ(session->modes().selectedMode(), SoundMode::unwind);
    EXPECT_TRUE(session->modes().modeConfigured());
    // Relax, not the sleep picked at the start: what counts is the scene in force once the mode
    // was set, just before the first preset.
    EXPECT_EQ(session->scene(), SoundScene::relax);
    EXPECT_EQ(session->station().retailProfileID(), QString());
    EXPECT_FALSE(session->station().retailSnapshot());
    EXPECT_FALSE(store.contains(QStringLiteral("retailSnapshot.v1")));
    EXPECT_EQ(store.stringValue(QStringLiteral("retailProfile.v1")), QString());
}

TEST_F(RetailTest, PresetIsReappliedEveryHourAndAfterTheDaytimeCurveComesBack) {
    start();
    clock.setLocalHour(9.0);
    const RetailPreset& preset = presets().front();
    const int seed = session->mix().seed;
    session->station().applyRetailPreset(preset);
    session->station().stationTick(9);
    EXPECT_EQ(session->mix(), preset.mix(seed, 9));
    session->station().stationTick(10);
    EXPECT_EQ(session->mix(), preset.mix(seed, 10));

    // Settings are replaced as a whole, so a copy of the current ones is edited. Fresh ones would
    // also drop the venue the preset has set.
    StationSettings s = session->station().stationSettings();
    s.daytimeAuto = false;
    session->station().setStationSettings(s);
    session->station().stationTick(11); // the curve is off: nothing follows the hour
    EXPECT_EQ(session->mix(), preset.mix(seed, 10));
    s.daytimeAuto = true;
    session->station().setStationSettings(s);
    session->station().stationTick(10); // the remembered hour was forgotten: applied again
    EXPECT_EQ(session->mix(), preset.mix(seed, 10));
    Mix edited = session->mix();
    edited.rain = 0.01;
    // An edit from outside the station clears the profile id. Hour 12 then has no preset to apply,
    // so the edit survives although the daytime curve is on again.
    session->setMix(edited);
    EXPECT_EQ(session->station().retailProfileID(), QString()); // an edit leaves the preset
    session->station().stationTick(12);
    EXPECT_EQ(session->mix(), edited);
    // ... but the own sound can still come back.
    EXPECT_TRUE(store.contains(QStringLiteral("retailSnapshot.v1")));
    // Restoring needs the snapshot and not the profile id, which is already empty here. It uses
    // the snapshot up.
    session->station().restoreRetailMix();
    EXPECT_FALSE(session->station().retailSnapshot());
}

TEST_F(RetailTest, StoredSnapshotWithAnUnknownSceneRestoresEverythingButTheScene) {
    RetailSessionSnapshot own;
    own.mix = sceneMix(SoundScene::flow);
    own.mix.seed = 77;
    own.character = 0.3;
    own.balance = 0.7;
    own.mode = SoundMode::depth;
    // The snapshot holds its scene as text, so it can carry a name that matches no SoundScene. The
    // other fields must still be restored.
    own.scene = QStringLiteral("Ночь");
    store.setData(QStringLiteral("retailSnapshot.v1"), *own.toCompact());
    start();
    ASSERT_TRUE(session->station().retailSnapshot());
    // The restored mix is the one of flow, so a session that stays on sleep shows that the scene
    // is neither replaced nor inferred from the mix.
    session->modes().select(SoundScene::sleep);

    session->station().restoreRetailMix();
    EXPECT_EQ(session->mix(), own.mix);
    EXPECT_DOUBLE_EQ(session->character(), 0.3);
    EXPECT_DOUBLE_EQ(session->balance(), 0.7);
    EXPECT_EQ(session->modes().selectedMode(), SoundMode::depth);
    EXPECT_EQ(session->scene(), SoundScene::sleep);
    EXPECT_FALSE(store.contains(QStringLiteral("retailSnapshot.v1")));
}

TEST_F(RetailTest, PresetAndPackageAreRefusedWhileAProgrammeRuns) {
    start();
    session->programmes().startJourney(SoundJourney::stillness);
    const Mix journeyMix = session->mix();
    session->station().applyRetailPreset(presets().front());
    EXPECT_EQ(session->errorText(),
              QStringLiteral("Заверши текущую программу, чтобы применить профиль пространства."));
    EXPECT_EQ(session->station().retailProfileID(), QString());
    // The session's own package is imported, so its content is no reason to refuse it; the running
    // journey is.
    session->station().importStationPackage(session->station().stationPackage());
    EXPECT_EQ(
        session->errorText(),
        QStringLiteral("Не удалось применить микс. Заверши активную программу и проверь файл."));
    EXPECT_EQ(session->mix(), journeyMix);
    EXPECT_TRUE(session->playing());
}

TEST_F(RetailTest, StationSettingsAreNormalizedAndStored) {
    start();
    StationSettings s;
    s.brand = QStringLiteral("  Кофейня\n «Утро»  ");
    s.intervalBars = 1000;
    session->station().setStationSettings(s);
    // Compared with normalized() and not with literal values: the test fixes that cleaning happens
    // both in memory and in the store, and leaves the limits to StationSettings.
    EXPECT_EQ(session->station().stationSettings(), s.normalized());
    EXPECT_EQ(StationSettings::fromCompact(store.dataValue(QStringLiteral("station.v1"))),
              s.normalized());
}

TEST_F(RetailTest, PackageIsNamedAfterTheBrandOrTheModeTitle) {
    start();
    EXPECT_EQ(session->station().stationPackage().name, session->modes().modeTitle());
    EXPECT_NE(session->modes().modeTitle(), QStringLiteral("Свой микс"));
    // A balance edit takes the sound away from the mode, so the package loses the mode's title. A
    // brand, set next, goes before either name.
    session->setBalance(0.9);
    EXPECT_EQ(session->station().stationPackage().name, QStringLiteral("Свой микс"));
    StationSettings s;
    s.brand = QStringLiteral("Лавка");
    session->station().setStationSettings(s);
    const StationMixPackage p = session->station().stationPackage();
    EXPECT_EQ(p.name, QStringLiteral("Лавка"));
    EXPECT_TRUE(p.valid());
    ASSERT_TRUE(p.portableMix);
    EXPECT_TRUE(p.portableMix->valid());
    EXPECT_DOUBLE_EQ(p.balance, 0.9);
    EXPECT_EQ(p.mix, session->effectiveMix());
}

TEST_F(RetailTest, ImportedPackageNeverSwitchesAnnouncementsOnAndLeavesPlaybackPaused) {
    start();
    session->play();
    const RetailPreset& preset = presets().front();
    // Applied first so that the import has a profile id and a snapshot to clear.
    session->station().applyRetailPreset(preset);

    StationMixPackage p;
    p.name = QStringLiteral("Магазин");
    p.mix = sceneMix(SoundScene::flow);
    p.character = 0.3;
    p.balance = 0.6;
    StationSettings loud;
    loud.enabled = true;
    loud.voiceEnabled = true;
    loud.brand = QStringLiteral("Чужой бренд");
    p.station = loud;
    session->station().importStationPackage(p);

    EXPECT_FALSE(session->playing());
    EXPECT_EQ(session->mix(), p.mix);
    EXPECT_DOUBLE_EQ(session->character(), 0.3);
    EXPECT_DOUBLE_EQ(session->balance(), 0.6);
    // The brand is taken from the package but both switches are forced off, so a foreign file can
    // change how the station is set up without making it speak.
    EXPECT_FALSE(session->station().stationSettings().enabled);
    EXPECT_FALSE(session->station().stationSettings().voiceEnabled);
    EXPECT_EQ(session->station().stationSettings().brand, QStringLiteral("Чужой бренд"));
    EXPECT_EQ(session->drumDesign(), DrumDesign{});
    EXPECT_EQ(session->modes().musicalIntent(), MusicalIntent{});
    EXPECT_EQ(session->station().retailProfileID(), QString());
    EXPECT_FALSE(session->station().retailSnapshot());
    EXPECT_FALSE(session->modes().modeConfigured());
    EXPECT_FALSE(
        StationSettings::fromCompact(store.dataValue(QStringLiteral("station.v1")))->enabled);
}

} // namespace
} // namespace selvo::test
