/*
 * Mixes a chunk of chords, melody, bass line and drums into a dry signal and a reverb input for
 * each channel. Active signals are first registered with a bank of one-pole filters that runs once
 * over the chunk; the results are then scaled by their slow gains and summed. Silent signals are
 * skipped, and the flags in the output tell which of its buffers were written.
 */
#include "ambience/music_mix.h"

#include "fx/one_pole.h"

namespace {

constexpr double k_pad_scale = 0.25; // the chord part is dense: a quarter of its bus
constexpr double k_music_gain = 1.4;
const double k_zeros[RENDER_CHUNK] = {};

// The order is shared by the layer, gain_track, state and input tables below, so a new signal
// needs an entry at the same place in each of them.
enum music_signal { PAD, MELODY, BASS, DRUM, PAD_SEND, MELODY_SEND, SIGNALS };

} // namespace

// A null line or drums means that signal is silent for the chunk. The chunk may hold at most
// RENDER_CHUNK frames, the size of the local buffers.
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
    // The sends use the coefficients and gains of their own layer but keep separate filter states,
    // so the dry path and the send do not disturb each other.
    static constexpr int32_t layer[SIGNALS] = {L_PAD, L_MELODY, L_BASS, L_DRUMS, L_PAD, L_MELODY};
    static constexpr int32_t gain_track[SIGNALS] = {TRACK_PAD_GAIN,  TRACK_MELODY_GAIN,
                                                    TRACK_BASS_GAIN, TRACK_DRUMS_GAIN,
                                                    TRACK_PAD_GAIN,  TRACK_MELODY_GAIN};

    // Each signal through its layer low-pass in both channels, all in one pass; a signal that is
    // silent with its filters at rest stays 0.
    double pad_x[2][RENDER_CHUNK], pad_send_x[2][RENDER_CHUNK];
    double filtered[SIGNALS][2][RENDER_CHUNK];
    bool on[SIGNALS];
    if (pad_in) {
        for (int32_t ch = 0; ch < 2; ++ch)
            for (int32_t i = 0; i < n; ++i) {
                // The level is applied before the low-pass, so the filter also smooths its
                // changes.
                pad_x[ch][i] = bus.pad[ch][i] * pad_level[i];
                pad_send_x[ch][i] = bus.pad_send[ch][i] * pad_level[i];
            }
    }
    double* state[SIGNALS] = {e->lp_pad,   e->lp_melody,   e->lp_line,
                              e->lp_drums, e->lp_pad_send, e->lp_melody_send};
    const double* input[SIGNALS][2] = {
        {pad_in ? pad_x[0] : nullptr, pad_in ? pad_x[1] : nullptr},
        {melody_in ? bus.melody[0] : nullptr, melody_in ? bus.melody[1] : nullptr},
        {line, line},
        {drums, drums},
        {pad_in ? pad_send_x[0] : nullptr, pad_in ? pad_send_x[1] : nullptr},
        {melody_in ? bus.melody_send[0] : nullptr, melody_in ? bus.melody_send[1] : nullptr}};
    one_pole_pairs bank;
    for (int s = 0; s < SIGNALS; ++s) {
        // A signal without input still runs while either channel's filter holds a value: with
        // states 0.2 and 0 it is fed zeros, so its tail fades out instead of being cut off.
        on[s] = input[s][0] || state[s][0] != 0.0 || state[s][1] != 0.0;
        if (!on[s]) continue;
        bank.add(state[s], f.values(coef_track(layer[s])), input[s][0] ? input[s][0] : k_zeros,
                 input[s][1] ? input[s][1] : k_zeros, filtered[s][0], filtered[s][1]);
    }
    // Fills the filtered buffers of the signals added above; those of the others stay
    // uninitialised and must not be read.
    bank.run(n);

    for (int32_t ch = 0; ch < 2; ++ch) {
        // Each filtered signal times its slow gain; 0 while silent.
        const double* term[SIGNALS];
        for (int s = 0; s < SIGNALS; ++s) {
            if (!on[s]) {
                // Zeros stand in for a skipped signal, so the sums below need no case for it.
                term[s] = k_zeros;
                continue;
            }
            double* y = filtered[s][ch];
            const double* gain = f.values(gain_track[s]);
            for (int32_t i = 0; i < n; ++i)
                y[i] = y[i] * gain[i];
            term[s] = y;
        }
        const bool* o = on;
        out.music[ch] = o[PAD] || o[MELODY] || o[BASS] || o[DRUM];
        // Kept apart from the dry flag because a send filter can still be ringing when the dry
        // filters are at rest.
        out.reverb[ch] = o[DRUM] || o[BASS] || o[PAD_SEND] || o[MELODY_SEND];
        if (!out.music[ch] && !out.reverb[ch]) continue;
        const double* level = f.values(TRACK_MUSIC_LEVEL);
        if (out.music[ch]) {
            for (int32_t i = 0; i < n; ++i)
                out.dry[ch][i] = (term[PAD][i] + term[MELODY][i] + term[BASS][i] + term[DRUM][i]) *
                                 level[i] * k_music_gain;
        }
        if (out.reverb[ch]) {
            // Drums and bass have no send bus, so a fixed share of their dry signal is used: a
            // drum value of 1 at level 1 adds 0.45 × 1.4 = 0.63.
            for (int32_t i = 0; i < n; ++i)
                out.reverb_in[ch][i] = level[i] *
                                       (0.45 * term[DRUM][i] + 0.35 * term[BASS][i] +
                                        term[PAD_SEND][i] + term[MELODY_SEND][i]) *
                                       k_music_gain;
        }
    }
}
