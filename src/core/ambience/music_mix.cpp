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
    static constexpr int32_t layer[SIGNALS] = {L_PAD, L_MELODY, L_BASS, L_DRUMS, L_PAD, L_MELODY};
    static constexpr int32_t gain_track[SIGNALS] = {TRACK_PAD_GAIN,  TRACK_MELODY_GAIN,
                                                    TRACK_BASS_GAIN, TRACK_DRUMS_GAIN,
                                                    TRACK_PAD_GAIN,  TRACK_MELODY_GAIN};

    // Each signal of each channel through its layer low-pass, all in one pass; a signal that is
    // silent with its filter at rest stays 0.
    double pad_x[2][RENDER_CHUNK], pad_send_x[2][RENDER_CHUNK];
    double filtered[2][SIGNALS][RENDER_CHUNK];
    bool on[2][SIGNALS];
    one_pole_bank bank;
    for (int32_t ch = 0; ch < 2; ++ch) {
        double* state[SIGNALS] = {&e->lp_pad[ch],   &e->lp_melody[ch],   &e->lp_line[ch],
                                  &e->lp_drums[ch], &e->lp_pad_send[ch], &e->lp_melody_send[ch]};
        if (pad_in) {
            for (int32_t i = 0; i < n; ++i) {
                pad_x[ch][i] = bus.pad[ch][i] * pad_level[i];
                pad_send_x[ch][i] = bus.pad_send[ch][i] * pad_level[i];
            }
        }
        const double* input[SIGNALS] = {pad_in ? pad_x[ch] : nullptr,
                                        melody_in ? bus.melody[ch] : nullptr,
                                        line,
                                        drums,
                                        pad_in ? pad_send_x[ch] : nullptr,
                                        melody_in ? bus.melody_send[ch] : nullptr};
        for (int s = 0; s < SIGNALS; ++s) {
            on[ch][s] = input[s] || *state[s] != 0.0;
            if (on[ch][s])
                bank.add(*state[s], f.values(coef_track(layer[s])), input[s] ? input[s] : k_zeros,
                         filtered[ch][s]);
        }
    }
    bank.run(n);

    for (int32_t ch = 0; ch < 2; ++ch) {
        // Each filtered signal times its slow gain; 0 while silent.
        const double* term[SIGNALS];
        for (int s = 0; s < SIGNALS; ++s) {
            if (!on[ch][s]) {
                term[s] = k_zeros;
                continue;
            }
            double* y = filtered[ch][s];
            const double* gain = f.values(gain_track[s]);
            for (int32_t i = 0; i < n; ++i)
                y[i] = y[i] * gain[i];
            term[s] = y;
        }
        const bool* o = on[ch];
        out.music[ch] = o[PAD] || o[MELODY] || o[BASS] || o[DRUM];
        out.reverb[ch] = o[DRUM] || o[BASS] || o[PAD_SEND] || o[MELODY_SEND];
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
