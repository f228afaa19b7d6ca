#include "ambience/music_mix.h"

#include "fx/one_pole.h"

namespace {

constexpr double k_pad_scale = 0.25; // the chord part is dense: a quarter of its bus
constexpr double k_music_gain = 1.4;
const double k_zeros[RENDER_CHUNK] = {};

enum music_signal { PAD, MELODY, BASS, DRUM, PAD_SEND, MELODY_SEND, SIGNALS };

} // namespace

void music_mix_run(sound_engine* e, chunk_frames& f, const voice_bus_block& bus, const double* line,
                   const double* drums, music_chunk& out) {
    const int32_t n = f.frames;
    const bool pad_in = bus.pad_used && !f.zero(P_PAD);
    const bool melody_in = bus.melody_used;
    double pad_level[RENDER_CHUNK];
    if (pad_in) {
        const double* pad = f.values(P_PAD);
        for (int32_t i = 0; i < n; ++i)
            pad_level[i] = pad[i] * k_pad_scale;
    }
    const double* gain[SIGNALS] = {};
    const double* coef[SIGNALS] = {};

    for (int32_t ch = 0; ch < 2; ++ch) {
        double* state[SIGNALS] = {&e->lp_pad[ch],   &e->lp_melody[ch],   &e->lp_line[ch],
                                  &e->lp_drums[ch], &e->lp_pad_send[ch], &e->lp_melody_send[ch]};
        double pad_x[RENDER_CHUNK], pad_send_x[RENDER_CHUNK];
        if (pad_in) {
            for (int32_t i = 0; i < n; ++i) {
                pad_x[i] = bus.pad[ch][i] * pad_level[i];
                pad_send_x[i] = bus.pad_send[ch][i] * pad_level[i];
            }
        }
        const double* input[SIGNALS] = {
            pad_in ? pad_x : nullptr,      melody_in ? bus.melody[ch] : nullptr,     line, drums,
            pad_in ? pad_send_x : nullptr, melody_in ? bus.melody_send[ch] : nullptr};
        // Each signal through its layer low-pass, times its slow gain; 0 while silent.
        double filtered[SIGNALS][RENDER_CHUNK];
        const double* term[SIGNALS];
        bool on[SIGNALS];
        for (int s = 0; s < SIGNALS; ++s) {
            if (!input[s] && *state[s] == 0.0) {
                on[s] = false;
                term[s] = k_zeros;
                continue;
            }
            if (!coef[s]) {
                static constexpr int32_t layer[SIGNALS] = {L_PAD,   L_MELODY, L_BASS,
                                                           L_DRUMS, L_PAD,    L_MELODY};
                static constexpr int32_t gain_track[SIGNALS] = {TRACK_PAD_GAIN,  TRACK_MELODY_GAIN,
                                                                TRACK_BASS_GAIN, TRACK_DRUMS_GAIN,
                                                                TRACK_PAD_GAIN,  TRACK_MELODY_GAIN};
                coef[s] = f.values(TRACK_COEF + layer[s]);
                gain[s] = f.values(gain_track[s]);
            }
            double* y = filtered[s];
            on[s] = one_pole_run(*state[s], coef[s], input[s], n, y);
            for (int32_t i = 0; i < n; ++i)
                y[i] = y[i] * gain[s][i];
            term[s] = y;
        }

        out.music[ch] = on[PAD] || on[MELODY] || on[BASS] || on[DRUM];
        out.reverb[ch] = on[DRUM] || on[BASS] || on[PAD_SEND] || on[MELODY_SEND];
        if (!out.music[ch] && !out.reverb[ch]) continue;
        const double* level = f.values(TRACK_MUSIC_LEVEL);
        if (out.music[ch]) {
            for (int32_t i = 0; i < n; ++i)
                out.dry[ch][i] = (term[PAD][i] + term[MELODY][i] + term[BASS][i] + term[DRUM][i]) *
                                 level[i] * k_music_gain;
        }
        if (out.reverb[ch]) {
            for (int32_t i = 0; i < n; ++i)
                out.reverb_in[ch][i] = level[i] *
                                       (0.45 * term[DRUM][i] + 0.35 * term[BASS][i] +
                                        term[PAD_SEND][i] + term[MELODY_SEND][i]) *
                                       k_music_gain;
        }
    }
}
