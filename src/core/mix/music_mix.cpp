#include "mix/music_mix.h"

namespace {

constexpr double k_pad_scale = 0.25; // the chord part is dense: a quarter of its bus
constexpr double k_music_gain = 1.4;

// Four filters side by side, and the two channels of a pair of them.
typedef double quad __attribute__((vector_size(32)));
typedef double pair __attribute__((vector_size(16)));
typedef int64_t quad_bits __attribute__((vector_size(32)));

// A track known to move, or to hold still, for the whole chunk (track_view, when either may be):
// a loop over these steps one index instead of a pointer per track, and reads a still one once.
struct series_track {
    const double* at;
    double operator[](int32_t i) const { return at[i]; }
};
struct still_track {
    double value;
    double operator[](int32_t) const { return value; }
};

// A signal's filtered value counts while it sounds or its filter rings; otherwise it stays
// exactly +0, whatever its filter holds.
int64_t mask(bool on) {
    return on ? -1 : 0;
}

bool rings(const double* state) {
    return state[0] != 0.0 || state[1] != 0.0;
}

pair low(quad q) {
    return pair{q[0], q[1]};
}
pair high(quad q) {
    return pair{q[2], q[3]};
}

} // namespace

void music_mix_run(sound_engine* e, chunk_frames& f, const voice_bus_block& bus, const double* line,
                   const double* drums, music_chunk& out) {
    const int32_t n = f.frames;
    const bool pad_in = bus.pad_used && !f.zero(P_PAD);
    const bool melody_in = bus.melody_used;

    // The six signals through their layer low-passes in three groups of four filters (left and
    // right of each): the chord and its send, the melody and its send (each pair of these shares a
    // coefficient), the bass line and the drums. Every lane performs exactly the operations of a
    // filter of its own.
    const bool pad_on = pad_in || rings(e->lp_pad);
    const bool pad_send_on = pad_in || rings(e->lp_pad_send);
    const bool melody_on = melody_in || rings(e->lp_melody);
    const bool melody_send_on = melody_in || rings(e->lp_melody_send);
    const bool line_on = line || rings(e->lp_line);
    const bool drums_on = drums || rings(e->lp_drums);

    out.music[0] = out.music[1] = pad_on || melody_on || line_on || drums_on;
    out.reverb[0] = out.reverb[1] = drums_on || line_on || pad_send_on || melody_send_on;
    if (!out.music[0] && !out.reverb[0]) return;

    const quad_bits pad_mask = {mask(pad_on), mask(pad_on), mask(pad_send_on), mask(pad_send_on)};
    const quad_bits melody_mask = {mask(melody_on), mask(melody_on), mask(melody_send_on),
                                   mask(melody_send_on)};
    const quad_bits synth_mask = {mask(line_on), mask(line_on), mask(drums_on), mask(drums_on)};

    quad pad_state = {e->lp_pad[0], e->lp_pad[1], e->lp_pad_send[0], e->lp_pad_send[1]};
    quad melody_state = {e->lp_melody[0], e->lp_melody[1], e->lp_melody_send[0],
                         e->lp_melody_send[1]};
    quad synth_state = {e->lp_line[0], e->lp_line[1], e->lp_drums[0], e->lp_drums[1]};

    const auto run = [&](auto pad_level, auto pad_coef, auto melody_coef, auto bass_coef,
                         auto drums_coef, auto pad_gain, auto melody_gain, auto bass_gain,
                         auto drums_gain, auto level) {
        for (int32_t i = 0; i < n; ++i) {
            quad pad_x = {};
            if (pad_in) {
                const double scale = pad_level[i] * k_pad_scale;
                pad_x = quad{bus.pad[0][i], bus.pad[1][i], bus.pad_send[0][i], bus.pad_send[1][i]} *
                        scale;
            }
            quad melody_x = {};
            if (melody_in)
                melody_x = quad{bus.melody[0][i], bus.melody[1][i], bus.melody_send[0][i],
                                bus.melody_send[1][i]};
            const double line_x = line ? line[i] : 0.0;
            const double drums_x = drums ? drums[i] : 0.0;
            const quad synth_x = {line_x, line_x, drums_x, drums_x};

            pad_state = pad_state + pad_coef[i] * (pad_x - pad_state);
            melody_state = melody_state + melody_coef[i] * (melody_x - melody_state);
            const quad synth_coef = {bass_coef[i], bass_coef[i], drums_coef[i], drums_coef[i]};
            synth_state = synth_state + synth_coef * (synth_x - synth_state);

            // Each filtered signal times its slow gain; +0 while silent.
            const quad pad_term = reinterpret_cast<quad>(
                reinterpret_cast<quad_bits>(pad_state * pad_gain[i]) & pad_mask);
            const quad melody_term = reinterpret_cast<quad>(
                reinterpret_cast<quad_bits>(melody_state * melody_gain[i]) & melody_mask);
            const quad synth_gain = {bass_gain[i], bass_gain[i], drums_gain[i], drums_gain[i]};
            const quad synth_term = reinterpret_cast<quad>(
                reinterpret_cast<quad_bits>(synth_state * synth_gain) & synth_mask);

            // Per channel: chord, melody, line and drums dry; drums, line and the sends into the
            // reverb.
            const double l = level[i];
            const pair dry =
                (low(pad_term) + low(melody_term) + low(synth_term) + high(synth_term)) * l *
                k_music_gain;
            const pair wet = l *
                             (0.45 * high(synth_term) + 0.35 * low(synth_term) + high(pad_term) +
                              high(melody_term)) *
                             k_music_gain;
            out.dry[0][i] = dry[0];
            out.dry[1][i] = dry[1];
            out.reverb_in[0][i] = wet[0];
            out.reverb_in[1][i] = wet[1];
        }
    };
    // While the music plays, its filters' coefficients, the gains and the level all glide; the
    // chord's level mostly holds still.
    const int32_t gliding[] = {coef_track(L_PAD),   coef_track(L_MELODY), coef_track(L_BASS),
                               coef_track(L_DRUMS), TRACK_PAD_GAIN,       TRACK_MELODY_GAIN,
                               TRACK_BASS_GAIN,     TRACK_DRUMS_GAIN,     TRACK_MUSIC_LEVEL};
    bool all_glide = true;
    for (const int32_t t : gliding)
        all_glide = all_glide && f.moves(t);
    if (all_glide) {
        const auto at = [&](int32_t t) { return series_track{f.series[f.series_of[t]]}; };
        const auto glide = [&](auto pad_level) {
            run(pad_level, at(coef_track(L_PAD)), at(coef_track(L_MELODY)), at(coef_track(L_BASS)),
                at(coef_track(L_DRUMS)), at(TRACK_PAD_GAIN), at(TRACK_MELODY_GAIN),
                at(TRACK_BASS_GAIN), at(TRACK_DRUMS_GAIN), at(TRACK_MUSIC_LEVEL));
        };
        if (f.moves(P_PAD))
            glide(at(P_PAD));
        else
            glide(still_track{f.constant[P_PAD]});
    } else {
        run(f.view(P_PAD), f.view(coef_track(L_PAD)), f.view(coef_track(L_MELODY)),
            f.view(coef_track(L_BASS)), f.view(coef_track(L_DRUMS)), f.view(TRACK_PAD_GAIN),
            f.view(TRACK_MELODY_GAIN), f.view(TRACK_BASS_GAIN), f.view(TRACK_DRUMS_GAIN),
            f.view(TRACK_MUSIC_LEVEL));
    }

    // A group's filters that stayed silent keep what they held (+0 and −0 alike mean silence).
    if (pad_on || pad_send_on) {
        e->lp_pad[0] = pad_state[0];
        e->lp_pad[1] = pad_state[1];
        e->lp_pad_send[0] = pad_state[2];
        e->lp_pad_send[1] = pad_state[3];
    }
    if (melody_on || melody_send_on) {
        e->lp_melody[0] = melody_state[0];
        e->lp_melody[1] = melody_state[1];
        e->lp_melody_send[0] = melody_state[2];
        e->lp_melody_send[1] = melody_state[3];
    }
    if (line_on || drums_on) {
        e->lp_line[0] = synth_state[0];
        e->lp_line[1] = synth_state[1];
        e->lp_drums[0] = synth_state[2];
        e->lp_drums[1] = synth_state[3];
    }
}
