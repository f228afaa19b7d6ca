#include "model/ModeRecipe.h"

#include "model/Numbers.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <limits>

namespace selvo {

namespace {

constexpr double lowestTempo = 35.0;
constexpr double highestTempo = 110.0;
// Seeds pick tonics in runs of 127, so neighbouring seeds keep the key.
constexpr std::int64_t seedsPerTonic = 127;

} // namespace

ModeFrame ModeRecipe::frame(const ModeData& entry, double elapsed) {
    return frame(entry, elapsed, ModeCatalog::data().binaural.beat);
}

ModeFrame ModeRecipe::frame(const ModeData& entry, double elapsed, double neutralBeat) {
    const double duration = entry.duration;
    const auto& keys = entry.keyframes;
    if (!(duration > 0.0) || keys.size() < 2)
        return ModeFrame{0.0, 1.0, 1.0, 1.0, 1.0, neutralBeat};

    const double t0 = (std::isfinite(elapsed) && elapsed >= 0.0) ? elapsed : 0.0;
    // fmod keeps the sign of the dividend, which is not negative here; an infinite duration
    // leaves the phase at 0.
    const double phase = std::isfinite(duration) ? std::fmod(t0, duration) / duration : 0.0;

    for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
        const ModeFrame& a = keys[k];
        const ModeFrame& b = keys[k + 1];
        if (!(phase <= b.at)) continue;
        // Two keyframes at one position give 0/0, which eases as 0: the first of them applies.
        const double h = smoothstep((phase - a.at) / (b.at - a.at));
        auto ease = [h](double from, double to) { return from + (to - from) * h; };
        return ModeFrame{phase,
                         ease(a.tempo, b.tempo),
                         ease(a.melody, b.melody),
                         ease(a.pad, b.pad),
                         ease(a.motion, b.motion),
                         ease(a.beat, b.beat)};
    }
    // Beyond the last keyframe: the arc starts again from its first point.
    return keys.front();
}

Mix ModeRecipe::mix(SoundMode mode, const ModeTuning& tuning, std::int64_t seed, bool headphones,
                    double elapsed) {
    return mix(ModeCatalog::data(), mode, tuning, seed, headphones, elapsed);
}

Mix ModeRecipe::mix(const ModeCatalogData& catalog, SoundMode mode, const ModeTuning& tuning,
                    std::int64_t seed, bool headphones, double elapsed) {
    const ModeData* found = catalog.find(mode);
    if (!found || found->tonics.empty() || catalog.seedModulus < 1 ||
        catalog.seedModulus - 1 > std::numeric_limits<int>::max())
        qFatal("model/ModeRecipe: в каталоге нет годной записи режима «%s»",
               qUtf8Printable(rawValue(mode)));
    const ModeData& e = *found;
    const ModeTuning t = tuning.bounded();
    const double M = t.melody, R = t.rhythm, W = t.warmth, N = t.nature;
    const ModeFrame f = frame(e, elapsed, catalog.binaural.beat);

    const std::int64_t s = std::clamp<std::int64_t>(seed, 0, catalog.seedModulus - 1);
    const auto tonicCount = static_cast<std::int64_t>(e.tonics.size());
    const int tonic = e.tonics[static_cast<std::size_t>((s / seedsPerTonic) % tonicCount)];

    struct LayerPlan {
        SoundLayer layer;
        double level;
        double complexity;
    };
    const LayerPlan plan[] = {
        {SoundLayer::noise, N * e.natureMax.noise, 0.12},
        {SoundLayer::rain, N * e.natureMax.rain, 0.12},
        {SoundLayer::ocean, N * e.natureMax.ocean, 0.12},
        {SoundLayer::pad, e.levels.pad * f.pad, clamp01((0.55 * M + 0.25) * f.motion)},
        {SoundLayer::melody, (0.7 * M + 0.65) * e.levels.melody * f.melody,
         clamp01((0.75 * M + 0.15) * f.motion)},
        {SoundLayer::bass, (0.5 * R + 0.75) * e.levels.bass, clamp01(0.65 * R + 0.2)},
        {SoundLayer::drums, R * e.drumsMax, clamp01(0.75 * R + 0.2)},
        {SoundLayer::pulse, f.motion * (R * e.pulseMax), R},
    };

    // Every field is written below; nothing of a default or earlier mix survives.
    Mix m;
    for (const LayerPlan& p : plan) {
        m.setLevel(p.layer, clamp01(p.level));
        m.storedShape(p.layer) = LayerShape{p.complexity, W}.cleaned();
    }
    m.binaural = headphones ? catalog.binaural.level : 0.0;
    // The frequency of note number tonic + carrierMidiOctave, with note 69 at 440 Hz.
    const double note = static_cast<double>(tonic) + catalog.binaural.carrierMidiOctave;
    m.carrier = 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
    m.beat = f.beat;
    // fmax/fmin take the bound when the product is not a number.
    m.bpm = std::fmin(highestTempo, std::fmax(lowestTempo, e.tempo * f.tempo));
    m.tempo = m.bpm;
    m.brightness = 1.0 - W;
    m.theme = static_cast<double>(e.theme);
    m.rhythmMode = 0.0;
    m.scale = e.scale;
    m.tonic = tonic;
    m.seed = static_cast<int>(s);
    m.shapeVersion = 1;
    return m;
}

} // namespace selvo
