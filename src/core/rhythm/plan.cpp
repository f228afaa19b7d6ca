/*
 * Builds the plan of one step: drum hits, bass note and chord hit, with their velocities and
 * delays. rw_plan_style first locates the step within slot, chord and phrase and works out whether
 * the melody sounds there, because nearly all later choices read that. It then lays down a basic
 * groove and bass, lets the theme's stage replace or thin them, and applies the intent style last.
 * The stages share one plan and later ones overwrite earlier ones, so their order is part of the
 * result.
 */
#include <algorithm>

#include "composer/composer.h"
#include "rhythm/drum_patterns.h"
#include "rhythm/rhythm.h"
#include "rhythm/rw_common.h"

namespace {

// Keys built-in kick masks by comping variant; bit i = step i of a two-bar window.
constexpr int32_t kicks[3] = {0x0101, 0x0141, 0x4101};
// Lofi comping masks by lofi groove 0..5; bit i = step i of the chord span.
constexpr int32_t compStyles[6] = {0x41, 0x25, 0x49, 0x22, 0x01, 0xAA};

// The pitch class raised by octaves to at least lo, then lowered while above hi.
int32_t place(int32_t pc, int32_t lo, int32_t hi) {
    // Pitch class 2 with lo 33 becomes 33 + 5 = 38. If hi were 36, the next line would lower it to
    // 26: hi is kept even when the range is too narrow to keep lo as well.
    int32_t n = pc;
    if (n < lo) n = lo + rw_mod(static_cast<int64_t>(n) - lo, 12);
    if (n > hi) n = hi - rw_mod(static_cast<int64_t>(hi) - n, 12);
    return n;
}

// Placed between x - 6 and x + 6.
int32_t near(int32_t pc, int32_t x) {
    // The range spans 13 semitones, so it holds a note of any pitch class. A class six semitones
    // from x fits at both ends, and one coming from below lands on the lower.
    return place(pc, x - 6, x + 6);
}

bool in_scale(const mc_state* s, int32_t pitch) {
    // Scale entries are compared as distances from the tonic: with tonic 2, pitch 45 is looked up
    // as 7.
    const int32_t pc = rw_mod(static_cast<int64_t>(pitch) - s->tonic, 12);
    for (int32_t k = 0; k < s->scale_len && k < 7; ++k) {
        if (s->scale_pcs[k] == pc) return true;
    }
    return false;
}

// From the next chord's bass note, semitone by semitone toward the current one, to a scale tone.
int32_t approach_note(const mc_state* s, int32_t c, int32_t bass) {
    const int32_t next = s->bass_notes[(c + 1) % 8];
    // With bass 36, next bass 43 and a major scale on tonic 0, the search goes down, rejects 42
    // and returns 41. Equal notes are approached from below.
    const int32_t dir = next >= bass ? -1 : 1;
    for (int32_t d = 1; d <= 12; ++d) {
        if (in_scale(s, next + dir * d)) return next + dir * d;
    }
    return next + dir; // a scale without tones
}

void clear_drums(rw_plan_step& p) {
    p.kick = p.snare = p.hat = p.fill = 0;
}

// Everything one step needs to know about where it lies.
struct position {
    // With u = 2 and cs = 8, rel 29 gives ps 32, slot 14, pos 1, m16 13, c 3, cpos 5 and pp 29.
    int32_t rel, u, cs, ps, slot, pos, m16, c, cpos, pp;
    // Chord spans counted without the wrap to 8 that c has; the bass figures take it modulo 4 or
    // 2.
    int64_t cc;
    int32_t size;  // voiced notes of chord c, 1..5
    int32_t bass;  // bass note of chord c
    bool fill_end; // the last step of an odd phrase in a cadence section breaks
};

struct levels {
    // Levels of bass, chords and drums, then the section weight. The gates mostly change at 1, 50
    // and 80; weight 4 thins the parts and weight 7 marks a cadence.
    int32_t l1, l2, l3, w;
};

void keys_groove(const mc_state* s, const position& at, double drums, int32_t cv, rw_plan_step& p) {
    const int32_t w = s->section_weight;
    const bool full = w != 4;
    if (at.m16 == 0) p.kick = w == 4 ? 48 : 82;
    // Mask 0x0141 has bits 0, 6 and 8. Step 0 already holds the stronger kick, so this adds 62 on
    // steps 6 and 8.
    if (drums >= 0.3 && full && ((kicks[cv] >> at.m16) & 1) != 0 && p.kick == 0) p.kick = 62;
    // For cv = 1 this falls on the starts of slots 2, 6, 10 and 14.
    if (at.pos == 0 && drums >= 0.66 && full && p.melody_free != 0 &&
        rw_mod(static_cast<int64_t>(cv) + at.slot, 4) == 3) {
        p.kick = 55;
    }
    if (drums >= 0.24 && full && at.m16 == 12) p.snare = 40;
    if (drums >= 0.5 && full && at.m16 % 2 == 0) p.hat = p.melody_onset != 0 ? 22 : 35;
    if (drums >= 0.8 && full && at.m16 % 2 == 1 && p.melody_free != 0) p.hat = 25;
    if (rw_mod(s->phrase_index, 2) == 1 && drums >= 0.88 && at.pp >= at.ps - 2 && full &&
        p.melody_onset == 0) {
        p.fill = 1;
        p.hat = at.pp == at.ps - 1 ? 45 : 32;
        if (at.pp == at.ps - 2) p.snare = 42;
    }
    // The break comes last so that it also wipes the fill just written on this step.
    if (at.fill_end && at.pp == at.ps - 1) clear_drums(p);
}

void common_bass(const mc_state* s, const position& at, double bass, rw_plan_step& p) {
    const int32_t w = s->section_weight;
    if (at.cpos == 0) {
        p.bass_velocity = w == 4 ? 62 : 83;
        return;
    }
    // The middle of the chord gets its root under a sounding melody too, unless the state is
    // quiet.
    if (bass >= 0.25 && at.cpos == at.cs / 2 && (p.melody_free != 0 || !rw_quiet(s))) {
        p.bass_velocity = 62;
        return;
    }
    const bool fifth_pickup = !(bass >= 0.25 && at.cpos == at.cs / 2) && at.pos == 0 &&
                              bass >= 0.48 && p.melody_free != 0 && at.slot % 4 == 3 && w != 4;
    if (fifth_pickup) {
        p.bass_velocity = 48;
        // The range is exactly twelve semitones, so a pitch class has one place in it: with bass
        // 36, class 7 becomes 43.
        p.bass_note = place(s->chords[at.c][2], at.bass - 1, at.bass + 10);
        return;
    }
    if (bass >= 0.86 && at.cpos == at.cs - 1 && w != 4 && !at.fill_end) {
        p.bass_note = approach_note(s, at.c, at.bass);
        p.bass_velocity = 39;
    }
}

void lofi_plan(const mc_state* s, const position& at, const levels& lv, int32_t style, double bass,
               double pad, double drums, rw_plan_step& p) {
    // raw keeps the requested style for the lengths and delays below, while st is forced into 0..5
    // for the table and the switch. Style 11 therefore plays figure 0 with the default length.
    const int32_t raw = style < 0 ? s->lofi_variant : style;
    const int32_t st = (raw >= 0 && raw <= 5) ? raw : 0;
    // This variant replaces the one from the phrase pair and stays the same for a whole form,
    // apart from the shift in arrangement phase 2. It must be stored before the drum call, which
    // picks its kick fill by it.
    int32_t cv = static_cast<int32_t>(mix32((static_cast<uint32_t>(s->form_number) * 747796405u) ^
                                            static_cast<uint32_t>(s->seed)) %
                                      3u);
    if (s->arrangement_phase == 2) cv = (cv + 1) % 3;
    p.comp_variant = cv;
    // Bass and chord start over here, discarding what common_bass and the comping hit before this
    // call wrote.
    p.bass_velocity = 0;
    p.chord_velocity = 0;
    p.chord_start = 1;
    p.chord_count = 1;
    p.chord_length = 100;

    rw_drum_plan_style(s, &p, at.rel, at.ps, style < 0 ? rw_drum_style(s) : style, drums);

    // Bass: the root on the chord start and a figure per groove.
    const int32_t bn = at.bass;
    const int32_t* tones = s->chords[at.c];
    const bool free = p.melody_free != 0;
    const int32_t cpos = at.cpos;
    p.bass_note = bn;
    if (lv.l1 >= 1 && cpos == 0) p.bass_velocity = 78;
    if (bass >= 0.25 && lv.l1 >= 50) {
        // Replaces note and velocity together. In groove 1 the walking line also covers the chord
        // start, so its root drops from 78 to 57.
        const auto set = [&p](int32_t note, int32_t velocity) {
            p.bass_note = note;
            p.bass_velocity = velocity;
        };
        switch (st) {
        case 0:
            if (cpos == 4) set(bn, 54);
            break;
        case 1:
            if (cpos % 2 == 0) {
                // A walking line: root, third, fifth, seventh below.
                const int32_t t = (cpos / 2) % 4;
                // The last tone is searched from bn - 3 to bn + 9, so with bn = 36 pitch class 10
                // lands on 34, below the root.
                const int32_t walk[4] = {bn, near(tones[1], bn + 3), near(tones[2], bn + 5),
                                         near(tones[3], bn + 3)};
                set(walk[t], 57);
            }
            break;
        case 2:
            if (cpos == 3) set(bn, 54);
            if (cpos == 6) set(near(tones[2], bn + 5), 54);
            break;
        case 3:
            if (cpos == 3 || cpos == 7) set(near(tones[2], bn + 5), 54);
            break;
        case 4:
            if (cpos == 6 && bass >= 0.7 && free) set(near(tones[2], bn + 5), 36);
            break;
        default:
            if (cpos % 2 == 1) set(bn, 60);
            break;
        }
    }
    if (cpos == 6 && bass >= 0.68 && lv.l1 >= 80 && free && st == 0) {
        p.bass_velocity = 46;
        p.bass_note = place(tones[2], bn - 1, bn + 10);
    }
    // Tested after the figures, so on the chord's last step the approach note wins over them.
    if (bass >= 0.86 && lv.l1 >= 80 && cpos == at.cs - 1 && st != 4 && s->arrangement_phase != 3) {
        p.bass_note = approach_note(s, at.c, bn);
        p.bass_velocity = 38;
    }

    // Comping.
    if (lv.l2 >= 1) {
        bool hit;
        if (lv.l2 <= 49) {
            hit = at.pp == 0;
        } else if (pad >= 0.45) {
            // The bound keeps the shift count valid when a chord lasts longer than the mask. Mask
            // 0x25 strikes on steps 0, 2 and 5.
            hit = cpos < 31 && ((compStyles[st] >> cpos) & 1) != 0;
        } else {
            hit = (raw == 3 || raw == 5) ? cpos == 1 : cpos == 0;
        }
        const bool pickup =
            st != 4 && free && lv.l2 >= 80 && pad >= 0.76 && at.pos == 0 && at.slot % 4 == 3;
        if (hit || pickup) {
            const int32_t base = cpos == 0 ? 62 : (st == 5 ? 43 : 48);
            // Voices are numbered from 1. Hits after the chord start begin on a voice that moves
            // with phrase, slot and variant, within 1..size.
            p.chord_start =
                cpos == 0
                    ? 1
                    : rw_mod(static_cast<int64_t>(s->phrase_index) + at.slot + cv, at.size) + 1;
            const int32_t n = std::max(s->chord_size[at.c], 1);
            int32_t count;
            if (lv.l2 < 50) {
                count = 1;
            } else if (pad >= 0.72) {
                count = at.size;
            } else if (pad < 0.32) {
                count = std::min(2, n);
            } else {
                count = std::min(3, n);
            }
            // Grooves 1 and 5 cap the count last: a four-note chord at pad 0.8 is cut to three and
            // two notes.
            if (st == 1) count = std::min(count, 3);
            if (st == 5) count = std::min(count, 2);
            p.chord_count = count;
            switch (raw) {
            case 1:
                p.chord_length = 68;
                break;
            case 2:
                p.chord_length = 82;
                break;
            case 3:
                p.chord_length = 72;
                break;
            case 4:
                p.chord_length = 220;
                break;
            case 5:
                p.chord_length = 42;
                break;
            default:
                p.chord_length = 135 + 15 * cv;
                break;
            }
            // Overrides the switch for later hits of groove 0, including styles that were mapped
            // to it.
            if (st == 0 && cpos != 0) p.chord_length = 72;
            // A stored chord velocity of 80 gives 49 on the chord start and 38 on most later hits.
            p.chord_velocity = s->chord_velocity[at.c] * base / 100;
        }
    }

    if (at.fill_end && at.pp == at.ps - 1) clear_drums(p);

    // Delays: the laid-back feel of each groove.
    if (raw == 1) {
        p.bass_delay = 3;
        p.chord_delay = 2 * cv + 6;
    } else if (raw == 5) {
        p.bass_delay = 0;
        p.chord_delay = 1;
    } else {
        p.bass_delay = p.melody_onset != 0 ? 5 : 2;
        p.chord_delay = st == 3 ? 3 : 2 * cv + 6;
    }
}

// Thins what the pattern and common_bass have written, so it has to run after both.
void level_gates(const mc_state* s, const position& at, const levels& lv, rw_plan_step& p) {
    if (lv.l3 <= 0) {
        clear_drums(p);
    } else if (lv.l3 <= 49) {
        if (at.cpos != 0) p.kick = 0;
        // Desert keeps its snare and hat down to level 35, the same limit at which its pattern
        // still writes snares.
        if (!(s->theme == THEME_DESERT && lv.l3 >= 35)) p.snare = p.hat = 0;
        p.fill = 0;
    } else if (lv.l3 <= 79) {
        p.fill = 0;
    }
    // With eight steps per chord, bass at level 60 survives on steps 0 and 4, and at level 40 on
    // step 0 alone.
    const bool main_beat = at.cpos == 0 || at.cpos == at.cs / 2;
    if (lv.l1 < 1 || (at.cpos != 0 && lv.l1 <= 49) || (!main_beat && lv.l1 <= 79)) {
        p.bass_velocity = 0;
    }
}

void keys_bass(const mc_state* s, const position& at, double bass, rw_plan_step& p) {
    const int32_t c4 = rw_mod(at.cc, 4);
    const int32_t bn = at.bass;
    // Within four chord spans the middle note is root, fifth, root, third: with bass 36 and tones
    // 4 and 7 that is 36, 43, 36, 40.
    if (at.cpos == at.cs / 2 && bass >= 0.25) {
        if (c4 == 1) {
            p.bass_note = near(s->chords[at.c][2], bn + 5);
            p.bass_velocity = 57;
        } else if (c4 == 3) {
            p.bass_note = near(s->chords[at.c][1], bn + 3);
            p.bass_velocity = 57;
        } else {
            p.bass_note = bn;
            p.bass_velocity = 52;
        }
        p.bass_delay = p.melody_onset != 0 ? 5 : 2;
    }
    if (at.cpos == at.cs - 1 && bass >= 0.46 && c4 % 2 == 1 && p.melody_free != 0 && !at.fill_end) {
        p.bass_note = approach_note(s, at.c, bn);
        p.bass_velocity = 38;
        p.bass_delay = 0;
    }
}

void chord_gates(const mc_state* s, const position& at, const levels& lv, double pad,
                 rw_plan_step& p) {
    if (lv.l2 <= 0) p.chord_velocity = 0;
    const int32_t theme = s->theme;
    const bool struck = theme == THEME_KEYS || theme == THEME_MINIMAL || theme == THEME_DESERT;
    if (struck && at.cpos == 0) {
        // The phrase start always marks its chord, even with the comping part silent.
        if (at.pp == 0 || lv.l2 >= 50) {
            // May set a velocity again after the zero above, which is how a phrase start sounds at
            // level 0.
            p.chord_velocity = s->chord_velocity[at.c] * 70 / 100;
            p.chord_start = 1;
            int32_t count;
            if (lv.l2 < 50) {
                count = 1;
            } else if (pad >= 0.74) {
                count = at.size;
            } else if (pad >= 0.42) {
                count = 3;
            } else {
                count = 2;
            }
            p.chord_count = std::min(count, at.size);
            p.chord_length = theme == THEME_MINIMAL ? 80 : (theme == THEME_DESERT ? 155 : 210);
        } else {
            p.chord_velocity = 0;
        }
    }
    // Applies to all themes that reach this function: hits after the chord start need level 80.
    if (at.cpos != 0 && lv.l2 < 80) p.chord_velocity = 0;
}

void intent_plan(const mc_state* s, const position& at, const levels& lv, int32_t style,
                 double bass, double drums, rw_plan_step& p) {
    const int32_t intent = rw_intent_style(s);
    if (intent == 3 || rw_quiet(s)) {
        clear_drums(p);
    } else {
        const int32_t groove = style < 0 ? TL_INTENT_DRUMS[intent - 1] : style;
        // The mood scales the drums amount: 0 gives 0.65 times, 500 leaves it as it is and 1000
        // gives 1.35 times, which moves the thresholds at which layers enter.
        rw_drum_plan_style(s, &p, at.rel, at.ps, groove,
                           drums * (s->applied_mood * 0.7 / 1000.0 + 0.65));
    }
    if (intent == 3) {
        // Intent 3 holds the harmony: bass on chord starts and long chords, with no further
        // figures.
        if (at.cpos != 0) p.bass_velocity = 0;
        if (p.chord_velocity != 0) p.chord_length = 300;
        return;
    }
    if (lv.w == 4 || lv.l1 < 1 || rw_quiet(s)) return;
    const int32_t bn = at.bass;
    const int32_t delay = p.melody_onset != 0 ? 5 : 2;
    if (at.cpos == 0) {
        p.bass_note = near(s->chords[at.c][0], bn);
        p.bass_velocity = 70;
        p.bass_delay = delay;
    }
    if (at.cpos == at.cs / 2 && bass >= 0.25) {
        // Odd chord spans of intent 1 take the second chord tone; all other cases take the third
        // one.
        const bool third = intent == 1 && rw_mod(at.cc, 2) == 1;
        p.bass_note = near(s->chords[at.c][third ? 1 : 2], bn + 4);
        p.bass_velocity = 54;
        p.bass_delay = delay;
    }
    // Leads into the next chord two steps early, wrapping from chord 7 to 0. In a four-step chord
    // this is also the middle step, and this later note wins.
    if (bass >= 0.55 && s->applied_mood >= 651 && p.melody_free != 0 && at.cpos == at.cs - 2) {
        p.bass_note = near(s->chords[(at.c + 1) % 8][0], bn);
        p.bass_velocity = 42;
        p.bass_delay = 0;
    }
}

} // namespace

rw_plan_step rw_plan_style(const mc_state* s, int32_t step, int32_t melody_on, int32_t style,
                           double melody, double bass, double pad, double drums) {
    rw_plan_step p{};
    p.chord_count = 1;
    p.chord_length = 100;
    // Also guards the divisions below, which use both values as divisors.
    if (s->units <= 0 || s->chord_steps <= 0) return p; // composer not set up yet

    position at{};
    // Subtracting in 64 bits keeps a distant origin from overflowing before the value is wrapped.
    const int64_t rel = static_cast<int64_t>(step) - s->origin_step;
    at.rel = static_cast<int32_t>(rel);
    at.u = s->units;
    at.cs = s->chord_steps;
    at.ps = 16 * at.u;
    at.slot = rw_mod(rw_floor_div(rel, at.u), 16);
    at.pos = rw_mod(rel, at.u);
    at.m16 = rw_mod(rel, 16);
    at.cc = rw_floor_div(rel, at.cs);
    at.c = rw_mod(at.cc, 8);
    at.cpos = rw_mod(rel, at.cs);
    at.pp = rw_mod(rel, at.ps);
    // At least 1 because it serves as a modulus for chord_start.
    at.size = std::clamp(s->chord_size[at.c], 1, 5);
    at.bass = s->bass_notes[at.c];
    at.fill_end = s->section_weight == 7 && rw_mod(s->phrase_index, 2) == 1;
    const levels lv{s->part_levels[1], s->part_levels[2], s->part_levels[3], s->section_weight};
    const int32_t theme = s->theme;

    // Melody timing.
    const mc_line_note& entry = s->melody[at.slot];
    const bool audible = rw_melody_audible(s, at.slot, melody) != 0;
    // The delay is in hundredths of a slot, rounded to a step and held inside the slot. With four
    // steps, delay 30 starts on step 1, and delay 95 would round to 4 but stays on 3.
    const int32_t start = std::min((entry.delay * at.u + 50) / 100, at.u - 1);
    const bool sounding = melody_on != 0 && audible;
    p.melody_onset = (sounding && at.pos == start) ? 1 : 0;
    p.melody_free = 1;
    if (sounding && at.pos >= start) {
        // The melody frees the step once its end has passed: with four steps, delay 30 and length
        // 40 end at 280, so steps 1 and 2 are busy and step 3 is free.
        p.melody_free = (entry.length + entry.delay) * at.u <= at.pos * 100 ? 1 : 0;
    }

    // Comping variant per pair of phrases, chord and bass of the span.
    const uint32_t key = ((static_cast<uint32_t>(theme) + 1u) * 277803737u) ^
                         static_cast<uint32_t>(s->seed) ^
                         (static_cast<uint32_t>(s->phrase_index / 2) * 747796405u);
    // Halving the phrase index gives phrases 4 and 5 the same variant.
    const int32_t cv = static_cast<int32_t>(mix32(key) % 3u);
    p.comp_variant = cv;
    p.chord_start = rw_mod(static_cast<int64_t>(s->phrase_index) + at.slot / 4 + cv, at.size) + 1;
    p.bass_note = at.bass;

    // The keys groove stands only for keys without a pattern; patterns and gates replace it.
    keys_groove(s, at, drums, cv, p);
    common_bass(s, at, bass, p);

    // Comping hits before the next chord.
    if (at.slot % 4 == 3 && at.pos == 0 && pad >= 0.45 && lv.w != 4 && p.melody_free != 0) {
        p.chord_velocity = rw_quiet(s) ? 20 : 32;
    }
    if (at.fill_end && at.pp >= at.ps - at.u) p.chord_velocity = 0;

    if (theme == THEME_LOFI) {
        lofi_plan(s, at, lv, style, bass, pad, drums, p);
    } else {
        const bool patterned = theme == THEME_MINIMAL || theme == THEME_DESERT ||
                               (theme == THEME_KEYS && style != 10 && style >= 0);
        if (patterned) {
            // Needs the melody flags and comp_variant set above, and overwrites the drums of
            // keys_groove when the style has a row.
            rw_drum_plan_style(s, &p, at.rel, at.ps, style < 0 ? rw_drum_style(s) : style, drums);
        }
        if (rw_quiet(s)) clear_drums(p);
        level_gates(s, at, lv, p);
        // Runs after level_gates, so these notes depend on the bass amount and not on the gate's
        // limits at 50 and 80.
        if (theme == THEME_KEYS && lv.w != 4 && lv.l1 >= 1) keys_bass(s, at, bass, p);
        chord_gates(s, at, lv, pad, p);
    }

    // A nonzero style is required, since intent_plan indexes its table with the style minus one.
    if (rw_intent_style(s) != 0) intent_plan(s, at, lv, style, bass, drums, p);
    return p;
}
