#include "session/SessionParameters.h"

#include "model/Numbers.h"

#include <algorithm>
#include <cmath>

namespace selvo {

namespace {

// Warmth w lowered by the day's drift s, kept in 0 to 1; NaN gives 0.
double driftedWarmth(double w, double s) {
    const double v = w - s;
    return v >= 0.0 ? std::min(v, 1.0) : 0.0;
}

} // namespace

BalanceShares BalanceShares::of(double balance) {
    return {std::min(2.0 * (1.0 - balance), 1.0), std::min(2.0 * balance, 1.0)};
}

SessionParameters SessionParameters::compute(const ParameterInputs& in) {
    const Mix& m = in.mix;
    const BalanceShares shares = BalanceShares::of(in.balance);
    const double amb = shares.ambience;
    const double mus = shares.music;

    // Above a day level of 0.5 the sound brightens and the pad and pulse lift; below it darkens.
    const bool rhythm = in.dayLevel.has_value();
    const double e = in.dayLevel.value_or(0.5);
    const double f = rhythm ? 0.7 * e + 0.65 : 1.0;
    const double t = rhythm ? (e - 0.5) * 0.16 : 0.0;

    SessionParameters out;
    auto set = [&out](int id, double v) { out.values[static_cast<std::size_t>(id)] = v; };

    set(0, in.playing ? in.volume * in.fadeFactor : 0.0);
    set(1, amb * m.noise);
    set(2, amb * std::min(m.rain + (in.rainOutside ? 0.18 : 0.0), 1.0));
    set(3, amb * m.ocean);
    set(4, mus * std::min(f * m.pad, 1.0));
    set(5, m.binaural);
    set(6, std::min(rhythm ? (1.2 * e + 0.4) * m.pulse : m.pulse, 1.0));
    set(7, m.carrier);
    set(8, in.journeyBeat.value_or(m.beat));
    set(9, in.pulseRate);
    set(10, clamp01(m.brightness + t));
    set(11, mus * m.melody);
    set(12, mus * m.bass);
    set(13, mus * m.drums);
    set(14, in.musicTempo);
    set(15, m.theme);
    set(16, m.rhythmMode);
    set(17, in.character);
    for (SoundLayer layer : allSoundLayers) {
        const int k = layerIndex(layer);
        const LayerShape shape = m.shape(layer); // a legacy noise warmth read from brightness
        const bool drifts = layer == SoundLayer::noise || isMusical(layer);
        set(18 + 2 * k, shape.complexity);
        set(19 + 2 * k, driftedWarmth(shape.warmth, drifts ? t : 0.0));
    }
    set(34, m.scale);
    set(35, m.tonic);
    set(36, m.seed);
    return out;
}

} // namespace selvo
