// Note start: slot choice, timbre, envelope, partials, samples, string and body.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "banks/pcm_bank.h"
#include "dsp/xorshift.h"
#include "voices/body.h"
#include "voices/pluck.h"
#include "voices/timbres.h"
#include "voices/voices.h"

namespace {

// Starting values for a kind, before trigger_part adapts them. A timbre multiplies the times and
// body centres but replaces the partial ratios outright; the bandwidths are used as they stand.
struct instrument_constants {
    double attack;        // s
    double decay;         // s
    double release;       // s
    double chord_factor;  // velocity factor of the chord part
    double chord_release; // s; negative: the chord part keeps the release
    double ratios[VOICE_PARTIALS];
    int32_t body_on_note;                 // 1: body centres are multiples of the note's frequency
    double body_centres[VOICE_BODIES];    // Hz, or multiples of f0
    double body_bandwidths[VOICE_BODIES]; // Hz
};

// Per instrument kind (keys, lofi, space, minimal, night, desert, dawn): attack s, decay s,
// release s, chord velocity factor, chord release s, partial ratios, body on note, body centres
// (Hz or × f0), body bandwidths Hz
// clang-format off
constexpr instrument_constants TL_instrument_kinds[INSTRUMENT_KINDS] = {
    {0.006, 2.9, 0.48, 0.64, 0.32, {1, 1.0017, 2.003, 3.011}, 0, {0, 0, 0}, {0, 0, 0}},
    {0.009, 2.0, 0.28, 0.68, -1, {1, 2, 1.0034, 7.006}, 0, {0, 0, 0}, {0, 0, 0}},
    {0.8, 14, 3.2, 0.48, 2.0, {1, 1.0014, 2, 3}, 1, {1, 2, 3}, {30, 50, 70}},
    {0.002, 1.0, 0.2, 0.64, 0.12, {1, 2, 3, 4}, 0, {510, 1080, 1720}, {110, 150, 190}},
    {1.3, 19, 3.6, 0.48, 2.5, {1, 1.0007, 2, 3}, 1, {1, 2, 3}, {30, 50, 70}},
    {0.003, 5.5, 0.85, 0.64, 0.45, {1, 2, 3, 4}, 0, {240, 510, 940}, {65, 100, 135}},
    {0.08, 12, 2.7, 0.48, 1.9, {1, 1.0019, 2, 3}, 1, {1, 2, 3}, {30, 50, 70}},
};
// clang-format on

double per_sample(double seconds, double rate) {
    // Multiplying by this once per sample leaves 1/e after the given time: 0.48 s at 48000 Hz is
    // 23040 samples, so the factor is exp(-1/23040), about 0.99996.
    return std::exp(-1.0 / (rate * seconds));
}

double one_pole_coef(double cutoff, double rate) {
    // The cutoff is capped at 0.4 of the rate, so the coefficient never exceeds 1 − exp(−0.8π),
    // about 0.92.
    return 1.0 - std::exp(-2.0 * M_PI * std::min(0.4 * rate, cutoff) / rate);
}

// First free slot; else the one with the smallest decay × release, the first on ties.
voice_slot* pick_slot(sound_engine* e) {
    for (voice_slot& v : e->voices)
        if (!v.active) return &v;
    voice_slot* best = &e->voices[0];
    // Both are running states that start at 1 and shrink, not times. Attack and gain are left out,
    // so a voice still fading in counts as loud, and a keyboard voice, whose decay factor is 1,
    // stays at 1 until its release begins.
    double quietest = best->decay * best->release;
    for (voice_slot& v : e->voices) {
        const double product = v.decay * v.release;
        if (product < quietest) {
            best = &v;
            quietest = product;
        }
    }
    return best;
}

double lofi_cutoff_scale(int32_t lofi_variant) {
    switch (lofi_variant) {
    case 1:
        return 0.85;
    case 4:
        return 0.74;
    case 5:
        return 1.1;
    default:
        return 1.0;
    }
}

// Needs the slot already cleared and its decay factor set, because keys and lofi overwrite that
// factor here. The vel passed in already carries the chord factor.
void start_samples(voice_slot& v, int32_t kind, int32_t note, const timbre_record* timbre,
                   bool chord, double vel, double send, int32_t lofi_variant, double rate) {
    const bool lofi_first = timbre && timbre->bank == 1;
    const pcm_bank_entry* first_bank = lofi_first ? selvo_pcm_bank_lofi : selvo_pcm_bank_keys;
    const auto increment = [&](const pcm_bank_entry* entry) {
        // Recording frames per output sample: a 44100 Hz recording with root 60, played as note 72
        // at 48000 Hz, advances 0.91875 × 2 = 1.8375 frames.
        return entry->rate / rate * std::exp2((note - entry->root) / 12.0);
    };
    v.primary = pcm_bank_nearest(first_bank, note);
    v.primary_inc = increment(v.primary);

    if (kind == INSTRUMENT_LOFI) {
        // The second layer comes from whichever bank the first did not use.
        const pcm_bank_entry* other = lofi_first ? selvo_pcm_bank_keys : selvo_pcm_bank_lofi;
        v.secondary = pcm_bank_nearest(other, note);
        v.secondary_inc = increment(v.secondary);
        v.secondary_mix = timbre ? timbre->second_mix : (chord ? 0.1 : 0.18);
        v.fade = 1.0;
        v.fade_factor = per_sample(timbre ? timbre->second_fade : (chord ? 0.12 : 0.23), rate);
    } else if (kind == INSTRUMENT_DAWN) {
        v.fade = 1.0;
        v.fade_factor = per_sample(1.6, rate);
    }
    // The recording decays by itself.
    if (kind == INSTRUMENT_KEYS || kind == INSTRUMENT_LOFI) v.decay_factor = 1.0;

    // Squaring the velocity keeps soft notes dark: at 0.5 lofi gets 1100 + 1425 = 2525 Hz, the
    // others 1700 + 1625 = 3325 Hz.
    double cutoff =
        kind == INSTRUMENT_LOFI ? 1100.0 + 5700.0 * vel * vel : 1700.0 + 6500.0 * vel * vel;
    cutoff *= (timbre ? timbre->cutoff_mul : 1.0) * (1.0 - 0.32 * send);
    if (kind == INSTRUMENT_LOFI) cutoff *= lofi_cutoff_scale(lofi_variant);
    v.sample_lp_coef = one_pole_coef(cutoff, rate);
}

} // namespace

// Always returns a slot, taking over a sounding one when none is free. Any part other than
// TRIGGER_CHORD is treated as melody.
voice_slot* trigger_part(sound_engine* e, int32_t note, int32_t part, const part_instrument& inst,
                         double duration, double velocity, double delay) {
    const double rate = e->rate;
    const int32_t requested = std::clamp<int32_t>(inst.kind, INSTRUMENT_KEYS, INSTRUMENT_DAWN);
    const timbre_record* timbre = inst.allow_variant ? tp_timbre(requested, e->last_seed) : nullptr;
    // The timbre may change the kind, so everything below uses this value and not the requested
    // one. It indexes the table without a clamp, so a timbre's kind must be a valid instrument
    // kind.
    const int32_t kind = timbre ? timbre->kind : requested;
    const instrument_constants& k = TL_instrument_kinds[kind];
    const bool chord = part == TRIGGER_CHORD;

    voice_slot& v = *pick_slot(e);
    const double f0 = 440.0 * std::exp2((note - 69) / 12.0);

    double attack = k.attack, decay = k.decay, release = k.release;
    if (timbre) {
        attack *= timbre->attack_mul;
        decay *= timbre->decay_mul;
        release *= timbre->release_mul;
    }
    double vel = velocity;
    if (chord) {
        vel *= k.chord_factor;
        decay *= 0.76;
        // Replaces the release, including the timbre's multiplier. Lofi holds −1 and so keeps its
        // scaled release, which the variants below then adjust.
        if (k.chord_release >= 0.0) release = k.chord_release;
    }
    const int32_t lofi_variant = e->composer.lofi_variant;
    if (kind == INSTRUMENT_LOFI) {
        if (lofi_variant == 1) attack *= 1.3;
        if (lofi_variant == 4) {
            attack *= 2.5;
            release *= 1.35;
        }
        if (lofi_variant == 5 && chord) release *= 0.6;
    }

    const double send = inst.send;
    const bool keyboard = kind == INSTRUMENT_KEYS || kind == INSTRUMENT_LOFI;
    // A wetter instrument starts a little softer.
    const double attack_time = attack + 0.018 * send + (keyboard ? 0.01 * (1.0 - vel) : 0.0);
    // Harder keyboard notes ring longer: 0.75 of the release at velocity 0, 1.1 at velocity 1.
    const double release_time = release * (keyboard ? 0.75 + 0.35 * vel : 1.0);

    // A taken-over slot still holds its old note. Clearing must follow pick_slot, which reads the
    // old levels, and precede every assignment below; fields not set later rely on being zero.
    std::memset(&v, 0, sizeof v);
    v.age = 0.0;
    v.duration = duration;
    const double spread = std::clamp(0.001 * (note - 64), -0.018, 0.018);
    // Low notes lean one way and high notes the other, by at most 0.018. With pan 1, note 82 and
    // width 1 the sum is 1.018, held to 0.95.
    v.pan = std::clamp(0.5 + (0.5 * inst.pan + spread) * e->slow_width, 0.05, 0.95);
    v.gain = vel * inst.level;
    v.start_delay = std::max(delay, 0.0);
    // The envelope is (1 − attack) × decay × release, so an attack state of 1 means silence and
    // falls towards 0 as the note rises.
    v.attack = v.decay = v.release = v.mod = 1.0;
    v.attack_factor = per_sample(attack_time, rate);
    v.decay_factor = per_sample(decay, rate);
    v.release_factor = per_sample(release_time, rate);
    v.mod_factor = per_sample(0.48, rate); // only dawn listens to it
    v.timbre = timbre;
    const double brightness = kind == INSTRUMENT_NIGHT   ? 2200.0
                              : kind == INSTRUMENT_SPACE ? 6500.0
                                                         : 9000.0;
    v.timbre_lp_coef =
        one_pole_coef((1.0 - 0.32 * send) * brightness * (timbre ? timbre->cutoff_mul : 1.0), rate);
    v.dry_gain = 1.0 - 0.15 * send;
    v.send_gain = 0.8 + 0.65 * send;
    v.kind = kind;
    v.part = chord ? VOICE_PART_CHORD : VOICE_PART_MELODY;
    v.active = 1;

    const double* ratios = timbre ? timbre->ratios : k.ratios;
    for (int j = 0; j < VOICE_PARTIALS; ++j) {
        const double f = f0 * ratios[j];
        // Partials too near half the sample rate would alias, so they keep the zeros from the
        // clearing. At 44100 Hz the limit is 19845 Hz, which drops lofi's 7.006 ratio above about
        // 2832 Hz.
        if (f < 0.45 * rate) {
            v.enable[j] = 1.0;
            // In cycles per sample and below 0.45, so a single subtraction per frame is enough to
            // wrap the phase.
            v.increment[j] = f / rate;
        }
    }

    if (kind == INSTRUMENT_KEYS || kind == INSTRUMENT_LOFI || kind == INSTRUMENT_DAWN)
        start_samples(v, kind, note, timbre, chord, vel, send, lofi_variant, rate);

    // Every instrument but the two keyboards has a body.
    if (!keyboard) {
        // Each part has its own random word, so chord notes do not shift the melody's sequence.
        // Keyboard notes leave both untouched.
        uint32_t& word = e->rng[chord ? 4 : 5];
        xorshift32(word);
        if (kind == INSTRUMENT_MINIMAL || kind == INSTRUMENT_DESERT)
            pluck_start(v, kind, f0, rate, vel, chord, timbre ? timbre->pluck_position : -1.0,
                        timbre ? timbre->pluck_decay_mul : 1.0, word);
        const double body_mul = timbre ? timbre->body_freq_mul : 1.0;
        for (int j = 0; j < VOICE_BODIES; ++j) {
            // For space at 220 Hz without a timbre the centres are 220, 440 and 660 Hz; minimal
            // keeps 510, 1080 and 1720 Hz on every note.
            const double centre = (k.body_on_note ? f0 : 1.0) * k.body_centres[j] * body_mul;
            body_tune(v, j, std::min(centre, 0.4 * rate), k.body_bandwidths[j], rate);
        }
    }
    return &v;
}
