// The brand station and the venue presets: the station settings, applying a preset with the
// listener's own sound kept aside, bringing that sound back, the station package and its import.
#include "session/Session.h"

#include "model/Numbers.h"
#include "model/PortableMix.h"
#include "model/Text.h"
#include "session/AudioEngine.h"
#include "session/SettingsKeys.h"
#include "session/SettingsStore.h"
#include "station/RetailPreset.h"
#include "station/StationMixPackage.h"
#include "station/StationVoice.h"

#include <algorithm>
#include <cmath>

namespace selvo {

namespace {

// A value from a stored or imported record, made safe to play.
double unitValue(double v) {
    return clamp01Or(v, 0.5);
}

} // namespace

void Session::setRetailProfileID(const QString& id) {
    assignPublished(retailProfileID_, id, &Session::retailProfileIDChanged);
}

void Session::setRetailSnapshot(std::optional<RetailSessionSnapshot> snapshot) {
    assignPublished(retailSnapshot_, snapshot, &Session::retailSnapshotChanged);
}

void Session::setStationSettings(const StationSettings& settings) {
    // Read before the assignment replaces the old settings.
    const bool wasDaytimeAuto = stationSettings_.daytimeAuto;
    assignPublished(stationSettings_, settings.normalized(), &Session::stationSettingsChanged);
    resetStation();
    if (auto data = stationSettings_.toCompact()) storeData(settings::station, *data);
    // The next tick applies the preset again for the current hour.
    if (wasDaytimeAuto != stationSettings_.daytimeAuto) forgetRetailHour();
}

void Session::applyRetailPreset(const RetailPreset& preset) {
    // Refused during a programme, whose end would put its own snapshot over the preset.
    if (programmeRunning()) {
        setError(
            QStringLiteral("Заверши текущую программу, чтобы применить профиль пространства."));
        return;
    }
    resetStation();
    // Only the first preset keeps the own sound: switching presets always returns to it.
    if (!retailSnapshot_)
        setRetailSnapshot(RetailSessionSnapshot{mix_, character_, balance_, selectedMode_,
                                                modeTuning_, modeHeadphones_, modeConfigured_,
                                                modeSnapshot_, rawValue(scene_)});

    // Raised so that the setters below do not count as edits by the listener:
    // detachRetailForEdit() would otherwise clear the profile while it is being applied.
    applyingMode_ = true;
    // The earlier facts are taken before the fields change, and publishMode() runs after all three
    // are written, so nobody is told of a half-changed mode.
    const ModeFacts before = modeFacts();
    modeConfigured_ = false;
    selectedMode_ = preset.mode;
    modeTuning_ = cleanTuning(preset.tuning);
    publishMode(before);
    setRetailProfileID(preset.id);
    const int hour = localWholeHour();
    // Remembered even without daytimeAuto; the preset itself gets the hour only when that setting
    // is on.
    retailClockHour_ = hour;
    // The current seed is passed on, so changing the venue does not by itself ask for another
    // composition.
    setMix(preset.mix(mix_.seed,
                      stationSettings_.daytimeAuto ? std::optional<int>(hour) : std::nullopt));
    // Reads the mix just set, so it must come after setMix().
    setCharacter(mix_.melodyShape.complexity);
    // The middle gives both sides their full share: 2 * 0.5 = 1 for ambience and for music.
    setBalance(0.5);
    applyingMode_ = false;

    // Goes through setStationSettings() so that the venue is published and stored. daytimeAuto
    // stays the same, so the hour remembered above is not forgotten.
    StationSettings venueSettings = stationSettings_;
    venueSettings.venue = preset.venue;
    setStationSettings(venueSettings);
    persistRetail();
    persistModeState();
    sync();
}

void Session::restoreRetailMix() {
    // Needs a kept sound with a valid mix and no running programme; otherwise the preset stays as
    // it is.
    if (!retailSnapshot_ || !retailSnapshot_->mix.isValid() || programmeRunning()) return;
    // A copy, so the values stay usable whatever the setters do to retailSnapshot_, which is
    // cleared below.
    const RetailSessionSnapshot snapshot = *retailSnapshot_;
    resetStation();

    applyingMode_ = true;
    setMix(snapshot.mix);
    // Character and balance may come from a stored record, so they are brought into 0 to 1 before
    // use.
    setCharacter(unitValue(snapshot.character));
    setBalance(unitValue(snapshot.balance));
    const ModeFacts before = modeFacts();
    selectedMode_ = snapshot.mode;
    modeTuning_ = cleanTuning(snapshot.tuning);
    modeHeadphones_ = snapshot.headphones;
    modeSnapshot_ = snapshot.recipeSnapshot;
    modeConfigured_ = snapshot.configured;
    publishMode(before);
    // A scene name that is no longer known leaves the current scene.
    if (auto scene = soundSceneFromRawValue(snapshot.scene)) setScene(*scene);
    setRetailProfileID(QString());
    // Cleared before persistRetail(), which then removes the stored copy, so the next preset keeps
    // a fresh snapshot.
    setRetailSnapshot(std::nullopt);
    retailClockHour_.reset();
    applyingMode_ = false;

    persistRetail();
    persistModeState();
    sync();
}

void Session::previewStation() {
    // Stops any announcement still being spoken, so previews asked for in quick succession do not
    // overlap.
    stationVoice_->stop(QString());
    const StationAnnouncement announcement = stationScheduler_.preview(stationSettings_);
    stationVoice_->speak(announcement.text, stationSettings_.voiceIdentifier,
                         stationSettings_.voiceVolume, volume_, true);
}

void Session::stopStationVoice() {
    resetStation();
}

StationMixPackage Session::stationPackage() const {
    StationMixPackage p;
    // An empty brand falls back to the mode's title. The cut counts whole visible characters, so
    // none is split.
    p.name = leftGraphemes(stationSettings_.brand.isEmpty() ? modeTitle() : stationSettings_.brand,
                           StationMixPackage::nameLimit);
    // The effective values are packed, so the file carries the sound as it is heard now, with the
    // adjustments on top of the stored mix.
    p.mix = effectiveMix();
    p.character = effectiveCharacter();
    p.balance = effectiveBalance();
    p.drumDesign = drumDesign_;
    p.station = stationSettings_;
    p.intent = musicalIntent_;

    PortableMix portable = PortableMix::describing(p.mix, p.balance, drumDesign_);
    portable.station = stationSettings_.normalized().toJson();
    // The profile is named only while one is active; after an edit has detached it, the package
    // carries just the sound.
    if (!retailProfileID_.isEmpty())
        portable.retail = PortableMix::Retail{retailProfileID_, stationSettings_.daytimeAuto};
    portable.intent = musicalIntent_.cleaned();
    p.portableMix = portable;
    return p;
}

void Session::importStationPackage(const StationMixPackage& package) {
    // Checked before anything is touched, so a refused package leaves sound, mode and settings as
    // they were.
    if (!package.valid() || programmeRunning()) {
        setError(QStringLiteral(
            "Не удалось применить микс. Заверши активную программу и проверь файл."));
        return;
    }
    pause();
    resetStation();

    // Covers the mode, mix, character and balance, so that replacing them is not taken for an edit
    // by hand.
    applyingMode_ = true;
    setModeConfigured(false);
    setMix(package.mix);
    setCharacter(package.character);
    setBalance(package.balance);
    applyingMode_ = false;

    setDrumDesign(package.importedDrumDesign());
    setMusicalIntent(package.importedIntent());
    // A file never switches announcements on by itself.
    setStationSettings(package.importedStationSettings());
    setRetailProfileID(QString());
    // The imported sound now counts as the listener's own: the one kept from before a preset is
    // dropped, and restoreRetailMix() has nothing to go back to.
    setRetailSnapshot(std::nullopt);
    persistRetail();
    persistModeState();
    sync();
}

// An edit by hand takes the name of the venue profile off the sound. The snapshot stays, so
// restoreRetailMix() can still bring back the sound from before the preset. Changes made while a
// mode is applied or loaded do not count as edits.
void Session::detachRetailForEdit() {
    if (applyingMode_ || loadingMode_ || retailProfileID_.isEmpty()) return;
    setRetailProfileID(QString());
    persistRetail();
}

void Session::persistRetail() {
    store(settings::retailProfile, retailProfileID_);
    std::optional<QByteArray> data;
    if (retailSnapshot_) data = retailSnapshot_->toCompact();
    // With no snapshot, or one that cannot be encoded, the stored entry is removed, so an outdated
    // one is not left behind.
    if (data)
        storeData(settings::retailSnapshot, *data);
    else
        defaults_->remove(settings::retailSnapshot.key());
}

} // namespace selvo
