// Sound modes: ownership of the sound, the recipe, the stored mode state and its restoration,
// the tuning drawer, the palette and the musical intent.
#include "session/ModesController.h"

#include "model/Json.h"
#include "model/ModeCatalogue.h"
#include "model/ModeRecipe.h"
#include "model/MusicPalette.h"
#include "session/AudioEngine.h"
#include "session/ChangeSignals.h"
#include "session/ProgrammesController.h"
#include "session/Session.h"
#include "session/SettingsKeys.h"
#include "session/SettingsStore.h"
#include "session/StationController.h"

#include <QJsonValue>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>

namespace selvo {

namespace {

// Ceiling for a clock read back from storage, so a damaged record cannot start a mode absurdly far
// along.
constexpr double maxModeElapsed = 315360000.0; // 3650 days

// The record kept under settings::modeState. persistModeState() fills it by position, so the order
// of the fields must match the order of the values there.
struct SessionModeState {
    SoundMode mode = SoundMode::gather;
    ModeTuning tuning;
    bool headphones = false;
    double elapsed = 0.0;
    std::optional<Mix> snapshot;
    bool configured = false;

    // The snapshot key is left out when there is none, and decode() reads a missing key as no
    // snapshot. A change of layout needs a new version number here and in decode().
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
        // All or nothing: one missing or mistyped field rejects the whole record, so a caller
        // never sees a mixture of stored values and defaults.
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
        // Absent and null both mean no snapshot. A snapshot that is present but does not parse
        // rejects the record rather than being dropped.
        if (!(snapshot.isUndefined() || snapshot.isNull())) {
            const auto mix = Mix::fromJson(snapshot);
            if (!mix) return std::nullopt;
            s.snapshot = *mix;
        }
        return s;
    }
};

// Several modes share a scene: unwind, depth and space all give relax. The switch has no default,
// so a compiler that checks enum switches can report an added mode; the last return covers values
// outside the enum.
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

// Used at start-up only, to turn the older goal setting into a mode when no mode state is stored.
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

// The tuning starts as gather's default to agree with the initial selectedMode_. loadingMode_
// starts true, so nothing is persisted before restoreModeSelection() has run.
ModesController::ModesController(Session& session, SettingsStore& store, QObject* parent)
    : QObject(parent), session_(session), store_(store),
      modeTuning_(modeData(SoundMode::gather).defaultTuning) {}

ModeTuning ModesController::cleanTuning(const ModeTuning& tuning) {
    return tuning.bounded();
}

QString ModesController::modeTitle() const {
    return modeConfigured_ ? modeData(selectedMode_).title : QStringLiteral("Свой микс");
}

// The title and summary depend on this flag too, so the change goes through publishMode() instead
// of emitting one signal.
void ModesController::setModeConfigured(bool configured) {
    const ModeFacts before = modeFacts();
    modeConfigured_ = configured;
    publishMode(before);
}

// The title and summary are computed from the mode and the flag, so their old values must be
// captured before either changes.
ModesController::ModeFacts ModesController::modeFacts() const {
    return {selectedMode_,   modeTuning_, modeHeadphones_,
            modeConfigured_, modeTitle(), modeSummary()};
}

// Call it after all fields are assigned: a slot run by the first signal may read any of them. The
// |= does not short-circuit, so each property is compared, and modeChanged comes once, after the
// separate signals.
void ModesController::publishMode(const ModeFacts& before) {
    using M = ModesController;
    bool any = emitIfMoved(*this, before.mode != selectedMode_, &M::selectedModeChanged);
    any |= emitIfMoved(*this, !(before.tuning == modeTuning_), &M::modeTuningChanged);
    any |= emitIfMoved(*this, before.headphones != modeHeadphones_, &M::modeHeadphonesChanged);
    any |= emitIfMoved(*this, before.configured != modeConfigured_, &M::modeConfiguredChanged);
    any |= emitIfMoved(*this, before.title != modeTitle(), &M::modeTitleChanged);
    any |= emitIfMoved(*this, before.summary != modeSummary(), &M::modeSummaryChanged);
    if (any) emit modeChanged();
}

// State outside the mix that ends a mode's ownership. setMode() resets these same three things.
// The tolerance absorbs rounding: a balance of 0.50005 still counts as 0.5, while 0.51 is an
// override.
bool ModesController::modeHasOverrides() const {
    return std::abs(session_.balance() - 0.5) > 0.0001 || session_.pomodoro() ||
           session_.programmeRunning();
}

// The mode owns the sound only while the session's mix equals the last recipe exactly. While a
// recipe is being applied the mix changes before the snapshot does, so comparing then would drop
// ownership halfway. A configured mode without a snapshot loses ownership as well.
void ModesController::reconcileModeOwnership() {
    if (loadingMode_ || applyingMode_ || !modeConfigured_) return;
    if (modeSnapshot_ && session_.mix() == *modeSnapshot_ && !modeHasOverrides()) return;
    setModeConfigured(false);
    persistModeState();
}

// Unlike reconcileModeOwnership(), this gives up the sound without comparing mixes. The flag
// changes first because it is part of what is persisted.
void ModesController::releaseModeOwnership() {
    if (!modeConfigured_ || applyingMode_) return;
    setModeConfigured(false);
    persistModeState();
}

// Computes the mix from mode, tuning, headphones and elapsed time and makes the mode its owner.
// Without a seed the current one stays, so the same piece is reshaped; callers that want another
// piece pass a seed.
void ModesController::applyModeRecipe(std::optional<std::int64_t> seed, bool transient) {
    applyingMode_ = true;
    modeTransient_ = transient;
    const Mix next = ModeRecipe::mix(selectedMode_, modeTuning_, seed.value_or(session_.mix().seed),
                                     modeHeadphones_, modeElapsed_);
    if (transient) {
        // A step along the arc, taken inside the tick: the tick pushes the sound once at its
        // end, and nothing of the step is stored.
        session_.takeArcStep(next);
    } else {
        session_.setMix(next);
        session_.setCharacter(next.melodyShape.complexity);
    }
    // Replaced while applyingMode_ is still set, so reconcileModeOwnership() never compares the
    // new mix with the old snapshot.
    modeSnapshot_ = next;
    // This is where a newly chosen mode gains ownership: setMode() and the start-up path leave the
    // flag to this call.
    setModeConfigured(true);
    applyingMode_ = false;
    modeTransient_ = false;
    if (transient) return;
    persistModeState();
    session_.publishNowPlaying();
}

// Does nothing during start-up, when the fields may still hold defaults that would overwrite the
// stored record. The mix is saved along with the state because a restored mode owns the sound only
// if the two agree.
void ModesController::persistModeState() {
    if (loadingMode_) return;
    const SessionModeState state{selectedMode_, modeTuning_,   modeHeadphones_,
                                 modeElapsed_,  modeSnapshot_, modeConfigured_};
    if (auto data = state.encode()) store_.setData(settings::modeState.key(), *data);
    // Measured on the mode's own clock, not in wall time; advance() uses it to space out the
    // saves.
    lastModePersistence_ = modeElapsed_;
    session_.saveMix();
}

// A missing or undecodable record leaves the default intent, and the engine receives the result
// either way.
void ModesController::restoreMusicalIntent() {
    if (auto data = store_.storedData(settings::musicalIntent.key()))
        if (auto intent = MusicalIntent::decode(*data)) musicalIntent_ = intent->cleaned();
    session_.audio().setMusicalIntent(musicalIntent_.style, musicalIntent_.mood);
}

// The three settings are read independently, so a bad one keeps its default without affecting the
// others.
void ModesController::restoreBasicChoice() {
    if (auto g = store_.storedText(settings::basicGoal.key()))
        if (auto goal = basicGoalFromRawValue(*g)) basicGoal_ = *goal;
    if (auto m = store_.storedText(settings::basicMood.key()))
        if (auto mood = basicMoodFromRawValue(*m)) basicMood_ = *mood;
    if (auto data = store_.storedData(settings::basicSnapshot.key()))
        if (auto obj = json::parseObject(*data))
            if (auto m = Mix::fromJson(QJsonValue(*obj)); m && m->isValid()) basicSnapshot_ = *m;
}

// Needs the session's mix to be restored already, since it compares against it. A stored mode
// state wins; otherwise a saved mix may yield a mode through the older basic choice, and a first
// run starts in gather.
void ModesController::restoreModeSelection(bool hadSavedMix) {
    // Clears the flag on every return path, but only at the end. The persistModeState() inside
    // applyModeRecipe() below therefore writes nothing during this call.
    const auto clearLoading = qScopeGuard([this] { loadingMode_ = false; });
    restoreBasicChoice();
    std::optional<SoundMode> derived;
    std::int64_t seed = 1;

    if (const auto data = store_.storedData(settings::modeState.key())) {
        const auto state = SessionModeState::decode(*data);
        // An unreadable record does not count as a first run: the mode stays unconfigured and the
        // sound is left as it is.
        if (!state) return;
        const ModeFacts before = modeFacts();
        selectedMode_ = state->mode;
        modeTuning_ = cleanTuning(state->tuning);
        modeHeadphones_ = state->headphones;
        // The finite check comes first because clamp would pass NaN through. A stored -3 becomes
        // 0, and 400000000 becomes 315360000.
        modeElapsed_ =
            std::isfinite(state->elapsed) ? std::clamp(state->elapsed, 0.0, maxModeElapsed) : 0.0;
        modeSnapshot_ =
            state->snapshot && state->snapshot->isValid() ? state->snapshot : std::nullopt;
        // The stored flag alone is not enough: if the saved mix differs from the snapshot, or an
        // override is active, the sound comes back as the user's own mix.
        modeConfigured_ = state->configured && modeSnapshot_ && session_.mix() == *modeSnapshot_ &&
                          !modeHasOverrides();
        publishMode(before);
        emit modeElapsedChanged();
        return;
    }
    if (hadSavedMix) {
        // Only a mix that still equals the basic snapshot may be replaced by a recipe. Anything
        // else has been edited and stays untouched, without a mode.
        if (!basicSnapshot_ || !(*basicSnapshot_ == session_.mix()) || modeHasOverrides()) return;
        derived = modeOfGoal(basicGoal_);
        // Keeps the seed of the saved mix when moving it to a mode; a first run uses seed 1.
        seed = session_.mix().seed;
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
    applyingMode_ = true;
    // Adaptive is switched off only if no choice is stored, so an existing setting survives.
    if (!store_.contains(settings::adaptive.key())) session_.setAdaptive(false);
    session_.setBalance(0.5);
    session_.setScene(sceneOfMode(*derived));
    applyingMode_ = false;
    applyModeRecipe(seed, false);
}

// Reconciling comes first: an edit made since the last tick must end ownership before the arc step
// below can overwrite it.
void ModesController::advance(double dt) {
    reconcileModeOwnership();
    if (!modeConfigured_) return;
    modeElapsed_ += dt;
    emit modeElapsedChanged();
    // The recipe reads modeElapsed_, so the clock has to move before this step.
    if (modeData(selectedMode_).hasArc()) applyModeRecipe(std::nullopt, true);
    // Saves about every five seconds of playing: after a save at 20, the next comes at 25 or
    // later. After a restore the mark is still 0, so a clock restored at 100 is saved on the first
    // owned tick.
    if (modeElapsed_ - lastModePersistence_ >= 5.0) persistModeState();
}

// The fields change under one set of facts, so modeChanged fires at most once. The headphones,
// clock and snapshot stay as they were, and nothing is persisted here.
void ModesController::takeOverMode(SoundMode mode, const ModeTuning& tuning) {
    const ModeFacts before = modeFacts();
    modeConfigured_ = false;
    selectedMode_ = mode;
    modeTuning_ = cleanTuning(tuning);
    publishMode(before);
}

// Puts back the mode's fields only. The session's mix and the elapsed time are not touched, so
// with configured true the caller must also bring back a mix equal to the snapshot, or the next
// reconcile drops ownership.
void ModesController::restoreMode(SoundMode mode, const ModeTuning& tuning, bool headphones,
                                  const std::optional<Mix>& recipeSnapshot, bool configured) {
    const ModeFacts before = modeFacts();
    selectedMode_ = mode;
    modeTuning_ = cleanTuning(tuning);
    modeHeadphones_ = headphones;
    modeSnapshot_ = recipeSnapshot;
    modeConfigured_ = configured;
    publishMode(before);
}

void ModesController::setMode(SoundMode mode) {
    // Choosing the owning mode again changes nothing, but choosing it after ownership was lost
    // rebuilds its sound.
    if (modeConfigured_ && mode == selectedMode_) return;
    session_.station().leaveRetailProfile();
    session_.flushLayerEdits();
    // Ending a programme and setting the balance and scene alter the sound while an earlier mode
    // may still be configured; the flag keeps ownership from being released in between.
    applyingMode_ = true;
    session_.programmes().endProgrammes(false);
    if (session_.pomodoro()) session_.cancelPomodoro();
    // Taken after the steps above, so that changes already published there are not announced
    // again.
    const ModeFacts before = modeFacts();
    selectedMode_ = mode;
    modeTuning_ = modeData(mode).defaultTuning;
    modeElapsed_ = 0.0;
    publishMode(before);
    emit modeElapsedChanged();
    session_.setBalance(0.5);
    session_.setScene(sceneOfMode(mode));
    applyingMode_ = false;
    // A chosen mode starts a new piece with the next seed. The flag is cleared just before because
    // applyModeRecipe() sets and clears it itself.
    applyModeRecipe(ModeCatalog::data().nextSeed(session_.mix().seed), false);
}

// Depends only on the mode and the configured flag, both covered by publishMode(). Text based on
// anything else would need its own change signal.
QString ModesController::modeSummary() const {
    if (!modeConfigured_)
        return QStringLiteral(
            "Точные настройки сохранены. Выбери режим, чтобы собрать новый звук.");
    const ModeData& data = modeData(selectedMode_);
    return data.hasArc() ? QStringLiteral("Музыка развивается по ходу") : data.detail;
}

void ModesController::newModeComposition() {
    if (modeConfigured_)
        applyModeRecipe(ModeCatalog::data().nextSeed(session_.mix().seed), false);
    else
        newComposition();
}

void ModesController::selectMusicPalette(int palette) {
    if (session_.programmeRunning()) return;
    const std::int64_t seed = MusicPalette::seed(session_.mix().seed, palette);
    // An owning mode rebuilds its whole recipe around the new seed and keeps ownership; an own mix
    // changes nothing but its seed.
    if (modeConfigured_) {
        applyModeRecipe(seed, false);
        return;
    }
    Mix next = session_.mix();
    next.seed = int(seed); // within 0 to 1048575
    session_.setMix(next);
}

// The engine and the store get the cleaned intent even when it equals the current one. If encoding
// gives nothing, the earlier stored record remains.
void ModesController::setMusicalIntent(const MusicalIntent& intent) {
    if (session_.programmeRunning()) return;
    assignPublished(*this, musicalIntent_, intent.cleaned(),
                    &ModesController::musicalIntentChanged);
    session_.audio().setMusicalIntent(musicalIntent_.style, musicalIntent_.mood);
    if (auto data = musicalIntent_.encode()) store_.setData(settings::musicalIntent.key(), *data);
}

// The new tuning must be in place before the recipe runs, since the recipe reads it. The clock is
// kept, so an arc continues from the same point. Without ownership the call is refused, because
// the recipe would replace the user's own mix.
void ModesController::setModeTuning(const ModeTuning& tuning) {
    if (!modeConfigured_) return;
    const ModeFacts before = modeFacts();
    modeTuning_ = cleanTuning(tuning);
    publishMode(before);
    applyModeRecipe(std::nullopt, false);
}

void ModesController::setModeHeadphones(bool headphones) {
    if (!modeConfigured_) return;
    const ModeFacts before = modeFacts();
    modeHeadphones_ = headphones;
    publishMode(before);
    applyModeRecipe(std::nullopt, false);
}

void ModesController::resetModeTuning() {
    if (!modeConfigured_) return;
    const ModeFacts before = modeFacts();
    modeTuning_ = modeData(selectedMode_).defaultTuning;
    publishMode(before);
    applyModeRecipe(std::nullopt, false);
}

} // namespace selvo
