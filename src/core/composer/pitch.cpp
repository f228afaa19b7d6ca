// Pitch helpers: roles and degrees, chord and key tones, and the choice of an octave.
#include "composer/composer.h"
#include "composer/phrase_steps.h"

namespace {

// Scale degree per role 0..7 (0 rest and 4 seventh both read as degree 6).
constexpr int32_t role_degrees[8] = {6, 0, 2, 4, 6, 1, 3, 5};

// Role per scale degree 0..6.
constexpr int32_t mc_degree_role_roles[7] = {1, 5, 2, 6, 3, 7, 4};

// Register drift per eight-phrase block, semitones.
constexpr int32_t story_shifts[24] = {0, 0, 1,  1,  2,  2,  3,  2,  2,  1,  1,  0,
                                      0, 0, -1, -1, -2, -2, -3, -2, -2, -1, -1, 0};

// Expects pc relative to the tonic and already in 0..11; mc_scale_move subtracts the tonic before
// asking.
bool scale_has_pc(const mc_state* s, int32_t pc) {
    const int32_t n = mc_clamp(s->scale_len, 0, 7);
    for (int32_t k = 0; k < n; ++k)
        if (mc_mod(s->scale_pcs[k], 12) == pc) return true;
    return false;
}

} // namespace

int32_t mc_role_degree(int32_t role) {
    return role >= 1 && role <= 7 ? role_degrees[role] : 6;
}

int32_t mc_degree_role(int32_t degree) {
    return mc_degree_role_roles[mc_clamp(degree, 0, 6)];
}

int32_t mc_role_up(int32_t role) {
    const int32_t d = mc_role_degree(role);
    // The cap at degree 5 comes before the addition, so the seventh stays where it is, while role
    // 1 (degree 0) becomes role 5 (degree 1).
    return mc_degree_role_roles[(d < 5 ? d : 5) + 1];
}

int32_t mc_role_step(int32_t role, int32_t n) {
    // Steps are taken in degrees because role numbers do not follow pitch order: role 3 is degree
    // 4, and one step up is degree 5, role 7.
    return mc_degree_role_roles[mc_clamp(mc_role_degree(role) + n, 0, 6)];
}

int32_t mc_story_register(int32_t count) {
    if (count < 12) return 0;
    // Each entry lasts eight phrases and the table repeats after 192. Count 28 gives (28 - 12) / 8
    // = 2, a shift of 1.
    return story_shifts[mc_mod((count - 12) / 8, 24)];
}

int32_t mc_variant_role(const mc_state* s, int32_t row, int32_t slot, int32_t variant) {
    if (slot < 0 || slot > 15) return 0;
    const int32_t r = s->motifs[mc_clamp(row, 0, 4)][slot];
    // The edits are made on reading, so the stored motif never changes. Variants 1, 3, 6 and 7 put
    // in rests; 2, 4 and 5 exchange one role for another.
    switch (variant) {
    case 1:
        return slot >= 14 ? 0 : r;
    case 2:
        return r == 5 ? 4 : r;
    case 3:
        return slot >= 8 && slot <= 11 ? 0 : r;
    case 4:
        return r == 2 && (slot & 3) == 1 ? 3 : r;
    case 5:
        return r == 3 && slot >= 8 ? 5 : r;
    case 6:
        return slot == 7 ? 0 : r;
    case 7:
        return slot >= 13 ? 0 : r;
    default:
        return r;
    }
}

int32_t mc_nearest_scale_pc(const mc_state* s, int32_t pc, int32_t exclude) {
    const int32_t n = mc_clamp(s->scale_len, 0, 7);
    const int32_t target = mc_mod(pc, 12);
    int32_t best = s->tonic;
    int32_t best_d = 99;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t t = mc_mod(s->scale_pcs[k] + s->tonic, 12);
        // The mask holds absolute pitch classes, one bit each. When it covers the whole scale, or
        // the scale is empty, the tonic is returned.
        if ((exclude >> t) & 1) continue;
        int32_t d = mc_abs(t - target);
        // Distance goes round the octave: classes 11 and 0 differ by 11, which becomes 1.
        if (d >= 6) d = 12 - d;
        if (d < best_d) {
            best_d = d;
            best = t;
        }
    }
    return best;
}

int32_t mc_role_pc(const mc_state* s, int32_t chord, int32_t role) {
    const int32_t* tones = s->chords[mc_clamp(chord, 0, 7)];
    switch (role) {
    case 2:
        return tones[1];
    case 3:
        return tones[2];
    case 4:
        return tones[3];
    case 5:
        // Roles 5, 6 and 7 are no chord tones: they aim 2, 5 and 9 semitones above the root and
        // take the nearest scale tone.
        return mc_nearest_scale_pc(s, tones[0] + 2, 0);
    case 6:
        return mc_nearest_scale_pc(s, tones[0] + 5, 0);
    case 7:
        return mc_nearest_scale_pc(s, tones[0] + 9, 0);
    default:
        return tones[0];
    }
}

int32_t mc_tonic_role_pc(const mc_state* s, int32_t role) {
    // Only a seven-tone scale can be indexed by degree. Shorter ones aim at an interval and snap
    // to it: in major pentatonic, role 6 aims at 5 and gets 4, which is nearer than 7.
    if (s->scale_len == 7) return mc_mod(s->scale_pcs[mc_role_degree(role)] + s->tonic, 12);
    int32_t offset;
    switch (role) {
    case 1:
        offset = 0;
        break;
    case 2:
        offset = scale_has_pc(s, 3) ? 3 : 4;
        break;
    case 3:
        offset = 7;
        break;
    case 5:
        offset = 2;
        break;
    case 6:
        offset = 5;
        break;
    case 7:
        offset = 9;
        break;
    default:
        offset = scale_has_pc(s, 10) ? 10 : 11;
        break; // the seventh
    }
    return mc_nearest_scale_pc(s, s->tonic + offset, 0);
}

int32_t mc_choose_pitch(int32_t pc, int32_t previous, int32_t centre, int32_t bias) {
    // Fallback: pc moved by whole octaves into centre - 6 .. centre + 6.
    int32_t fallback = pc;
    // The + 11 rounds the octave count up: for pc 2 and centre 60, 52 semitones are missing, so
    // five octaves give 62.
    if (fallback < centre - 6) fallback += 12 * ((centre - 6 - fallback + 11) / 12);
    if (fallback > centre + 6) fallback -= 12 * ((fallback - centre - 6 + 11) / 12);

    int32_t best = fallback;
    int32_t best_cost = 0;
    bool found = false;
    for (int32_t octave = 3; octave <= 7; ++octave) {
        const int32_t n = pc + 12 * octave;
        if (n < centre - 12 || n > centre + 12) continue;
        const int32_t leap = mc_abs(n - previous);
        int32_t cost = 3 * mc_abs(n - (centre + bias)) + 4 * leap;
        // Leaps from 6 up cost extra, 14 for 6 and 98 for 12. With previous and centre at 60 and
        // no bias, pc 7 costs 35 at 55 but 77 at 67, so 55 wins.
        if (leap >= 6) cost += 14 * leap - 70;
        if (!found || cost < best_cost) {
            found = true;
            best = n;
            best_cost = cost;
        }
    }
    return best;
}

int32_t mc_scale_move(const mc_state* s, int32_t note, int32_t dir) {
    const int32_t step = dir > 0 ? 1 : -1;
    int32_t n = note;
    for (int32_t i = 0; i < 12; ++i) { // a scale always holds a tone within an octave
        n += step;
        if (scale_has_pc(s, mc_mod(n - s->tonic, 12))) return n;
    }
    // Reached only when the scale is empty; the note then moves by one semitone.
    return note + step;
}

bool mc_chord_has_pc(const mc_state* s, int32_t chord, int32_t pc) {
    const int32_t c = mc_clamp(chord, 0, 7);
    const int32_t p = mc_mod(pc, 12);
    for (int32_t t = 0; t < 5; ++t)
        if (s->chords[c][t] == p) return true;
    // The mask also finds tones that mc_progression put in place of a chord tone, which the five
    // stored tones lack.
    return (s->chord_mask[c] >> p) & 1;
}

int32_t mc_nearest_of_class(int32_t pc, int32_t lo, int32_t hi, int32_t target) {
    const int32_t p = mc_mod(pc, 12);
    int32_t best = -1;
    // Starts at the lowest pitch of the class from lo up: class 2 with lo 60 starts at 62. A span
    // under eleven semitones may hold none.
    for (int32_t v = lo + mc_mod(p - lo, 12); v <= hi; v += 12)
        if (best < 0 || mc_abs(v - target) < mc_abs(best - target)) best = v;
    return best;
}
