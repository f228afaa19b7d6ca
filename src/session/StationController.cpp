/*
 * Runs the spoken announcements and the venue presets on top of the session, and moves whole
 * setups in and out as packages. Two paths run over time: a tick that re-arms itself while the
 * station is on air, polls the schedule with the music step and hands due text to the voice, and
 * an hour check that applies the preset's mix again when the clock hour changes. Changes to the
 * mix made here are bracketed by the applying flag, so that they do not pass for edits by the
 * user. restore() connects the voice and shutDown() disconnects it.
 */
#include "session/StationController.h"

#include "model/Numbers.h"
#include "model/PortableMix.h"
#include "model/Text.h"
#include "session/AudioEngine.h"
#include "session/ModesController.h"
#include "session/Scheduler.h"
#include "session/Session.h"
#include "session/SettingsKeys.h"
#include "session/SettingsStore.h"
#include "station/CommercialCatalog.h"
#include "station/RetailPreset.h"
#include "station/StationMixPackage.h"
#include "station/StationVoice.h"

#include <algorithm>
#include <cmath>

namespace selvo {

namespace {

// Also the delay of the single check that forgetRetailHour() schedules.
constexpr double stationTickSeconds = 0.1;

// A value from a stored or imported record, made safe to play.
double unitValue(double v) {
    // Held to 0 to 1, so 1.4 becomes 1; a not-a-number becomes the middle, 0.5.
    return clamp01Or(v, 0.5);
}

} // namespace

// Reads no settings and connects no voice callbacks; restore() does both.
StationController::StationController(Session& session, SettingsStore& store, Scheduler& scheduler,
                                     std::unique_ptr<StationVoice> voice, QObject* parent)
    : QObject(parent), session_(session), store_(store), timers_(scheduler),
      voice_(std::move(voice)) {}

// Defined here, where StationVoice is a complete type, as the unique_ptr needs to delete it.
StationController::~StationController() = default;

// The pointer turns null once the object is destroyed; going_ also turns callbacks away between
// shutDown() and destruction. Every deferred callback here goes through this test.
StationController* StationController::live(const QPointer<StationController>& self) {
    return self && !self->going_ ? self.data() : nullptr;
}

// --- Start-up and shut-down -------------------------------------------------------------------

void StationController::restore() {
    const auto data = [this](const SettingKey& key) { return store_.storedData(key.key()); };
    // An entry that cannot be parsed leaves the settings as they were constructed.
    if (auto stored = data(settings::station))
        if (auto s = StationSettings::fromCompact(*stored)) settings_ = s->normalized();

    // The stored id counts only if the catalogue still has that preset; otherwise no profile is
    // active.
    if (store_.contains(settings::retailProfile.key()))
        if (const RetailPreset* p =
                CommercialCatalog::data().preset(store_.stringValue(settings::retailProfile.key())))
            retailProfileID_ = p->id;
    // A snapshot with an invalid mix is not taken up, since restoreRetailMix() would have to play
    // it.
    if (auto stored = data(settings::retailSnapshot))
        if (auto snap = RetailSessionSnapshot::fromCompact(*stored); snap && snap->mix.isValid())
            retailSnapshot_ = *snap;

    // The announcer's callbacks, before the sound they may duck is restored.
    QPointer<StationController> self(this);
    voice_->setOnDuck([self](double level) {
        StationController* c = live(self);
        if (!c) return;
        // Music under a voice never drops below a tenth: 0.05 becomes 0.1. A not-a-number means no
        // ducking at all.
        const double duck = std::isfinite(level) ? std::clamp(level, 0.1, 1.0) : 1.0;
        c->session_.audio().setVoiceDuck(duck);
    });
    voice_->setOnStatus([self](const QString& status) {
        StationController* c = live(self);
        if (!c || c->status_ == status) return;
        c->status_ = status;
        emit c->stationStatusChanged();
    });
    voice_->setMusicPlaying([self] {
        const StationController* c = live(self);
        return c && c->session_.playing() && c->session_.audio().isRunning() &&
               c->session_.audio().hasCore();
    });
}

void StationController::shutDown() {
    // Set first, so a callback that fires while the rest is being taken down finds the controller
    // already closed.
    going_ = true;
    stationTimer_.cancel();
    daytimeCheck_.cancel();
    // No-ops rather than empty callbacks: the voice may call what it holds without testing it.
    voice_->setOnDuck([](double) {});
    voice_->setOnStatus([](const QString&) {});
    voice_->setMusicPlaying([] { return false; });
}

// --- Settings and presets ---------------------------------------------------------------------

void StationController::setRetailProfileID(const QString& id) {
    if (retailProfileID_ == id) return;
    retailProfileID_ = id;
    emit retailProfileIDChanged();
}

void StationController::setRetailSnapshot(std::optional<RetailSessionSnapshot> snapshot) {
    if (retailSnapshot_ == snapshot) return;
    retailSnapshot_ = std::move(snapshot);
    emit retailSnapshotChanged();
}

// Speech and schedule are dropped together, so nothing begun under the old settings goes on under
// the new ones.
void StationController::resetStation() {
    voice_->stop(QString());
    scheduler_.reset();
}

void StationController::setStationSettings(const StationSettings& settings) {
    // Read before the assignment below, for the comparison at the end.
    const bool wasDaytimeAuto = settings_.daytimeAuto;
    const StationSettings normalized = settings.normalized();
    const bool differs = !(settings_ == normalized);
    settings_ = normalized;
    // Sent once settings_ holds the new value: the session answers by calling followState(), which
    // judges from settings_ whether to start the tick.
    if (differs) emit stationSettingsChanged();
    // Done even when nothing differs, so storing the same settings again also cuts off a running
    // announcement.
    resetStation();
    if (auto data = settings_.toCompact()) store_.setData(settings::station.key(), *data);
    // The next tick applies the preset again for the current hour.
    if (wasDaytimeAuto != settings_.daytimeAuto) forgetRetailHour();
}

void StationController::applyRetailPreset(const RetailPreset& preset) {
    Session& s = session_;
    if (s.programmeRunning()) {
        s.setError(
            QStringLiteral("Заверши текущую программу, чтобы применить профиль пространства."));
        return;
    }
    ModesController& modes = s.modes();
    resetStation();
    // Only the first preset keeps the own sound: switching presets always returns to it.
    if (!retailSnapshot_)
        setRetailSnapshot(RetailSessionSnapshot{
            s.mix(), s.character(), s.balance(), modes.selectedMode(), modes.modeTuning(),
            modes.modeHeadphones(), modes.modeConfigured(), modes.modeSnapshot(), s.sceneName()});

    // While the flag is up, detachRetailForEdit() returns at once; otherwise these very changes
    // could clear the profile being set.
    modes.setApplyingMode(true);
    modes.takeOverMode(preset.mode, preset.tuning);
    setRetailProfileID(preset.id);
    const int hour = s.localWholeHour();
    // Marks this hour as done, so the next hour check does not apply the same mix again.
    retailClockHour_ = hour;
    // The seed is carried over from the current mix. Without the daytime curve the preset gets no
    // hour.
    s.setMix(
        preset.mix(s.mix().seed, settings_.daytimeAuto ? std::optional<int>(hour) : std::nullopt));
    // Reads the mix set just above, so it must come after setMix().
    s.setCharacter(s.mix().melodyShape.complexity);
    s.setBalance(0.5);
    modes.setApplyingMode(false);

    // Starting from a copy changes the venue alone; the brand, the voice and the daytime choice
    // stay the user's.
    StationSettings venueSettings = settings_;
    venueSettings.venue = preset.venue;
    setStationSettings(venueSettings);
    persistRetail();
    modes.persistModeState();
    s.sync();
}

void StationController::restoreRetailMix() {
    Session& s = session_;
    ModesController& modes = s.modes();
    if (!retailSnapshot_ || !retailSnapshot_->mix.isValid() || s.programmeRunning()) return;
    // A copy, so the values hold still even if a handler of the signals sent below replaces the
    // member.
    const RetailSessionSnapshot snapshot = *retailSnapshot_;
    resetStation();

    modes.setApplyingMode(true);
    s.setMix(snapshot.mix);
    s.setCharacter(unitValue(snapshot.character));
    s.setBalance(unitValue(snapshot.balance));
    modes.restoreMode(snapshot.mode, snapshot.tuning, snapshot.headphones, snapshot.recipeSnapshot,
                      snapshot.configured);
    // An unknown scene name leaves the current scene in place.
    if (auto scene = soundSceneFromRawValue(snapshot.scene)) s.setScene(*scene);
    setRetailProfileID(QString());
    // Cleared so that the next preset takes a new snapshot of the own sound as it is then.
    setRetailSnapshot(std::nullopt);
    retailClockHour_.reset();
    modes.setApplyingMode(false);

    persistRetail();
    modes.persistModeState();
    s.sync();
}

void StationController::previewStation() {
    // Stopping first lets the preview replace whatever is being said. The last argument marks it
    // as a preview, which stationSpeechTick() does not cut off while the station is off the air.
    voice_->stop(QString());
    const StationAnnouncement announcement = scheduler_.preview(settings_);
    voice_->speak(announcement.text, settings_.voiceIdentifier, settings_.voiceVolume,
                  session_.volume(), true);
}

void StationController::stopStationVoice() {
    resetStation();
}

StationMixPackage StationController::stationPackage() const {
    const Session& s = session_;
    StationMixPackage p;
    // Without a brand the mode's title names the package. The cut counts graphemes, so a composed
    // character is not split.
    p.name = leftGraphemes(settings_.brand.isEmpty() ? s.modes().modeTitle() : settings_.brand,
                           StationMixPackage::nameLimit);
    // The effective values are taken, so a package made during a ritual holds the sound of that
    // moment.
    p.mix = s.effectiveMix();
    p.character = s.effectiveCharacter();
    p.balance = s.effectiveBalance();
    p.drumDesign = s.drumDesign();
    p.station = settings_;
    p.intent = s.modes().musicalIntent();

    PortableMix portable = PortableMix::describing(p.mix, p.balance, s.drumDesign());
    portable.station = settings_.normalized().toJson();
    if (!retailProfileID_.isEmpty())
        portable.retail = PortableMix::Retail{retailProfileID_, settings_.daytimeAuto};
    portable.intent = s.modes().musicalIntent().cleaned();
    p.portableMix = portable;
    return p;
}

void StationController::importStationPackage(const StationMixPackage& package) {
    Session& s = session_;
    // Everything is checked before the first change, so a refused package leaves the session as it
    // was.
    if (!package.valid() || s.programmeRunning()) {
        s.setError(QStringLiteral(
            "Не удалось применить микс. Заверши активную программу и проверь файл."));
        return;
    }
    ModesController& modes = s.modes();
    // The session stays paused after the import; nothing here starts it again.
    s.pause();
    resetStation();

    modes.setApplyingMode(true);
    // With no configured mode, the sleep rule in stationMaySpeak() no longer applies to the
    // imported mix.
    modes.setModeConfigured(false);
    s.setMix(package.mix);
    s.setCharacter(package.character);
    s.setBalance(package.balance);
    modes.setApplyingMode(false);

    s.setDrumDesign(package.importedDrumDesign());
    modes.setMusicalIntent(package.importedIntent());
    // A file never switches announcements on by itself.
    setStationSettings(package.importedStationSettings());
    setRetailProfileID(QString());
    // The import becomes the user's own sound, so the one kept from before the preset is given up.
    setRetailSnapshot(std::nullopt);
    persistRetail();
    modes.persistModeState();
    s.sync();
}

// Drops only the profile's id. The snapshot stays, so restoreRetailMix() can still bring back the
// sound from before the preset.
void StationController::detachRetailForEdit() {
    if (session_.modes().applyingMode() || session_.modes().loadingMode() ||
        retailProfileID_.isEmpty())
        return;
    setRetailProfileID(QString());
    persistRetail();
}

void StationController::leaveRetailProfile() {
    resetStation();
    setRetailProfileID(QString());
    persistRetail();
}

void StationController::persistRetail() {
    store_.setString(settings::retailProfile.key(), retailProfileID_);
    std::optional<QByteArray> data;
    if (retailSnapshot_) data = retailSnapshot_->toCompact();
    // With no snapshot, or one that cannot be written, the entry is removed, so a stale one does
    // not return at the next start.
    if (data)
        store_.setData(settings::retailSnapshot.key(), *data);
    else
        store_.remove(settings::retailSnapshot.key());
}

// --- Ticks ------------------------------------------------------------------------------------

void StationController::followState() {
    // A pending tick is left alone, which keeps a single chain running. Going off the air needs no
    // step here, because that tick notices it.
    if (!stationTimer_.isPending() && stationOnAir()) armStationTick();
}

void StationController::armStationTick() {
    QPointer<StationController> self(this);
    stationTimer_ = timers_.scheduleCoarse(stationTickSeconds, [self] {
        StationController* c = live(self);
        if (!c) return;
        // The tick that finds the station off the air still runs: it stops an announcement
        // and disarms the schedule, then the timer stays off until the station is back.
        c->stationSpeechTick();
        if (c->stationOnAir()) c->armStationTick();
    });
}

void StationController::followDaytimeCurve() {
    // The clock is read only while a venue preset follows the hour.
    if (!settings_.daytimeAuto || retailProfileID_.isEmpty()) return;
    // The hour's change is not a choice by the user, so what it stores may be gathered.
    const auto gathering = store_.gather();
    applyDaytimePreset(session_.localWholeHour());
}

void StationController::forgetRetailHour() {
    // With no hour on record, the next check applies the preset whatever the hour.
    retailClockHour_.reset();
    // Before the ticks start nothing is scheduled; the session's first advance sees a new minute
    // and makes this check.
    if (!session_.ticking()) return;
    QPointer<StationController> self(this);
    daytimeCheck_ = timers_.schedule(stationTickSeconds, [self] {
        if (StationController* c = live(self)) c->followDaytimeCurve();
    });
}

// Both steps in one call; a given hour replaces the clock's.
void StationController::stationTick(std::optional<int> hour) {
    const auto gathering = store_.gather();
    applyDaytimePreset(hour ? *hour : session_.localWholeHour());
    stationSpeechTick();
}

void StationController::applyDaytimePreset(int hour) {
    // At 14:00 the recorded 13 differs and the mix is applied; further calls until 15:00 stop
    // here.
    if (!settings_.daytimeAuto || retailProfileID_.isEmpty() ||
        (retailClockHour_ && *retailClockHour_ == hour))
        return;
    const RetailPreset* preset = CommercialCatalog::data().preset(retailProfileID_);
    if (!preset) return;
    // Recorded before setMix(), so a call arriving from its signals stops at the test above.
    retailClockHour_ = hour;
    session_.modes().setApplyingMode(true);
    session_.setMix(preset->mix(session_.mix().seed, hour));
    session_.modes().setApplyingMode(false);
}

bool StationController::stationMaySpeak() const {
    const Session& s = session_;
    // The sleep mode silences the station only when it is actually configured, not merely
    // selected.
    return s.playing() && s.audio().isRunning() && s.audio().hasCore() && !s.programmeRunning() &&
           !(s.modes().modeConfigured() && s.modes().selectedMode() == SoundMode::sleep);
}

bool StationController::stationOnAir() const {
    return settings_.enabled && settings_.voiceEnabled && stationMaySpeak();
}

void StationController::stationSpeechTick() {
    const bool maySpeak = stationMaySpeak();
    // A preview was asked for by the user and may finish even when the station may not speak.
    if (!maySpeak && !voice_->previewing() && voice_->speaking()) voice_->stop(QString());

    const std::int64_t step = session_.audio().hasCore() ? session_.audio().musicStep() : 0;
    // Polled even when speech is not allowed, so the schedule learns of it.
    const auto announcement = scheduler_.poll(step, maySpeak, settings_);
    // An announcement that falls due while the voice is busy is not passed on. The fade lowers the
    // voice with the music: volume 0.5 at a fade of 0.4 speaks at 0.2.
    if (announcement && !voice_->speaking())
        voice_->speak(announcement->text, settings_.voiceIdentifier, settings_.voiceVolume,
                      session_.volume() * session_.fadeFactor(), false);
}

} // namespace selvo
