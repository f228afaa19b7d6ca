/*
 * Renders a tone by summing decaying sine partials and a filtered noise burst at 44100 Hz, then
 * halves the rate. Frequencies, levels and decay factors are worked out once per tone; the sample
 * loop then advances each partial's envelopes and phase in place. A recipe with drive or hiss gets
 * a second pass over the whole buffer, because saturation needs the finished peak. Strike and hiss
 * draw from one noise word in sequence, so adding, removing or reordering draws changes the
 * output.
 */
#include "keyboard_tone.h"

#include <algorithm>
#include <cmath>

#include "decimator.h"

namespace {

constexpr double k_bank_rate = 22050.0;
constexpr double k_rate = 2.0 * k_bank_rate;           // rendering rate, Hz
constexpr double k_partial_limit = 0.43 * k_bank_rate; // Hz; nothing tonal above it
// The same frequency as k_partial_limit, seen from the other rate: 0.215 * 44100 = 0.43 * 22050 =
// 9481.5. Change the two together.
constexpr double k_decimator_cutoff = 0.215;           // of the rendering rate (9482 Hz)
constexpr int k_harmonics = 16;
// Becomes 8 frames after decimation; the symmetric filter spreads a little of the strike back into
// them.
constexpr int k_lead_in = 16;               // rendering-rate samples of silence before the strike
constexpr double k_inharmonicity = 0.00015; // stiffness: harmonic k sits at k (1 + B (k² - 1))
constexpr double k_audible_floor = 1e-7;    // a partial below this is dropped

// Strength of harmonic k = 1.. of the tine at the pickup, relative to the fundamental.
constexpr double TL_harmonic_levels[8] = {1.0, 0.42, 0.2, 0.12, 0.075, 0.05, 0.035, 0.025};

// The tine's cantilever overtones, the bell of the strike: ratio to the fundamental, level (of
// bell_level), decay time constant in s at MIDI 60.
struct tine_mode {
    double ratio;
    double level;
    double decay_s;
};
constexpr tine_mode TL_tine_modes[2] = {{6.267, 1.0, 0.085}, {17.55, 0.3, 0.03}};

struct partial {
    double freq; // Hz
    double amp;
    double slow;   // per-sample decay of the sustained part
    double fast;   // per-sample decay of the prompt part
    double prompt; // share of the prompt part
    double slow_env = 1.0;
    double fast_env = 1.0;
    double phase = 0.0; // cycles
};

double midi_hz(int32_t note) {
    return 440.0 * std::exp2((note - 69) / 12.0);
}

// Factor that, applied once per rendering sample, leaves 1/e after time_constant seconds. For
// 0.006 s that is 264.6 samples and a factor of about 0.9962.
double per_sample(double time_constant) {
    return std::exp(-1.0 / (k_rate * time_constant));
}

// The state must not be zero: xorshift maps 0 to 0 and the noise would stay constant.
uint32_t next_word(uint32_t& w) {
    w ^= w << 13;
    w ^= w >> 17;
    w ^= w << 5;
    return w;
}
// The top 24 bits, scaled to the range -1 up to but not including 1.
double white(uint32_t& w) {
    return static_cast<double>(next_word(w) >> 8) / 8388608.0 - 1.0;
}

// Biquad band-pass, constant 0 dB peak (RBJ).
struct bandpass {
    double b0, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    bandpass(double centre, double q) {
        const double w = 2.0 * M_PI * centre / k_rate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2.0 * std::cos(w) / a0;
        a2 = (1.0 - alpha) / a0;
    }
    double process(double x) {
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

struct one_pole {
    double coef;
    double state = 0.0;
    explicit one_pole(double corner) : coef(1.0 - std::exp(-2.0 * M_PI * corner / k_rate)) {}
    double process(double x) { return state += coef * (x - state); }
};

std::vector<partial> tine_partials(const tone_recipe& r, double f0) {
    std::vector<partial> parts;
    // Decay shortens with the square root of pitch: 0.95 s at MIDI 48 becomes about 0.67 s an
    // octave up.
    const double decay1 = r.decay_at_c3 * std::sqrt(midi_hz(48) / f0);
    // Gain is 0.707 at partial_rolloff_hz and about 0.24 an octave above it.
    const auto rolloff = [&](double f) {
        const double x = f / r.partial_rolloff_hz;
        return 1.0 / std::sqrt(1.0 + x * x * x * x);
    };
    for (int k = 1; k <= k_harmonics; ++k) {
        const double f = k * f0 * (1.0 + k_inharmonicity * (k * k - 1));
        // Frequencies rise with k, so all later harmonics would be over the limit too.
        if (f >= k_partial_limit) break;
        // Past the table the level falls as 1/k². The constant 0.025 * 64 makes the curve meet the
        // last table entry at k = 8; k = 16 gets 0.00625.
        const double level = k <= 8 ? TL_harmonic_levels[k - 1] : 0.025 * 64.0 / (k * k);
        const double tau = decay1 / (1.0 + 0.45 * (k - 1));
        partial p{};
        p.freq = f;
        p.amp = level * std::pow(r.harmonic_tilt, k - 1) * rolloff(f);
        p.slow = per_sample(tau);
        p.fast = per_sample(0.18 * tau);
        p.prompt = k == 1 ? 0.25 : 0.45;
        parts.push_back(p);
    }
    for (const tine_mode& m : TL_tine_modes) {
        const double f = m.ratio * f0;
        if (f >= k_partial_limit) continue;
        partial p{};
        p.freq = f;
        p.amp = r.bell_level * m.level * rolloff(f);
        p.slow = per_sample(m.decay_s * std::sqrt(midi_hz(60) / f0));
        // With a prompt share of 0 the fast envelope has no weight, so these modes decay with a
        // single slope.
        p.fast = p.slow;
        p.prompt = 0.0;
        parts.push_back(p);
    }
    return parts;
}

} // namespace

tone_recipe keys_recipe() {
    return {.decay_at_c3 = 0.95,
            .partial_rolloff_hz = 4200.0,
            .harmonic_tilt = 1.0,
            .bell_level = 0.16,
            .hammer_level = 0.05,
            .onset_s = 0.0012,
            .wow_depth = 0.0,
            .drive = 0.0,
            .hiss_level = 0.0,
            .seed = 0x4b455953u};
}

tone_recipe lofi_recipe() {
    return {.decay_at_c3 = 0.78,
            .partial_rolloff_hz = 2000.0,
            .harmonic_tilt = 0.72,
            .bell_level = 0.05,
            .hammer_level = 0.03,
            .onset_s = 0.003,
            .wow_depth = 0.0016,
            .drive = 1.6,
            .hiss_level = 0.006,
            .seed = 0x4c4f4649u};
}

std::vector<double> render_keyboard_tone(const tone_recipe& r, int32_t root, uint32_t frames) {
    const double f0 = midi_hz(root);
    std::vector<partial> parts = tine_partials(r, f0);
    uint32_t word = r.seed ^ (static_cast<uint32_t>(root) * 0x9e3779b9u);
    // Keeps the generator out of its stuck zero state.
    if (word == 0) word = 1;

    // Widened before doubling, so a large frame count does not wrap in 32 bits.
    const size_t n = 2 * static_cast<size_t>(frames);
    std::vector<double> x(n, 0.0);
    bandpass hammer(std::clamp(3.0 * f0, 700.0, 3500.0), 0.9);
    one_pole felt(4000.0); // a felt hammer: no hard click on top
    const double hammer_decay = per_sample(0.006);
    double hammer_env = 1.0;
    constexpr double hammer_rise = 0.0007; // s

    for (size_t i = k_lead_in; i < n; ++i) {
        const double t = static_cast<double>(i - k_lead_in) / k_rate;
        double wow = 1.0;
        // One factor scales every partial's phase step, so their ratios hold while the pitch
        // drifts. A depth of 0.0016 moves it by at most 0.2 %.
        if (r.wow_depth > 0.0)
            wow += r.wow_depth * (std::sin(2.0 * M_PI * 0.55 * t + 1.3) +
                                  0.25 * std::sin(2.0 * M_PI * 5.7 * t + 0.4));
        double tonal = 0.0;
        for (partial& p : parts) {
            const double env = (1.0 - p.prompt) * p.slow_env + p.prompt * p.fast_env;
            // A skipped partial's envelopes stop advancing, so once under the floor it stays
            // silent for the rest of the tone.
            if (env * p.amp < k_audible_floor) continue;
            tonal += p.amp * env * std::sin(2.0 * M_PI * p.phase);
            p.slow_env *= p.slow;
            p.fast_env *= p.fast;
            // Phase is accumulated rather than computed from t, so a changing wow bends the pitch
            // without jumps. Keeping only the fraction preserves precision over long tones.
            p.phase += p.freq * wow / k_rate;
            p.phase -= std::floor(p.phase);
        }
        // An onset_s of 0 never enters this branch, which also avoids the division by zero.
        if (t < r.onset_s) tonal *= 0.5 - 0.5 * std::cos(M_PI * t / r.onset_s);

        // Runs on every sample, so the filters are already moving during the rise and exactly one
        // noise word is used per step.
        double strike = felt.process(hammer.process(white(word)));
        if (t < hammer_rise) {
            const double s = std::sin(0.5 * M_PI * t / hammer_rise);
            strike *= s * s;
        } else {
            // The decay starts only after the rise has reached 1, so the two segments join without
            // a step.
            strike *= hammer_env;
            hammer_env *= hammer_decay;
        }
        x[i] = tonal + r.hammer_level * strike;
    }

    if (r.drive > 0.0 || r.hiss_level > 0.0) {
        double largest = 0.0;
        for (double v : x)
            largest = std::max(largest, std::fabs(v));
        // The curve below expects a peak of 1; a silent buffer gets 0 instead of a division by
        // zero.
        const double norm = largest > 0.0 ? 1.0 / largest : 0.0;
        // Maps full scale back to full scale: tanh(1.6) is about 0.922, so the factor is about
        // 1.085.
        const double shape = r.drive > 0.0 ? 1.0 / std::tanh(r.drive) : 1.0;
        one_pole hiss_a(5000.0), hiss_b(5000.0), tone_a(6500.0), tone_b(6500.0);
        const double hiss_decay = per_sample(2.2);
        double hiss_env = 1.0;
        for (size_t i = k_lead_in; i < n; ++i) {
            double v = x[i] * norm;
            if (r.drive > 0.0) v = std::tanh(r.drive * v) * shape;
            v += r.hiss_level * hiss_env * hiss_b.process(hiss_a.process(white(word)));
            hiss_env *= hiss_decay;
            // Filtering after the saturation also softens the harmonics it adds, ahead of the
            // decimator.
            x[i] = tone_b.process(tone_a.process(v));
        }
    }
    return decimate_by_two(x, k_decimator_cutoff);
}
