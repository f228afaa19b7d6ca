// Scenes and the studio's sound edits: movement, layer shapes, the drum switch, themes, the
// lo-fi generator, a new composition, rhythm presets.
#include "session/ModesController.h"

#include "model/ModeCatalogue.h"
#include "model/MusicTheme.h"
#include "model/Numbers.h"
#include "model/RhythmPreset.h"
#include "model/SoundLayer.h"
#include "session/ProgrammesController.h"
#include "session/Session.h"
#include "session/SettingsStore.h"
#include "session/StationController.h"

#include <algorithm>
#include <cmath>

namespace selvo {

namespace {

constexpr double audibleDrums = 0.24;

// Only the binaural presets have a row; off, pulse and heart are handled separately when applied
// and when matched.
struct BeatPreset {
    RhythmPreset preset;
    double carrier; // Hz
    double beat;    // Hz
};

// The binaural presets, in the order a mix is matched against them.
constexpr BeatPreset beatPresets[] = {{RhythmPreset::delta, 130.0, 3.0},
                                      {RhythmPreset::theta, 160.0, 6.0},
                                      {RhythmPreset::alpha, 180.0, 10.0},
                                      {RhythmPreset::beta, 220.0, 20.0}};

// Levels written when a preset is applied. activeRhythmPreset() does not compare them, so turning
// the level up or down keeps the preset recognised.
constexpr double presetBinaural = 0.3;
constexpr double presetPulse = 0.35;
constexpr double presetPulseRate = 60.0;

} // namespace

// Replaces the whole mix without setting applyingMode_, so a mode that owned a different mix loses
// it at the next reconcile.
void ModesController::select(SoundScene scene) {
    session_.programmes().endProgrammes(false);
    session_.setScene(scene);
    session_.setMix(sceneMix(scene));
}

void ModesController::setMovement(double value) {
    const auto gathering = store_.gather();
    if (session_.programmes().ritual()) return;
    const double v = clamp01Or(value, 0.5);
    Mix m = session_.effectiveMix();
    // Only the complexity moves; each layer keeps its own warmth.
    for (SoundLayer layer : musicalSoundLayers)
        m.setShape(LayerShape{v, m.shape(layer).warmth}, layer);
    session_.assignEditedMix(m, v);
}

void ModesController::setLayerShape(const LayerShape& shape, SoundLayer layer) {
    if (session_.programmes().ritual()) return;
    Mix m = session_.effectiveMix();
    m.setShape(shape, layer);
    session_.assignEditedMix(m);
}

// Applying the theme to a default Mix gives the shape without the user's edits. Going through
// setLayerShape() keeps its refusal during a ritual.
void ModesController::resetLayerShape(SoundLayer layer) {
    const Mix themed = apply(musicThemeOrKeys(session_.effectiveMix().theme), Mix{});
    setLayerShape(themed.shape(layer), layer);
}

void ModesController::enableDrums() {
    session_.station().detachRetailForEdit();
    if (session_.programmeRunning()) return;
    // Read after the retail detach, which comes first and may itself change who owns the sound.
    const bool owned = modeConfigured_;
    applyingMode_ = true;
    Mix m = session_.mix();
    // Only ever raises the level: 0.1 becomes 0.24, while 0.5 stays.
    m.drums = std::max(m.drums, audibleDrums);
    session_.setMix(m);
    // Taken back from the session rather than from m, so the snapshot equals the mix the session
    // really holds and the next reconcile keeps the mode.
    if (owned) modeSnapshot_ = session_.mix();
    applyingMode_ = false;
    persistModeState();
}

void ModesController::setMusicTheme(MusicTheme theme) {
    session_.programmes().endProgrammes(false);
    session_.setMix(apply(theme, session_.mix()));
    // A balance of 0.8 counts as an override in modeHasOverrides(), so a mode that owned the sound
    // lets go at the next reconcile.
    session_.setBalance(0.8);
}

// The theme goes first because the later steps refine its result. The mix is read again before
// each edit, so whatever the previous setter changed is kept.
void ModesController::startLoFiGenerator() {
    setMusicTheme(MusicTheme::lofi);
    Mix m = session_.mix();
    m.scale = 4; // dorian
    session_.setMix(m);
    m = session_.mix();
    m.tonic = 9;
    session_.setMix(m);
    setMovement(0.55);
    // Runs after setMovement() has set the complexity, which is carried over here while the warmth
    // is replaced.
    for (SoundLayer layer : musicalSoundLayers) {
        m = session_.mix();
        const double warmth = layer == SoundLayer::drums ? 0.72 : 0.76;
        m.setShape(LayerShape{m.shape(layer).complexity, warmth}, layer);
        session_.setMix(m);
    }
    newComposition();
}

// Changes only the seed and leaves ownership alone; newModeComposition() is the route that keeps
// an owning mode.
void ModesController::newComposition() {
    if (session_.programmes().ritual()) return;
    Mix m = session_.mix();
    m.seed = int(ModeCatalog::data().nextSeed(m.seed));
    session_.setMix(m);
}

void ModesController::applyRhythmPreset(RhythmPreset preset) {
    session_.programmes().endProgrammes(false);
    Mix m = session_.mix();
    // Both parts are cleared first, so presets replace each other instead of adding up, and off
    // needs nothing more.
    m.binaural = 0.0;
    m.pulse = 0.0;
    switch (preset) {
    case RhythmPreset::off:
        break;
    case RhythmPreset::delta:
    case RhythmPreset::theta:
    case RhythmPreset::alpha:
    case RhythmPreset::beta:
        for (const BeatPreset& p : beatPresets)
            if (p.preset == preset) {
                m.binaural = presetBinaural;
                m.carrier = p.carrier;
                m.beat = p.beat;
            }
        break;
    case RhythmPreset::pulse:
        session_.setHeartSync(false);
        m.pulse = presetPulse;
        m.bpm = presetPulseRate;
        break;
    // The rate in bpm is left as it was, unlike the pulse preset, which fixes it at 60 and turns
    // heart sync off.
    case RhythmPreset::heart:
        session_.setHeartSync(true);
        m.pulse = presetPulse;
        break;
    }
    session_.setMix(m);
}

// Exact comparison with zero works because applyRhythmPreset() writes 0.0 itself. A mix with both
// binaural and pulse matches no preset.
std::optional<RhythmPreset> ModesController::activeRhythmPreset() const {
    const Mix& m = session_.mix();
    if (m.binaural == 0.0 && m.pulse == 0.0) return RhythmPreset::off;
    if (m.binaural == 0.0 && m.pulse > 0.0) {
        // Heart sync is checked before the rate, so a synced pulse at 60 reports heart. Without
        // sync, 60.05 still matches pulse and 62 matches nothing.
        if (session_.heartSync()) return RhythmPreset::heart;
        if (std::abs(m.bpm - presetPulseRate) < 0.1) return RhythmPreset::pulse;
        return std::nullopt;
    }
    if (m.pulse != 0.0) return std::nullopt;
    // Beat and carrier must both be close: 10.02 on 180.05 is alpha, but 10.2 on 180 is no preset.
    for (const BeatPreset& p : beatPresets)
        if (std::abs(m.beat - p.beat) < 0.05 && std::abs(m.carrier - p.carrier) < 0.1)
            return p.preset;
    return std::nullopt;
}

} // namespace selvo
