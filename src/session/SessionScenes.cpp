// Scenes and the studio's sound edits: movement, layer shapes and their debounced save, the
// drum design and switch, themes, the lo-fi generator, a new composition, rhythm presets.
#include "session/Session.h"

#include "session/ProgrammesController.h"

#include "model/ModeCatalogue.h"
#include "model/MusicTheme.h"
#include "model/Numbers.h"
#include "model/RhythmPreset.h"
#include "model/SoundLayer.h"
#include "session/SettingsKeys.h"
#include "session/SettingsStore.h"
#include "session/StationController.h"

#include <algorithm>
#include <cmath>

namespace selvo {

namespace {

// The least level enableDrums() leaves: 0.1 rises to 0.24, while 0.5 stays.
constexpr double audibleDrums = 0.24;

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

// Levels and rate written by applyRhythmPreset(). activeRhythmPreset() compares with the rate but
// accepts other levels above 0, so turning the volume of a preset does not lose its name.
constexpr double presetBinaural = 0.3;
constexpr double presetPulse = 0.35;
constexpr double presetPulseRate = 60.0;

} // namespace

// The programme must end first: its end restores the earlier scene and mix, which would otherwise
// overwrite the chosen ones.
void Session::select(SoundScene scene) {
    programmes_->endProgrammes(false);
    setScene(scene);
    setMix(sceneMix(scene));
}

void Session::assignEditedMix(const Mix& mix) {
    // Raised only while setMix() runs, so what it calls can tell a shape edit from other mix
    // changes. The save is scheduled after the flag is down.
    editingLayerShape_ = true;
    setMix(mix);
    editingLayerShape_ = false;
    scheduleLayerPersistence();
}

void Session::setMovement(double value) {
    // Must stay a named variable: the gathering lasts as long as this object, here to the end of
    // the method.
    const auto gathering = defaults_->gather();
    if (programmes_->ritual()) return;
    const double v = clamp01Or(value, 0.5);
    Mix m = effectiveMix();
    // Each musical layer takes the movement as its complexity and keeps its own warmth.
    for (SoundLayer layer : musicalSoundLayers)
        m.setShape(LayerShape{v, m.shape(layer).warmth}, layer);
    // assignEditedMix() is not used here because the flag has to cover the change of character as
    // well.
    editingLayerShape_ = true;
    setMix(m);
    setCharacter(v);
    editingLayerShape_ = false;
    scheduleLayerPersistence();
}

// Starts from the effective mix, so the values being heard for the other layers become part of the
// stored mix too. Ignored during a ritual.
void Session::setLayerShape(const LayerShape& shape, SoundLayer layer) {
    if (programmes_->ritual()) return;
    Mix m = effectiveMix();
    m.setShape(shape, layer);
    assignEditedMix(m);
}

void Session::resetLayerShape(SoundLayer layer) {
    // The current theme is applied to a default mix, which gives the layer's shape free of earlier
    // edits.
    const Mix themed = apply(musicThemeOrKeys(effectiveMix().theme), Mix{});
    setLayerShape(themed.shape(layer), layer);
}

void Session::setDrumDesign(const DrumDesign& design) {
    if (programmeRunning()) return;
    // The bounded design is published and sent to the engine before it is encoded, so one that
    // cannot be encoded is still heard, only not stored.
    assignPublished(drumDesign_, design.bounded(), &Session::drumDesignChanged);
    pushDrumDesign();
    if (auto data = drumDesign_.encode()) storeData(settings::drumDesign, *data);
}

void Session::enableDrums() {
    // Comes before applyingMode_ is raised, since detachRetailForEdit() does nothing while that
    // flag is set.
    station_->detachRetailForEdit();
    if (programmeRunning()) return;
    const bool owned = modeConfigured_;
    applyingMode_ = true;
    Mix m = mix_;
    m.drums = std::max(m.drums, audibleDrums);
    setMix(m);
    // The mode's remembered mix follows the change, so the raised drums count as part of the mode
    // and not as a departure from it.
    if (owned) modeSnapshot_ = mix_;
    applyingMode_ = false;
    persistModeState();
}

void Session::setMusicTheme(MusicTheme theme) {
    programmes_->endProgrammes(false);
    setMix(apply(theme, mix_));
    // At 0.8 the music share is min(1.6, 1) = 1 and the ambience share 2 * 0.2 = 0.4, so the theme
    // stands in front.
    setBalance(0.8);
}

void Session::startLoFiGenerator() {
    setMusicTheme(MusicTheme::lofi);
    Mix m = mix_;
    m.scale = 4; // dorian
    setMix(m);
    // The mix is read again after each setter, as every step must build on what the one before
    // left; writing back an older copy would undo it.
    m = mix_;
    m.tonic = 9;
    setMix(m);
    // Gives all musical layers the same complexity, which the loop below keeps while it sets the
    // warmth.
    setMovement(0.55);
    for (SoundLayer layer : musicalSoundLayers) {
        m = mix_;
        const double warmth = layer == SoundLayer::drums ? 0.72 : 0.76;
        m.setShape(LayerShape{m.shape(layer).complexity, warmth}, layer);
        setMix(m);
    }
    newComposition();
}

void Session::newComposition() {
    if (programmes_->ritual()) return;
    // Uses the stored mix and not the effective one, so only the seed changes.
    Mix m = mix_;
    m.seed = int(ModeCatalog::data().nextSeed(m.seed));
    setMix(m);
}

void Session::applyRhythmPreset(RhythmPreset preset) {
    programmes_->endProgrammes(false);
    Mix m = mix_;
    // Both sources are silenced first, so a preset never leaves the other kind sounding; off needs
    // nothing more.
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
        // Heart sync has to go off here, since with it on activeRhythmPreset() would report heart
        // for the same pulse.
        setHeartSync(false);
        m.pulse = presetPulse;
        m.bpm = presetPulseRate;
        break;
    case RhythmPreset::heart:
        setHeartSync(true);
        m.pulse = presetPulse;
        break;
    }
    setMix(m);
}

// The reverse of applyRhythmPreset(), which writes exact zeros, so comparing with 0.0 is enough
// for the silent source. Hand-made values that fit no preset, or both sources sounding at once,
// give no preset.
std::optional<RhythmPreset> Session::activeRhythmPreset() const {
    const Mix& m = mix_;
    if (m.binaural == 0.0 && m.pulse == 0.0) return RhythmPreset::off;
    if (m.binaural == 0.0 && m.pulse > 0.0) {
        if (heartSync_) return RhythmPreset::heart;
        if (std::abs(m.bpm - presetPulseRate) < 0.1) return RhythmPreset::pulse;
        return std::nullopt;
    }
    if (m.pulse != 0.0) return std::nullopt;
    // Beat and carrier must both be close: 10.04 Hz on a 180 Hz carrier is still alpha, 10.2 Hz is
    // not.
    for (const BeatPreset& p : beatPresets)
        if (std::abs(m.beat - p.beat) < 0.05 && std::abs(m.carrier - p.carrier) < 0.1)
            return p.preset;
    return std::nullopt;
}

} // namespace selvo
