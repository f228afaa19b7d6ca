// The melody slots of a phrase: which slots sound, how they are gated, and their pitches.
#include "composer/composer.h"
#include "composer/phrase_steps.h"

namespace {

// Contour offset per theme for slot pairs 0-1 .. 14-15, semitones.
constexpr int32_t TL_CONTOURS[THEME_COUNT][8] = {
    {-2, 0, 3, 5, 3, 1, 0, -3},  // keys
    {0, 3, 5, 2, 0, -2, 1, -3},  // lofi
    {-3, 0, 4, 1, 3, 0, -2, -4}, // space
    {-1, 3, 5, 2, 4, 1, -2, 0},  // minimal
    {0, -2, 0, 2, 0, -3, -2, 0}, // night
    {-2, 1, 4, 2, 0, 3, 1, -3},  // desert
    {-3, 0, 2, 5, 3, 1, -1, -3}, // dawn
};

// Density thresholds, percent: by position in the chord span, and by rank of the late notes.
constexpr int32_t span_thresholds[4] = {20, 62, 42, 90};
constexpr int32_t rank_thresholds[4] = {20, 42, 62, 90};

// Velocity by position in the chord span.
constexpr int32_t span_velocities[4] = {79, 64, 73, 60};

} // namespace

// Fills all 16 slots and returns the last pitch placed, or start when every role is a rest. prev
// follows each sounding note while anchor_prev follows only the anchored ones, so quiet themes can
// lead from notes that do not depend on density.
int32_t mc_melody_slots(mc_state* s, const mc_phrase_ctx& x, int32_t start) {
    const int32_t code = x.code;
    const int32_t C = x.centre;
    const bool low = code < 3;
    const bool not_quiet_low = low && !x.quiet;
    const bool quiet_low = low && x.quiet;

    int32_t prev = start;
    int32_t anchor_prev = start;
    int32_t count = 0;
    int32_t prev_role = 0;
    int32_t k = 0; // late notes ranked so far
    const auto next_rank = [&k] {
        const int32_t t = rank_thresholds[k < 3 ? k : 3];
        ++k;
        return t;
    };
    for (int32_t i = 0; i < 16; ++i) {
        const int32_t r = mc_variant_role(s, code, i, s->motif_variant);
        const bool downbeat = (i & 3) == 0;
        int32_t threshold = x.quiet ? rank_thresholds[i / 4] : span_thresholds[i & 3];
        // Late notes of the louder themes are ranked by order of appearance, not by position: the
        // first gets 20, the second 42, the third 62 and any further one 90.
        if (not_quiet_low && r != 0 && i >= 8) threshold = next_rank();

        int32_t anchor = 0;
        if (r != 0) anchor = (count == 0 || i == 0 || i == 2 || (code == 3 && i == 14)) ? 1 : 0;
        // These rules override one another in order. The line above stands only for codes 3 and 4;
        // in codes 0 to 2 quiet themes anchor the first note and the cadence, and the other themes
        // anchor slots 0 to 7 except 6.
        if (quiet_low) anchor = (r != 0 && (i == x.cad || count == 0)) ? 1 : 0;
        if (not_quiet_low && r != 0 && i <= 7) anchor = 1;
        if (not_quiet_low && i == 6) {
            threshold = 90;
            anchor = 0;
        }
        // Placed after the slot 6 rule so that a cadence falling there is still anchored.
        if (i == x.cad && r != 0) anchor = 1;
        if (quiet_low && r != 0 && anchor == 0) threshold = next_rank();

        mc_line_note& slot = s->melody[i];
        slot = {-1, anchor, threshold, r, 0, 100, 0};
        if (r == 0) continue;

        const int32_t c = x.chord_base + i / 4;
        const int32_t p = x.quiet ? anchor_prev : prev;
        int32_t kappa = TL_CONTOURS[x.theme][i / 2];
        if (code == 2) kappa = 5 - kappa;
        if (code == 4) kappa = kappa - 2;
        const auto choose = [&](int32_t pc) { return mc_choose_pitch(pc, p, C, kappa); };
        const auto downbeat_check = [&](int32_t n) {
            return downbeat && !mc_chord_has_pc(s, c, n) ? choose(s->chords[c][1]) : n;
        };

        int32_t n = choose(mc_role_pc(s, c, r));
        n = downbeat_check(n);
        // Only lofi cadence and break sections keep the chord-relative pitch; elsewhere the role
        // counts from the tonic, which is why the downbeat is tested again below.
        if (code < 3 || !x.lofi) n = choose(mc_tonic_role_pc(s, r));
        // Thin scales repeat a pitch for different roles: step apart in the role's direction.
        if (count > 0 && s->scale_len < 7 && n == prev && r != prev_role && r != 1) {
            const int32_t dir = mc_role_degree(r) > mc_role_degree(prev_role) ? 1 : -1;
            n = mc_scale_move(s, n, dir);
            // If the step leaves the octave on either side of the centre, step from prev the other
            // way instead.
            if (n < C - 12 || n > C + 12) n = mc_scale_move(s, prev, -dir);
        }
        if (code == 1 && i == x.cad && mc_mod(n, 12) == mc_tonic_role_pc(s, s->motifs[0][x.cad]))
            n = mc_scale_move(s, n, 1);
        n = downbeat_check(n);
        // In cadence and break sections an immediate repeat off the beat becomes the chord's
        // third, or its fifth when the role already was the third.
        if (i > 0 && n == prev && s->melody[i - 1].note >= 0 && !downbeat && code >= 3)
            n = choose(mc_role_pc(s, c, r == 2 ? 3 : 2));
        n = choose(mc_mod(n, 12));
        if (mc_abs(n - prev) > 12) n = mc_choose_pitch(mc_mod(n, 12), prev, C, kappa);

        // A quiet cadence is pulled to within 7 semitones of the last anchor. Outside variations,
        // with n = 70 and anchor_prev = 60, chord tones 64 and 67 cost 32 and 26, so 67 wins; if
        // no pitch qualifies, n stays.
        if (quiet_low && i == x.cad && mc_abs(n - anchor_prev) >= 8) {
            const int32_t home = code == 1 ? mc_tonic_role_pc(s, s->motifs[0][x.cad]) : -1;
            int32_t best = -1;
            int32_t best_cost = 0;
            for (int32_t v = 36; v <= 100; ++v) {
                if (v < C - 12 || v > C + 12 || mc_abs(v - anchor_prev) >= 8 ||
                    mc_abs(v - prev) > 12)
                    continue;
                if (!mc_chord_has_pc(s, c, v)) continue;
                int32_t cost = 4 * mc_abs(v - n) + 2 * mc_abs(v - anchor_prev);
                if (code == 1 && mc_mod(v, 12) != home) cost += 100;
                if (best < 0 || cost < best_cost) {
                    best = v;
                    best_cost = cost;
                }
            }
            if (best >= 0) n = best;
        }

        // One draw per sounding note and none for rests. The quietest case, the fourth slot of a
        // chord in a THEME_NIGHT break, gives 60 + 0 - 15 - 7 = 38.
        int32_t velocity = span_velocities[i & 3] + static_cast<int32_t>(mc_next(s) % 13u);
        velocity += code == 4 ? -15 : (code == 2 ? -2 : -6);
        if (x.theme == THEME_SPACE || x.theme == THEME_NIGHT) velocity -= 7;
        slot.note = n;
        slot.velocity = velocity < 38 ? 38 : velocity;

        if (anchor) anchor_prev = n;
        ++count;
        prev_role = r;
        prev = n;
    }
    return prev;
}
