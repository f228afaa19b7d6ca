// Sound modes: ownership of the sound, the recipe, the stored mode state and its restoration,
// the tuning drawer, the palette and the musical intent.
#include "session/Session.h"

#include "session/ProgrammesController.h"

#include "model/Json.h"
#include "model/ModeCatalogue.h"
#include "model/ModeRecipe.h"
#include "model/MusicPalette.h"
#include "model/Numbers.h"
#include "session/AudioEngine.h"
#include "session/SettingsKeys.h"
#include "session/SettingsStore.h"
#include "session/StationController.h"

#include <QScopeGuard>
#include <cmath>

namespace selvo {

namespace {

// Upper bound for a restored elapsed time, in seconds: 3650 × 86400 = 315360000. It is applied in
// restoreModeSelection, while advanceMode adds time without a cap.
constexpr double maxModeElapsed = 315360000.0; // 3650 days

// The record kept under settings::modeState. persistModeState fills it from the session by
// position, so the order of the fields matters.
struct SessionModeState {
    SoundMode mode = SoundMode::gather;
    ModeTuning tuning;
    bool headphones = false;
    double elapsed = 0.0;
    std::optional<Mix> snapshot;
    bool configured = false;

    std::optional<QByteArray> encode() const {
        json::JsonWriter w;
        w.set(QStringLiteral("version"), 1);
        w.set(QStringLiteral("mode"), rawValue(mode));
        w.set(QStringLiteral("tuning"), tuning.toJson());
        w.set(QStringLiteral("headphones"), headphones);
        w.set(QStringLiteral("elapsed"), elapsed);
        if (snapshot) w.set(QStringLiteral("snapshot"), snapshot->toJson());
        w.set(QStringLiteral("configured"), configured);
        return json::compact(w.object());
    }

    // nullopt for a record that fails to decode or has another version.
    static std::optional<SessionModeState> decode(const QByteArray& data) {
        const auto o = json::parseObject(data);
        if (!o) return std::nullopt;
        int version = 0;
        QString mode;
        QJsonObject tuning;
        SessionModeState s;
        using json::Need;
        // Each of these fields is required, so one missing or mistyped value rejects the whole
        // record instead of mixing stored values with defaults.
        if (!json::readInt(*o, QStringLiteral("version"), version, Need::required) ||
            !json::readString(*o, QStringLiteral("mode"), mode, Need::required) ||
            !json::readObject(*o, QStringLiteral("tuning"), tuning, Need::required) ||
            !json::readBool(*o, QStringLiteral("headphones"), s.headphones, Need::required) ||
            !json::readDouble(*o, QStringLiteral("elapsed"), s.elapsed, Need::required) ||
            !json::readBool(*o, QStringLiteral("configured"), s.configured, Need::required))
            return std::nullopt;
        const auto m = soundModeFromRawValue(mode);
        const auto t = ModeTuning::fromJson(tuning);
        if (version != 1 || !m || !t) return std::nullopt;
        s.mode = *m;
        s.tuning = *t;
        const QJsonValue snapshot = o->value(QStringLiteral("snapshot"));
        // An absent or null snapshot is legitimate, since encode leaves the key out when there is
        // none. One that is present but malformed rejects the record.
        if (!(snapshot.isUndefined() || snapshot.isNull())) {
            const auto mix = Mix::fromJson(snapshot);
            if (!mix) return std::nullopt;
            s.snapshot = *mix;
        }
        return s;
    }
};

// Folds the eight modes onto four scenes. The return after the switch is reached just for a value
// outside the listed cases.
SoundScene sceneOfMode(SoundMode mode) {
    switch (mode) {
    case SoundMode::gather:
        return SoundScene::focus;
    case SoundMode::flow:
    case SoundMode::energize:
        return SoundScene::flow;
    case SoundMode::unwind:
    case SoundMode::depth:
    case SoundMode::space:
        return SoundScene::relax;
    case SoundMode::sleep:
    case SoundMode::threshold:
        return SoundScene::sleep;
    }
    return SoundScene::focus;
}

SoundMode modeOfGoal(BasicGoal goal) {
    switch (goal) {
    case BasicGoal::focus:
        return SoundMode::gather;
    case BasicGoal::relax:
        return SoundMode::unwind;
    case BasicGoal::sleep:
        return SoundMode::sleep;
    case BasicGoal::flow:
        return SoundMode::flow;
    case BasicGoal::energize:
        return SoundMode::energize;
    }
    return SoundMode::gather;
}

} // namespace

ModeTuning Session::cleanTuning(const ModeTuning& tuning) {
    return tuning.bounded();
}

QString Session::modeTitle() const {
    return modeConfigured_ ? modeData(selectedMode_).title : QStringLiteral("Свой микс");
}

// Changes the flag and announces it together with the title and summary, which both depend on it.
// Nothing is stored here, so callers that need the change kept call persistModeState afterwards.
void Session::setModeConfigured(bool configured) {
    const ModeFacts before = modeFacts();
    modeConfigured_ = configured;
    publishMode(before);
}

// Copy of the observable mode state, taken before a change and handed to publishMode after it.
// Title and summary are computed at that moment, so a copy taken after the change would hide the
// difference.
Session::ModeFacts Session::modeFacts() const {
    return {selectedMode_,   modeTuning_, modeHeadphones_,
            modeConfigured_, modeTitle(), modeSummary()};
}

// Compares the earlier copy with the present state and emits a signal per differing fact, then
// modeChanged once if there was any. Call it when all fields are assigned, so listeners do not
// read a half-changed mode.
void Session::publishMode(const ModeFacts& before) {
    bool any = false;
    auto publish = [this, &any](bool differs, void (Session::*changed)()) {
        if (!differs) return;
        any = true;
        emit(this->*changed)();
    };
    publish(before.mode != selectedMode_, &Session::selectedModeChanged);
    publish(!(before.tuning == modeTuning_), &Session::modeTuningChanged);
    publish(before.headphones != modeHeadphones_, &Session::modeHeadphonesChanged);
    publish(before.configured != modeConfigured_, &Session::modeConfiguredChanged);
    publish(before.title != modeTitle(), &Session::modeTitleChanged);
    publish(before.summary != modeSummary(), &Session::modeSummaryChanged);
    if (any) emit modeChanged();
}

// True when something besides the mix departs from what a mode sets up. The balance has a
// tolerance of 0.0001 around the middle: 0.50005 still counts as centred, 0.501 does not.
bool Session::modeHasOverrides() const {
    return std::abs(balance_ - 0.5) > 0.0001 || pomodoro_ || programmeRunning();
}

// Gives up the mode when the mix no longer equals the recipe's last result or an override is
// active. A missing snapshot counts as a mismatch. While loading or applying, the mix and snapshot
// may differ for a moment, so the check is skipped.
void Session::reconcileModeOwnership() {
    if (loadingMode_ || applyingMode_ || !modeConfigured_) return;
    if (modeSnapshot_ && mix_ == *modeSnapshot_ && !modeHasOverrides()) return;
    setModeConfigured(false);
    persistModeState();
}

void Session::releaseModeOwnership() {
    if (!modeConfigured_ || applyingMode_) return;
    setModeConfigured(false);
    persistModeState();
}

// Computes the mix from mode, tuning, headphones and elapsed time, and makes the mode the owner of
// the sound. Without a seed the current one stays, so the composition keeps its seed. The function
// clears applyingMode_ itself, so a caller cannot rely on the flag still being set afterwards.
void Session::applyModeRecipe(std::optional<std::int64_t> seed, bool transient) {
    applyingMode_ = true;
    modeTransient_ = transient;
    const Mix next = ModeRecipe::mix(selectedMode_, modeTuning_, seed.value_or(mix_.seed),
                                     modeHeadphones_, modeElapsed_);
    if (transient) {
        // A step along the arc, taken inside the tick: the tick pushes the sound once at its
        // end, and nothing of the step is stored.
        assignPublished(mix_, next, &Session::mixChanged);
        station_->detachRetailForEdit();
        assignPublished(character_, clamp01(next.melodyShape.complexity),
                        &Session::characterChanged);
    } else {
        setMix(next);
        setCharacter(next.melodyShape.complexity);
    }
    // The snapshot must follow every step, transient ones included. Otherwise the next
    // reconcileModeOwnership would see a different mix and release the mode.
    modeSnapshot_ = next;
    setModeConfigured(true);
    applyingMode_ = false;
    modeTransient_ = false;
    if (transient) return;
    persistModeState();
    publishNowPlaying();
}

// Stores the mode record and saves the mix with it, because restoreModeSelection keeps a mode
// configured only if the two agree. It also restarts the interval that advanceMode measures.
void Session::persistModeState() {
    if (loadingMode_) return;
    const SessionModeState state{selectedMode_, modeTuning_,   modeHeadphones_,
                                 modeElapsed_,  modeSnapshot_, modeConfigured_};
    if (auto data = state.encode()) storeData(settings::modeState, *data);
    lastModePersistence_ = modeElapsed_;
    saveMix();
}

void Session::restoreModeSelection(bool hadSavedMix) {
    // Clears the loading flag on every return path. If it is set on entry, it stays set through
    // the final applyModeRecipe, whose persistModeState call then writes nothing.
    const auto clearLoading = qScopeGuard([this] { loadingMode_ = false; });
    std::optional<SoundMode> derived;
    std::int64_t seed = 1;

    if (const auto data = storedData(settings::modeState)) {
        const auto state = SessionModeState::decode(*data);
        // A record that cannot be decoded leaves the mode fields as they are, and no mode is
        // derived from the mix.
        if (!state) return;
        const ModeFacts before = modeFacts();
        selectedMode_ = state->mode;
        modeTuning_ = cleanTuning(state->tuning);
        modeHeadphones_ = state->headphones;
        // The finite check comes first because clamping does not remove NaN. A stored -3 becomes
        // 0, 400000000 becomes 315360000, and NaN or infinity becomes 0.
        modeElapsed_ =
            std::isfinite(state->elapsed) ? std::clamp(state->elapsed, 0.0, maxModeElapsed) : 0.0;
        modeSnapshot_ =
            state->snapshot && state->snapshot->isValid() ? state->snapshot : std::nullopt;
        // The stored flag alone is not enough: the loaded mix must equal the snapshot and no
        // override may be active. Otherwise mode and tuning are restored but the mix counts as the
        // user's own.
        modeConfigured_ =
            state->configured && modeSnapshot_ && mix_ == *modeSnapshot_ && !modeHasOverrides();
        publishMode(before);
        emit modeElapsedChanged();
        return;
    }
    if (hadSavedMix) {
        // Without a mode record, a saved mix is taken over only if it is still exactly the basic
        // snapshot. An edited mix is left untouched. When it matches, its seed is carried into the
        // recipe.
        if (!basicSnapshot_ || !(*basicSnapshot_ == mix_) || modeHasOverrides()) return;
        derived = modeOfGoal(basicGoal_);
        seed = mix_.seed;
    } else {
        derived = SoundMode::gather;
    }

    const ModeFacts before = modeFacts();
    selectedMode_ = *derived;
    modeTuning_ = modeData(*derived).defaultTuning;
    modeHeadphones_ = false;
    modeElapsed_ = 0.0;
    publishMode(before);
    emit modeElapsedChanged();
    // Keeps reconcileModeOwnership and releaseModeOwnership inactive while balance and scene
    // change ahead of the recipe.
    applyingMode_ = true;
    if (!stored(settings::adaptive)) setAdaptive(false);
    setBalance(0.5);
    setScene(sceneOfMode(*derived));
    applyingMode_ = false;
    applyModeRecipe(seed, false);
}

// Reconciling comes before the recipe step, as a step along the arc would overwrite a manual
// change to the mix before it was noticed.
void Session::advanceMode(double dt) {
    reconcileModeOwnership();
    if (!modeConfigured_) return;
    modeElapsed_ += dt;
    emit modeElapsedChanged();
    if (modeData(selectedMode_).hasArc()) applyModeRecipe(std::nullopt, true);
    // Stores at most once per five seconds of elapsed time: after a store at 12.0, the next one
    // comes at 17.0 or later.
    if (modeElapsed_ - lastModePersistence_ >= 5.0) persistModeState();
}

// Records mode and tuning without owning the sound: the mix, snapshot, headphones and elapsed time
// stay as they were, and nothing is stored.
void Session::takeOverMode(SoundMode mode, const ModeTuning& tuning) {
    const ModeFacts before = modeFacts();
    modeConfigured_ = false;
    selectedMode_ = mode;
    modeTuning_ = cleanTuning(tuning);
    publishMode(before);
}

// Puts back a given state without running the recipe or storing. The snapshot and flag are taken
// unchecked, and a later reconcileModeOwnership compares them with the mix.
void Session::restoreMode(SoundMode mode, const ModeTuning& tuning, bool headphones,
                          const std::optional<Mix>& recipeSnapshot, bool configured) {
    const ModeFacts before = modeFacts();
    selectedMode_ = mode;
    modeTuning_ = cleanTuning(tuning);
    modeHeadphones_ = headphones;
    modeSnapshot_ = recipeSnapshot;
    modeConfigured_ = configured;
    publishMode(before);
}

void Session::setMode(SoundMode mode) {
    // Choosing the active mode again keeps its tuning and elapsed time. If the mode has been
    // released, the same choice goes through and builds it anew.
    if (modeConfigured_ && mode == selectedMode_) return;
    station_->leaveRetailProfile();
    flushLayerEdits();
    applyingMode_ = true;
    // A running programme or pomodoro counts as an override, as does an off-centre balance. All
    // three are cleared before the recipe, or the next reconcile would release the new mode.
    programmes_->endProgrammes(false);
    if (pomodoro_) cancelPomodoro();
    const ModeFacts before = modeFacts();
    selectedMode_ = mode;
    modeTuning_ = modeData(mode).defaultTuning;
    modeElapsed_ = 0.0;
    publishMode(before);
    emit modeElapsedChanged();
    setBalance(0.5);
    setScene(sceneOfMode(mode));
    applyingMode_ = false;
    applyModeRecipe(ModeCatalog::data().nextSeed(mix_.seed), false);
}

QString Session::modeSummary() const {
    if (!modeConfigured_)
        return QStringLiteral(
            "Точные настройки сохранены. Выбери режим, чтобы собрать новый звук.");
    const ModeData& data = modeData(selectedMode_);
    return data.hasArc() ? QStringLiteral("Музыка развивается по ходу") : data.detail;
}

void Session::newModeComposition() {
    if (modeConfigured_)
        applyModeRecipe(ModeCatalog::data().nextSeed(mix_.seed), false);
    else
        newComposition();
}

void Session::selectMusicPalette(int palette) {
    if (programmeRunning()) return;
    const std::int64_t seed = MusicPalette::seed(mix_.seed, palette);
    // With a mode active the seed goes through the recipe, which renews the snapshot. A plain
    // setMix would leave the mix unequal to it and cost the mode its ownership.
    if (modeConfigured_) {
        applyModeRecipe(seed, false);
        return;
    }
    Mix next = mix_;
    next.seed = int(seed); // within 0 to 1048575
    setMix(next);
}

void Session::setMusicalIntent(const MusicalIntent& intent) {
    if (programmeRunning()) return;
    // The cleaned value is what gets published, sent to the audio engine and stored, never the raw
    // argument.
    assignPublished(musicalIntent_, intent.cleaned(), &Session::musicalIntentChanged);
    audio_->setMusicalIntent(musicalIntent_.style, musicalIntent_.mood);
    if (auto data = musicalIntent_.encode()) storeData(settings::musicalIntent, *data);
}

// Ignored unless a mode owns the sound. The new tuning is published first, then the recipe
// rebuilds the mix with the same seed and elapsed time, so the music keeps its place.
void Session::setModeTuning(const ModeTuning& tuning) {
    if (!modeConfigured_) return;
    const ModeFacts before = modeFacts();
    modeTuning_ = cleanTuning(tuning);
    publishMode(before);
    applyModeRecipe(std::nullopt, false);
}

void Session::setModeHeadphones(bool headphones) {
    if (!modeConfigured_) return;
    const ModeFacts before = modeFacts();
    modeHeadphones_ = headphones;
    publishMode(before);
    applyModeRecipe(std::nullopt, false);
}

// Returns to the mode's default tuning only; headphones, seed and elapsed time are kept, unlike in
// setMode.
void Session::resetModeTuning() {
    if (!modeConfigured_) return;
    const ModeFacts before = modeFacts();
    modeTuning_ = modeData(selectedMode_).defaultTuning;
    publishMode(before);
    applyModeRecipe(std::nullopt, false);
}

} // namespace selvo
