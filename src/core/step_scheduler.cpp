// One eighth-note step: keeps the composer in line with the parameters, the drum design and the
// intent, then turns its lines and the arrangement plan into notes and drum and bass events.
#include <algorithm>
#include <bit>
#include <cmath>

#include "chunk.h"
#include "composer/composer.h"
#include "composer/theme_kind.h"
#include "dsp/smoothing.h"
#include "engine.h"
#include "rhythm/rhythm.h"
#include "voices/part_instrument.h"
#include "voices/timbres.h"
#include "voices/voices.h"

namespace {

// Lead kinds per theme, by development lead index.
constexpr int32_t TL_DEV_LEADS[THEME_COUNT][3] = {
    {0, 1, 5}, {1, 0, 5}, {2, 4, 6}, {3, 1, 0}, {4, 2, 6}, {5, 0, 1}, {6, 2, 4},
};

// Per theme three (first, chord, answer) instrument kinds.
constexpr int32_t TL_ENSEMBLES[THEME_COUNT][3][3] = {
    {{0, 1, 5}, {0, 5, 3}, {0, 2, 6}}, {{1, 0, 5}, {1, 2, 0}, {1, 5, 3}},
    {{2, 4, 6}, {2, 6, 0}, {2, 4, 5}}, {{3, 1, 0}, {3, 0, 5}, {3, 2, 1}},
    {{4, 2, 6}, {4, 6, 0}, {4, 2, 5}}, {{5, 1, 0}, {5, 6, 3}, {5, 2, 6}},
    {{6, 2, 0}, {6, 4, 5}, {6, 2, 1}},
};

// Threshold for smoothed parameters, which can still be gliding near zero after the host has
// turned a part off.
constexpr double k_silent = 0.0001;
// Threshold for instrument levels. The side of a cross-fade with no weight falls below it and so
// takes up no voice.
constexpr double k_audible_part = 0.001;

// A layer's complexity: its own when the host chose it, else the character.
double complexity(const sound_engine* e, int32_t layer) {
    // A layer counts as chosen through the bits that sound_set raises, not by comparing its value
    // with the default.
    const bool chosen = shape_chosen(e, complexity_param(layer));
    return chosen ? e->smoothed[complexity_param(layer)] : e->smoothed[P_CHARACTER];
}

// Reader half of the sequence lock in sound_set_drum_design. It copies the fields into a local and
// accepts them only if the sequence was even and did not move meanwhile. Otherwise the old design
// keeps playing until the next bar start tries again; there is no retry loop, so the step never
// waits for the host.
void take_over_drum_design(sound_engine* e) {
    published_drum_design& p = e->published_design;
    const uint32_t before = p.sequence.load(std::memory_order_acquire);
    if (before & 1u) return;
    drum_design d;
    d.mode = static_cast<int32_t>(p.mode.load(std::memory_order_acquire));
    d.x = std::bit_cast<float>(p.x_bits.load(std::memory_order_acquire));
    d.y = std::bit_cast<float>(p.y_bits.load(std::memory_order_acquire));
    d.kick = p.kick.load(std::memory_order_acquire);
    d.snare = p.snare.load(std::memory_order_acquire);
    d.hat = p.hat.load(std::memory_order_acquire);
    if (p.sequence.load(std::memory_order_acquire) == before) e->active_design = d;
}

// The six instruments of a step: both sides of the development cross-fade.
struct ensemble {
    // Index 0 is the current development lead, weighted 1 - blend, and index 1 the next one,
    // weighted blend. The same holds for the chord and answer pairs.
    part_instrument lead[2];
    part_instrument chord[2];
    part_instrument answer[2];
};

// Picks kinds and levels for lead, chord and answer on both sides of the cross-fade. The hash and
// phrase position p feed slow noise that shifts the balance: as L grows, the lead gets softer and
// the answer louder. Both lead indices in dev must be 0..2, as they index the tables.
ensemble build_ensemble(const mc_state& m, const mc_dev_position& dev, uint32_t h, double p) {
    const int32_t theme = m.theme;
    const double lead_noise = rw_flow_noise(h, p, 3, 0xA71B6E29u);
    const double chord_noise = rw_flow_noise(h, p, 7, 0x264F0ABDu);
    const double L = 0.5 + 0.5 * lead_noise;
    // Brings the answer in over the first phrase: zero at p = 0.08, half at 0.29 and full at 0.5.
    // Since p counts phrases from the composer's origin, a new origin starts the entry again.
    const double intro = smootherstep((p - 0.08) / 0.42);
    // One hash bit mirrors the whole layout. Chord always takes the opposite sign to lead and
    // answer, so the parts stay apart either way.
    const double sgn = (mix32(h ^ 0x6A2F8C15u) & 1u) ? 1.0 : -1.0;
    // The kind that lead index 0 stands for with this seed. It is needed below to keep chord and
    // answer from doubling the lead.
    const int32_t seed_kind =
        m.seed < TP_FIRST_VARIANT_SEED ? theme : tp_timbres[theme][tp_variant(m.seed)].kind;

    ensemble en{};
    const int32_t index[2] = {dev.lead, dev.next_lead};
    const double weight[2] = {1.0 - dev.blend, dev.blend};
    for (int side = 0; side < 2; ++side) {
        const int32_t i = index[side];
        en.lead[side] =
            part_instrument{i == 0 ? theme : TL_DEV_LEADS[theme][i], i == 0 ? 1 : 0,
                            weight[side] * (1.0 - 0.28 * L), -0.1 * sgn, 0.08 + 0.1 * L};
    }
    // Both sides would play the same instrument, so the full level moves to side 0 and side 1 is
    // muted. Otherwise each melody note would start two voices.
    if (en.lead[0].kind == en.lead[1].kind && dev.lead == dev.next_lead) {
        en.lead[0].level = 1.0 - 0.28 * L;
        en.lead[1].level = 0.0;
    }

    const double answer_scale = mc_quiet_theme(theme) ? 0.5 : 0.82;
    for (int side = 0; side < 2; ++side) {
        const int32_t z = index[side];
        // Chord and answer should differ from the lead, and the answer from the chord as well. On
        // a clash the search moves on to the theme's other two rows. Theme 1 with z = 2 has lead 5
        // and chord 5, so it wraps to row 0 and takes chord 0. If every row clashes, the last one
        // tried stays.
        const int32_t v = z != 0 ? TL_DEV_LEADS[theme][z] : seed_kind;
        int32_t chord = TL_ENSEMBLES[theme][z][1];
        for (int t = 1; t <= 2 && chord == v; ++t)
            chord = TL_ENSEMBLES[theme][(z + t) % 3][1];
        int32_t answer = TL_ENSEMBLES[theme][z][2];
        for (int t = 1; t <= 2 && (answer == v || answer == chord); ++t)
            answer = TL_ENSEMBLES[theme][(z + t) % 3][2];
        en.chord[side] =
            part_instrument{chord, 0, (0.64 + 0.1 * chord_noise) * weight[side], 0.24 * sgn, 0.64};
        en.answer[side] = part_instrument{
            answer, 0, (0.45 + 0.55 * L) * intro * answer_scale * weight[side], -0.3 * sgn, 0.28};
    }
    // When both sides chose the same kind, one voice at the summed level replaces two. The weights
    // add up to 1, so the level holds steady through the cross-fade.
    for (part_instrument* pair : {en.chord, en.answer}) {
        if (pair[0].kind != pair[1].kind) continue;
        pair[0].level += pair[1].level;
        pair[1].level = 0.0;
    }
    return en;
}

// Rounds halves up, also below zero, where a plain cast would round towards zero. From 40 to 60 at
// blend 0.25 gives 45.
int32_t blend_round(int32_t a, int32_t b, double blend) {
    return static_cast<int32_t>(std::floor(a + (b - a) * blend + 0.5));
}

// Starts from a copy of a, so fill, comp_variant, melody_onset and melody_free are taken from a
// unblended. A hit found in only one plan fades with the blend: 0 against 60 at 0.5 gives 30.
rw_plan_step combine_plans(const rw_plan_step& a, const rw_plan_step& b, double blend) {
    rw_plan_step r = a;
    r.kick = blend_round(a.kick, b.kick, blend);
    r.snare = blend_round(a.snare, b.snare, blend);
    r.hat = blend_round(a.hat, b.hat, blend);
    r.kick_delay = blend_round(a.kick_delay, b.kick_delay, blend);
    r.snare_delay = blend_round(a.snare_delay, b.snare_delay, blend);
    r.hat_delay = blend_round(a.hat_delay, b.hat_delay, blend);
    r.bass_delay = blend_round(a.bass_delay, b.bass_delay, blend);
    r.chord_velocity = blend_round(a.chord_velocity, b.chord_velocity, blend);
    r.chord_delay = blend_round(a.chord_delay, b.chord_delay, blend);
    r.chord_count = blend_round(a.chord_count, b.chord_count, blend);
    r.chord_length = blend_round(a.chord_length, b.chord_length, blend);
    // A voicing position is an index, so it switches at the midpoint instead of passing through
    // positions that neither plan asked for.
    r.chord_start = blend < 0.5 ? a.chord_start : b.chord_start;
    if (a.bass_note == b.bass_note) {
        r.bass_velocity = blend_round(a.bass_velocity, b.bass_velocity, blend);
    } else {
        // An average of two pitches would belong to neither plan, so the note with the higher
        // weighted velocity wins and a tie keeps a. Note 36 at 80 against note 43 at 60, with
        // blend 0.6, weighs 32 to 36: note 43 plays at 36.
        const auto wa = static_cast<int32_t>(std::floor(a.bass_velocity * (1.0 - blend) + 0.5));
        const auto wb = static_cast<int32_t>(std::floor(b.bass_velocity * blend + 0.5));
        r.bass_note = wa < wb ? b.bass_note : a.bass_note;
        r.bass_velocity = wa > wb ? wa : wb;
    }
    return r;
}

// Starts a note on a voice, writing it down when a test is listening.
voice_slot* start_note(sound_engine* e, int32_t note, int32_t part, const part_instrument& inst,
                       double duration, double velocity, double delay) {
    if (e->recorder)
        e->recorder->add(
            step_record{e->step_counter, 0, part, inst.kind, note, velocity, delay, duration});
    return trigger_part(e, note, part, inst, duration, velocity, delay);
}

// Starts the note on each audible side. The velocity is the same for both, because the cross-fade
// weight is already in each instrument's level.
void trigger_pair(sound_engine* e, const part_instrument* pair, int32_t note, int32_t part,
                  double duration, double velocity, double delay) {
    for (int side = 0; side < 2; ++side)
        if (pair[side].level > k_audible_part)
            start_note(e, note, part, pair[side], duration, velocity, delay);
}

// Background layers count as company too, not just the musical parts. Smoothed values are used, so
// a part that is still fading out also counts.
bool bass_plays_alone(const sound_engine* e) {
    if (e->smoothed[P_BASS] <= k_silent) return false;
    for (int id : {P_MELODY, P_PAD, P_DRUMS, P_PULSE, P_NOISE, P_RAIN, P_OCEAN})
        if (e->smoothed[id] > k_silent) return false;
    return true;
}

} // namespace

// Puts the event in the first free slot, where take_due_events counts it down. When all slots are
// taken the event is dropped, yet the recorder has already noted it. The recorder also keeps the
// delay as given, while the queue raises negative ones to zero.
void engine_queue_event(sound_engine* e, int32_t kind, int32_t note, double delay, double value) {
    if (e->recorder)
        e->recorder->add(step_record{e->step_counter, kind, 0, 0, note, value, delay, 0.0});
    for (sound_event& ev : e->events) {
        if (ev.kind != EVENT_FREE) continue;
        ev = sound_event{kind, note, std::fmax(delay, 0.0), value};
        return;
    }
}

// Counts every queued event down by one chunk and lists those that come due, ordered by frame and
// then by slot. A slot fires at most once per call, so due needs room for SOUND_EVENT_SLOTS
// entries.
void take_due_events(sound_engine* e, const render_coeffs& c, int32_t frames, due_events& due) {
    due.count = 0;
    int32_t pending[SOUND_EVENT_SLOTS];
    int32_t waiting = 0;
    for (int32_t s = 0; s < SOUND_EVENT_SLOTS; ++s)
        if (e->events[s].kind != EVENT_FREE) pending[waiting++] = s;
    for (int32_t i = 0; i < frames && waiting > 0; ++i) {
        int32_t kept = 0;
        for (int32_t k = 0; k < waiting; ++k) {
            sound_event& ev = e->events[pending[k]];
            // The delay shrinks before the test, so an event with delay 0 fires on frame 0 and one
            // of 2.5 frames on frame 2.
            ev.delay -= c.inv_rate;
            if (ev.delay <= 0.0) {
                due.frame[due.count] = i;
                // The event must be copied out before its slot is reset on the next line.
                due.event[due.count++] = ev;
                ev = sound_event{};
            } else {
                // Compacts the list in place. kept never runs ahead of k, so no entry is
                // overwritten before it is read.
                pending[kept++] = pending[k];
            }
        }
        waiting = kept;
    }
}

// Order matters here: settings, design and intent are settled first, then the phrase is composed,
// then flow and instruments are worked out, and only then are notes and events queued. Everything
// after the setup reads the composer's state as final for this step.
void engine_step(sound_engine* e) {
    mc_state& m = e->composer;
    const int32_t U = static_cast<int32_t>(e->step_counter);
    const bool bar_start = U % 8 == 0;

    if (bar_start) {
        // Taken from raw because these are choices, not amounts: a value gliding from scale 2 to
        // scale 5 would be truncated to 3 and 4 on the way.
        const auto scale = static_cast<int32_t>(e->raw[P_SCALE]);
        const auto tonic = static_cast<int32_t>(e->raw[P_TONIC]);
        const auto seed = static_cast<int32_t>(e->raw[P_SEED]);
        if (scale != e->last_scale || tonic != e->last_tonic || seed != e->last_seed) {
            // Remembered even when the theme check below triggers, since that mc_init call takes
            // its scale, tonic and seed from these fields.
            e->last_scale = scale;
            e->last_tonic = tonic;
            e->last_seed = seed;
            mc_init(&m, e->theme_in_use, scale, tonic, seed, U);
        }
        take_over_drum_design(e);
    }
    // Unlike scale, tonic and seed, a theme change acts on any step. Zero units means the composer
    // has not been set up, and the divisions by u below need a non-zero value.
    if (m.theme != e->theme_in_use || m.units == 0)
        mc_init(&m, e->theme_in_use, e->last_scale, e->last_tonic, e->last_seed, U);

    // The intent is read every step and applied at bar starts, where it recomposes the phrase.
    mc_apply_intent(&m, e->intent_word.load(std::memory_order_acquire), U);
    // Units and origin are read only after the calls above, which can set up the composer anew.
    const int32_t u = m.units;
    const int32_t rel = U - m.origin_step;
    // A phrase lasts 16 * u steps. With u = 2 and rel = 70 the phrase is 2, the chord index k is
    // 0, the slot s is 3 and p is about 2.19.
    const int32_t phrase = rel / (16 * u);
    if (phrase != m.phrase_index) mc_phrase(&m, phrase);

    // The chord changes every 4 * u steps, so the eight chords span two phrases, while the sixteen
    // slots of s span one.
    const int32_t k = mc_mod(rel / (4 * u), 8);
    const int32_t s = mc_mod(rel / u, 16);
    const double p = std::fmax(static_cast<double>(rel) / (16.0 * u), 0.0);
    const double c_melody = complexity(e, L_MELODY);
    const double c_bass = complexity(e, L_BASS);
    const double c_pad = complexity(e, L_PAD);
    const double c_drums = complexity(e, L_DRUMS);

    e->flow = rw_flow(&m, U);

    // Multiplying out gives (theme + 1) times the constant, so theme 0 also alters the seed's
    // bits.
    const uint32_t h =
        static_cast<uint32_t>(m.seed) ^ (static_cast<uint32_t>(m.theme) * 277803737u + 277803737u);
    const mc_dev_position dev = mc_development(&m, U);
    const ensemble en = build_ensemble(m, dev, h, p);

    e->clock_tempo = e->smoothed[P_TEMPO] * e->flow.tempo;
    e->music_level_target = m.section_level / 100.0;
    // Seconds per eighth note, half a beat: 30 / 64 is about 0.469 s. Durations and delays below
    // are multiples of it.
    const double E = 30.0 / e->clock_tempo;

    // At least 1, because comping wraps by this size, and at most 5, because voicing notes are
    // read from positions 1 to 5.
    const int32_t size = std::clamp(m.chord_size[k], 1, 5);

    // Pad chords of the quiet themes, at each section start.
    if (mc_quiet_theme(m.theme) && mc_mod(rel, 4 * u) == 0 && e->raw[P_PAD] > 0.0f) {
        const int32_t q = m.part_levels[2];
        // Level 0 plays nothing and a level under 50 a single note. Above that complexity decides:
        // two notes, three from 0.42, the full chord from 0.74, but never more than the chord has.
        // Each note lasts the section plus 0.25 s, so it overlaps the next chord, and enters 28 ms
        // after the one before.
        int32_t n = 0;
        if (q >= 1) n = q < 50 ? 1 : (c_pad >= 0.74 ? size : (c_pad >= 0.42 ? 3 : 2));
        n = std::min(n, size);
        for (int side = 0; side < 2; ++side) {
            if (en.chord[side].level <= k_audible_part) continue;
            for (int32_t i = 0; i < n; ++i)
                start_note(e, m.voicings[k][1 + i], 1, en.chord[side], E * 4 * u + 0.25,
                           m.chord_velocity[k] / 100.0, 0.028 * i);
        }
    }

    // Melody.
    if (mc_mod(rel, u) == 0) {
        const mc_line_note& n = m.melody[s];
        // A negative note is a rest. Length and delay are percentages of a slot of u steps: at 64
        // bpm with u = 2, length 110 lasts about 1.03 s.
        if (n.note >= 0 && rw_melody_audible(&m, s, c_melody) && e->raw[P_MELODY] > 0.0f) {
            const double v = n.velocity / 100.0;
            for (int side = 0; side < 2; ++side) {
                // Written out instead of using trigger_pair because the returned voice is needed
                // to change its release.
                if (en.lead[side].level <= k_audible_part) continue;
                voice_slot* voice =
                    start_note(e, n.note, 0, en.lead[side], E * u * n.length / 100.0, v,
                               E * u * n.delay / 100.0);
                // Long lofi notes let go sooner.
                if (m.theme == THEME_LOFI && n.length >= 110)
                    voice->release_factor = std::exp(-1.0 / (0.4 * e->rate * (0.75 + 0.35 * v)));
            }
        }
    }

    // Answer line.
    if (rel >= 0 && mc_mod(rel, u) == 0) {
        const mc_line_note& n = m.answer[mc_mod(rel / u, 16)];
        // The threshold is on a 0 to 100 scale: a note with threshold 60 joins once melody
        // complexity reaches 0.6.
        if (n.note >= 0 && m.part_levels[0] >= 1 && c_melody * 100.0 >= n.threshold &&
            e->raw[P_MELODY] > 0.0f)
            trigger_pair(e, en.answer, n.note, 0, E * u * n.length / 100.0, n.velocity / 100.0,
                         E * u * n.delay / 100.0);
    }

    // Arrangement plan, blended across a groove change.
    const int32_t melody_on = e->smoothed[P_MELODY] > k_silent ? 1 : 0;
    rw_plan_step plan =
        rw_plan_style(&m, U, melody_on, e->flow.style_a, c_melody, c_bass, c_pad, c_drums);
    // The second plan is worked out only during a real change of groove; with equal styles,
    // blending would change nothing.
    if (e->flow.blend > 0.0 && e->flow.style_b != e->flow.style_a) {
        const rw_plan_step b =
            rw_plan_style(&m, U, melody_on, e->flow.style_b, c_melody, c_bass, c_pad, c_drums);
        plan = combine_plans(plan, b, e->flow.blend);
    }

    // Comping chords, strummed.
    if (plan.chord_velocity != 0 && e->raw[P_PAD] > 0.0f && plan.chord_count >= 1) {
        // Seconds between the notes of a chord, tighter for lofi.
        const double strum = m.theme == THEME_LOFI ? 0.008 : 0.018;
        for (int32_t i = 0; i < plan.chord_count; ++i) {
            // Wraps inside the chord, so a count larger than its size repeats notes from the
            // bottom: with start 3 and size 4, the third note is voicing 1 again. Each later note
            // loses 9 percent of the first one's velocity, leaving 64 percent for a fifth.
            const int32_t note = m.voicings[k][1 + mc_mod(plan.chord_start - 1 + i, size)];
            trigger_pair(e, en.chord, note, 1, E * u * plan.chord_length / 100.0,
                         (plan.chord_velocity / 100.0) * (1.0 - 0.09 * i),
                         E * plan.chord_delay / 100.0 + i * strum);
        }
    }

    // Bass line, with a plain note per section when the bass plays alone.
    int32_t bass_velocity = plan.bass_velocity;
    int32_t bass_note = plan.bass_note;
    int32_t bass_delay = plan.bass_delay;
    // Applies only where the plan has no bass on this step, so it fills a silence and never
    // doubles a planned note.
    if (bass_velocity == 0 && bass_plays_alone(e) && mc_mod(rel, 4 * u) == 0) {
        bass_note = m.bass_notes[k];
        bass_velocity = 40;
        bass_delay = 0;
    }
    if (bass_velocity != 0)
        engine_queue_event(e, EVENT_LINE_NOTE, bass_note, std::fmax(E * bass_delay / 100.0, 0.0),
                           bass_velocity / 100.0);

    // Drums: the listener's design, or the plan.
    const double swing = rw_flow_swing(&m, U);
    if (e->active_design.mode != 0) {
        if (e->raw[P_DRUMS] > 0.0f) {
            for (int32_t j = 0; j < 2; ++j) {
                // Each step covers two of the bar's sixteen positions: U = 13 gives 10 and 11. The
                // second comes half a swung step later, so it stays centred when the step is
                // stretched or shortened.
                const int32_t sixteenth = (U % 8) * 2 + j;
                for (int32_t inst = 0; inst < 3; ++inst) {
                    const int32_t v = dg_velocity(e->active_design, inst, sixteenth);
                    if (v != 0)
                        engine_queue_event(e, EVENT_KICK + inst, 0, j * 0.5 * E * swing, v / 100.0);
                }
            }
        }
    } else {
        // Same order as the event kinds, because EVENT_KICK + inst needs kick, snare and hat to be
        // consecutive.
        const int32_t hits[3] = {plan.kick, plan.snare, plan.hat};
        const int32_t delays[3] = {plan.kick_delay, plan.snare_delay, plan.hat_delay};
        for (int32_t inst = 0; inst < 3; ++inst)
            if (hits[inst] != 0)
                engine_queue_event(e, EVENT_KICK + inst, 0, E * delays[inst] / 100.0,
                                   hits[inst] / 100.0);
    }

    // Published before the increment, so sound_get_music_step reports the step whose notes were
    // just queued.
    e->music_step.store(e->step_counter, std::memory_order_release);
    ++e->step_counter;
    // Added rather than assigned, so a remainder from the last step carries over and timing errors
    // do not build up. With a swing of 10, an even step lasts 1.1 E and an odd one 0.9 E, which
    // keeps the pair at 2 E while the tempo is steady.
    e->step_time_left += E * swing;
}
