// Development transforms of the melody as the piece unfolds: the second half of a phrase is
// lifted, mirrored, thinned or shortened.
#include "composer/composer.h"
#include "composer/phrase_steps.h"

namespace {

// Transform 2 mirrors the degree around the seventh: role of degree 6 - d.
int32_t mirrored_role(int32_t role) {
    return mc_degree_role(6 - mc_role_degree(role));
}

} // namespace

// The transforms themselves touch only slots 8 to 15, but the leap, closing note and downbeat
// repairs run over the whole phrase. prev and first_anchor follow the rewritten notes, so each
// repair builds on the ones before it.
void mc_melody_develop(mc_state* s, const mc_phrase_ctx& x, int32_t transform) {
    const int32_t dir = transform == 1 ? 2 : -2;
    int32_t prev = -1;
    int32_t first_anchor = -1;
    int32_t last = 0;
    // Found before any thinning: if an unanchored last note is removed below, the quiet closing
    // search does not run.
    for (int32_t i = 15; i >= 1; --i)
        if (s->melody[i].note >= 0) {
            last = i;
            break;
        }

    for (int32_t i = 0; i < 16; ++i) {
        mc_line_note& n = s->melody[i];
        if (n.note < 0) continue;
        const int32_t c = x.chord_base + i / 4;
        if (i >= 8) {
            if (transform == 4) {
                // Drops slots 10, 11, 14 and 15 unless they are anchored.
                if (((i / 2) & 1) == 1 && !n.anchor) {
                    n = mc_empty_note;
                    continue;
                }
                // A length of 100 becomes 75; anything up to 33 is set to 25, so 25 is the floor.
                if (!x.quiet || !n.anchor) n.length = n.length > 33 ? 3 * n.length / 4 : 25;
            } else if (transform == 3) {
                if ((i & 1) == 1 && !n.anchor) {
                    n = mc_empty_note;
                    continue;
                }
                n.length += x.quiet ? 120 : 55;
            } else if ((transform == 1 || transform == 2) && (i & 3) != 0) {
                // Slots 8 and 12 are left out so that downbeats keep their chord tones. The old
                // note serves as the centre for the new pitch.
                n.role = transform == 1 ? mc_role_up(n.role) : mirrored_role(n.role);
                n.note = mc_choose_pitch(mc_tonic_role_pc(s, n.role), prev >= 0 ? prev : n.note,
                                         n.note, dir);
            }
        }
        if (prev >= 0 && mc_abs(n.note - prev) > 12)
            n.note = mc_choose_pitch(mc_mod(n.note, 12), prev, n.note, 0);

        if (x.quiet && i == last && first_anchor >= 0 && mc_abs(n.note - first_anchor) >= 8) {
            int32_t best = -1;
            int32_t best_cost = 0;
            for (int32_t v = 36; v <= 88; ++v) {
                if (!mc_chord_has_pc(s, c, v) || mc_abs(v - first_anchor) >= 8) continue;
                if (prev >= 0 && mc_abs(v - prev) > 12) continue;
                const int32_t cost = 3 * mc_abs(v - n.note) + mc_abs(v - first_anchor);
                if (best < 0 || cost < best_cost) {
                    best = v;
                    best_cost = cost;
                }
            }
            if (best >= 0) n.note = best;
        }
        if ((i & 3) == 0 && !mc_chord_has_pc(s, c, n.note))
            n.note = mc_choose_pitch(s->chords[c][1], prev >= 0 ? prev : n.note, n.note, 0);

        if (first_anchor < 0 && n.anchor) first_anchor = n.note;
        prev = n.note;
    }
    // The next phrase starts from this pitch, so the last developed note replaces the one stored
    // earlier; a line without notes leaves it as it was.
    if (prev >= 0) s->last_note = prev;
}
