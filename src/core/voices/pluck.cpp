/*
 * Fills a voice's string buffer with one period of a picked shape plus noise, and sets the delay
 * length, all-pass coefficient and loss per pass that string_tone in voices/tones.h runs on. The
 * length has to be settled first, since it sizes the fill, the mean removal and the desert
 * low-pass. Random draws advance the caller's word, so the same word and arguments give the same
 * string.
 */
#include "voices/pluck.h"

#include <algorithm>
#include <cmath>

#include "dsp/xorshift.h"

namespace {

constexpr int32_t k_min_length = 2;
constexpr int32_t k_max_length = VOICE_STRING_CAPACITY - 2;

void remove_mean(float* s, int32_t n) {
    double sum = 0.0;
    for (int32_t k = 0; k < n; ++k)
        sum += s[k];
    const double mean = sum / n;
    for (int32_t k = 0; k < n; ++k)
        s[k] = static_cast<float>(s[k] - mean);
}

} // namespace

void pluck_start(voice_slot& v, int32_t kind, double f0, double rate, double velocity, bool chord,
                 double pick_position, double decay_mul, uint32_t& word) {
    const double period = rate / f0; // samples
    // The loop's two-point average delays by half a sample and the all-pass supplies the rest: at
    // 48000 Hz and 440 Hz the period is 109.09, so n is 108 and frac 0.59.
    const auto n = static_cast<int32_t>(
        std::clamp(std::floor(period - 0.5), double{k_min_length}, double{k_max_length}));
    const double frac = std::clamp(period - n - 0.5, 0.005, 0.995);
    v.string_len = n;
    v.string_pos = 0;
    v.allpass_coef = (1.0 - frac) / (1.0 + frac);

    const double vc = std::clamp(velocity, 0.0, 1.0);
    double ring; // s to fall by 60 dB
    if (kind == INSTRUMENT_MINIMAL)
        ring = 1.25;
    else
        ring = chord ? 2.2 + 0.9 * vc : 3.4 + 1.6 * vc;
    // One pass lasts one period, so the gain compounds to 0.001, which is -60 dB, after ring times
    // decay_mul seconds.
    v.loop_gain = std::pow(0.001, period / (rate * ring * decay_mul));
    v.decay_factor = 1.0;

    const double first = xorshift_unit(word);
    double o = pick_position;
    if (o < 0.0) {
        const double x = 0.21 + 0.07 * first;
        o = kind == INSTRUMENT_MINIMAL ? x : (x - 0.21) * 0.5 + 0.18 + 0.12 * (1.0 - vc);
    }

    const double noise = 0.008 + 0.045 * vc * vc; // desert
    for (int32_t k = 0; k < n; ++k) {
        const double x = static_cast<double>(k) / n;
        const double r = 2.0 * xorshift_unit(word) - 1.0;
        double s;
        if (kind == INSTRUMENT_MINIMAL) {
            const double d = std::fabs(x - o);
            const double bump = d < 0.16 ? 0.5 + 0.5 * std::cos(M_PI * d / 0.16) : 0.0;
            s = 0.95 * bump + 0.025 * r;
        } else {
            const double tri = x < o ? x / o : (1.0 - x) / (1.0 - o);
            s = 0.85 * (tri - 0.5) + noise * r;
        }
        v.string[k] = static_cast<float>(s);
    }
    // The loop's average and all-pass leave a constant offset untouched, so one left here would
    // fade only through loop_gain.
    remove_mean(v.string, n);

    if (kind == INSTRUMENT_DESERT) {
        // A softer pick: one pass settles the low-pass, the second writes through it.
        const double c = 1.0 - std::exp(-2.0 * M_PI * (900.0 + 6500.0 * vc * vc) / rate);
        double state = 0.0;
        for (int32_t k = 0; k < n; ++k)
            state += c * (v.string[k] - state);
        for (int32_t k = 0; k < n; ++k) {
            state += c * (v.string[k] - state);
            v.string[k] = static_cast<float>(state);
        }
        remove_mean(v.string, n);
    }
}
