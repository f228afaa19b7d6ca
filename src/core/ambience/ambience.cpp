/*
 * Renders one stereo frame of everything around the voices. The bass line and drums join the voice
 * buses in the music mix, whose sends feed the reverb; pulse, noise, rain and ocean are then added
 * per channel through their own low-passes, and the output stage turns the sum and the tone into a
 * sample. Layer levels and shapes come from the smoothed parameters, while filters, envelopes and
 * noise colours live in the engine and advance with each call, so frames must be rendered once
 * each and in order.
 */
#include "ambience/ambience.h"

#include "ambience/modulators.h"
#include "ambience/music_mix.h"
#include "ambience/noise.h"
#include "ambience/ocean.h"
#include "ambience/output_stage.h"
#include "ambience/pulse.h"
#include "ambience/rain.h"
#include "ambience/tone.h"
#include "dsp/smoothing.h"
#include "dsp/xorshift.h"
#include "fx/one_pole.h"
#include "fx/reverb.h"
#include "synths/drums.h"
#include "synths/line_voice.h"

namespace {

// A clear bit means the parameter was not set; each caller then supplies its own neutral value
// instead of reading the smoothed one.
bool shape_set(const sound_engine* e, int32_t bit) {
    return (e->mask_snapshot >> bit) & 1u;
}

// Each shape parameter of layer k has its mask bit: complexity 2k, warmth 2k + 1.
constexpr int32_t complexity_bit(int32_t layer) {
    return 2 * layer;
}
constexpr int32_t warmth_bit(int32_t layer) {
    return 2 * layer + 1;
}

} // namespace

void ambience_frame(sound_engine* e, const render_coeffs& c, const ambience_frame_in& in,
                    float* left, float* right) {
    const double* p = e->smoothed;
    const double t = e->time;
    // The target is a constant 1 outside the desert theme, so gust_level settles there and leaves
    // the noise unchanged.
    smooth_toward(e->gust_level, wind_gust_target(e->sine, e->theme_in_use, t), c.param);

    const double bass_warmth = shape_set(e, warmth_bit(L_BASS)) ? p[warmth_param(L_BASS)] : 0.5;
    const double line =
        line_voice_process(e->line, c, e->sine, e->theme_in_use, p[P_BASS], bass_warmth);
    // Processed even at level 0, so the drum state keeps moving while the drums are muted.
    const double drums = e->drum_level * p[P_DRUMS] * drums_process(e->drums, c, e->sine, in.noise);

    // A silent layer contributes exactly zero; its filter state still runs on that zero.
    const double ocean_m =
        shape_set(e, complexity_bit(L_OCEAN)) ? p[complexity_param(L_OCEAN)] : 0.5;
    const bool ocean_on = p[P_OCEAN] != 0.0;
    const double swell = ocean_on ? ocean_swell(t, ocean_m) : 0.0;

    // Both channels are mixed before the reverb runs, because it takes its input as a stereo pair.
    const music_channel music[2] = {music_mix_channel(e, 0, in.bus, line, drums),
                                    music_mix_channel(e, 1, in.bus, line, drums)};
    const stereo_sample reverb_in{music[0].reverb_in, music[1].reverb_in};
    const stereo_sample wet = reverb_process(e->reverb, e->reverb_feedback, e->reverb_damping,
                                             e->slow_width, reverb_diffuse(e->reverb, reverb_in));

    pulse_shape ps;
    ps.complexity = shape_set(e, complexity_bit(L_PULSE)) ? p[complexity_param(L_PULSE)] : 0.0;
    // Overtones are the reverse of warmth: 0.8 gives 0.2. Unset warmth gives a plain sine burst.
    ps.overtones = shape_set(e, warmth_bit(L_PULSE)) ? 1.0 - p[warmth_param(L_PULSE)] : 0.0;
    ps.level = p[P_PULSE];
    const double pulse = ps.level != 0.0 ? pulse_signal(e->phase_pulse, ps) : 0.0;

    const double r = p[P_RHYTHM_MODE];
    const double iso = r != 0.0 ? isochronic_tone(e->sine, e->phase_beat, e->phase_left, r) : 0.0;

    noise_shape ns;
    // Unset warmth follows the brightness instead: brightness 0.3 gives warmth 0.7, which
    // noise_layer blends as 1.4 × brown + 0.6 × pink.
    ns.warmth =
        shape_set(e, warmth_bit(L_NOISE)) ? p[warmth_param(L_NOISE)] : 1.0 - p[P_BRIGHTNESS];
    ns.depth = shape_set(e, complexity_bit(L_NOISE)) ? 0.3 * p[complexity_param(L_NOISE)] : 0.0;
    ns.gust = e->gust_level;
    ns.level = p[P_NOISE];
    const double shimmer_wave =
        shape_set(e, complexity_bit(L_RAIN)) ? rain_shimmer_wave(e->sine, t) : 0.0;

    const double* coef = e->layer_coef;
    const double wet_ch[2] = {wet.left, wet.right};
    const double carrier_phase[2] = {e->phase_left, e->phase_right};
    float* out[2] = {left, right};
    for (int32_t ch = 0; ch < 2; ++ch) {
        const double white = in.white[ch];
        // Advances even when the noise layer is silent, since rain reads the light colour and
        // ocean the brown and pink ones. It must come before those reads.
        noise_colours_advance({e->brown[ch], e->pink[ch], e->light[ch]}, white);
        const double brown = e->brown[ch];
        const double pink = e->pink[ch];

        const double noise = ns.level != 0.0 ? noise_layer(e->sine, ns, brown, pink, t, ch) : 0.0;
        const double rain = rain_channel(e, c, ch, white, e->light[ch], shimmer_wave);
        const double ocean = ocean_on ? ocean_layer(swell, p[P_OCEAN], brown, pink) : 0.0;

        // The pulse is the same in both channels, but each channel filters it with its own state.
        const double mix = one_pole(e->lp_pulse[ch], coef[L_PULSE], pulse) +
                           wet_ch[ch] * e->wet_level + music[ch].music +
                           one_pole(e->lp_noise[ch], coef[L_NOISE], noise) +
                           one_pole(e->lp_rain[ch], coef[L_RAIN], rain) +
                           one_pole(e->lp_ocean[ch], coef[L_OCEAN], ocean);
        // Kept out of the mix so that the soft clipper does not distort it; each channel has its
        // own carrier phase.
        const double tone = tone_channel(e->sine, carrier_phase[ch], r, iso);
        *out[ch] = output_sample(mix, tone, p[P_MASTER], e->duck, p[P_TONE]);
    }
}
