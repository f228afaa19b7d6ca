// The progression: eight chords from the harmonic plan, with bass, voicing, velocity and mask.
#include <algorithm>
#include <iterator>

#include "composer/composer.h"
#include "composer/theme_kind.h"
#include "composer/voicing.h"

namespace {

// mc_progression.wanted: semitones above the root for third, fifth, seventh and ninth.
constexpr int32_t wanted[4] = {4, 7, 10, 14};
// mc_progression.bassCenter: bass register per theme, MIDI note.
constexpr int32_t bassCenter[THEME_COUNT] = {36, 33, 33, 36, 33, 38, 38};

// Tone orders: chord tones a voicing uses, in order (0 root, 1 third, 2 fifth, 3 seventh, 4 ninth).
constexpr int32_t order_upper[5] = {1, 3, 4, 2, 0};
// The root comes last, so with four voices it is left to the bass.
constexpr int32_t order_keys[5] = {1, 2, 3, 4, 0};
constexpr int32_t order_open_third[5] = {0, 1, 4, 3, 4};
constexpr int32_t order_open_fifth[5] = {0, 2, 4, 3, 4};
constexpr int32_t order_plain[5] = {0, 1, 2, 3, 4};
// Used only at size 3, which reads third, fifth and seventh.
constexpr int32_t order_rootless[5] = {1, 2, 3, 3, 4};

bool in_scale(const mc_state* s, int32_t rel_pc) {
    const int32_t len = std::clamp(s->scale_len, 0, 7);
    for (int32_t k = 0; k < len; ++k) {
        if (s->scale_pcs[k] == rel_pc) return true;
    }
    return false;
}

} // namespace

// Chords must be built in order: each takes its voice leading from the one before, and quiet
// themes also take its degree.
void mc_progression(mc_state* s) {
    const int32_t theme = theme_row(s->theme);
    const bool quiet = mc_quiet_theme(theme);
    const int32_t code = s->section_code;
    const bool seven = s->scale_len == 7;
    const bool keys_or_lofi = theme == THEME_KEYS || theme == THEME_LOFI;
    const int32_t default_size = s->scale_len < 7 ? 3 : (keys_or_lofi ? 4 : 3);
    const bool lofi7 = theme == THEME_LOFI && seven;

    int32_t carried[6];
    std::copy(std::begin(s->voicings[7]), std::end(s->voicings[7]), carried);
    // The last chord of the previous run leads into chord 0 of this one. On the first run there is
    // none, so chord 0 is placed by register alone.
    const bool have_carried = s->progression_count != 0;

    for (int32_t b = 0; b < 8; ++b) {
        int32_t d = code == 2 ? s->plan_b[b] : s->plan_a[b];
        if (!quiet && code == 3 && (b == 3 || b == 7)) d = 0;
        // Odd chords repeat the degree just stored, so each harmony of a quiet theme lasts two
        // chords.
        if (quiet && (b & 1)) d = s->chord_degree[b - 1];
        d = std::clamp(d, 0, 6);
        s->chord_degree[b] = d;

        int32_t* chord = s->chords[b];
        const int32_t root = mc_mod(s->scale_pcs[d] + s->tonic, 12);
        chord[0] = root;
        if (seven) {
            for (int32_t t = 1; t <= 4; ++t) {
                // Stacks thirds by taking every second degree, wrapping at seven: degree 4 takes
                // degrees 6, 1, 3 and 5.
                chord[t] = mc_mod(s->scale_pcs[(d + 2 * t) % 7] + s->tonic, 12);
            }
        } else {
            int32_t taken = 1 << root;
            for (int32_t t = 1; t <= 4; ++t) {
                // A shorter scale has no regular thirds, so each tone is the scale tone nearest
                // the wanted interval. The mask of taken classes keeps the tones distinct; a
                // five-tone scale is used up entirely.
                chord[t] = mc_nearest_scale_pc(s, root + wanted[t - 1], taken);
                taken |= 1 << mc_mod(chord[t], 12);
            }
        }

        int32_t bass = root;
        // Brings the root within six semitones of the centre: class 0 with centre 33 climbs to 36.
        while (bass < bassCenter[theme] - 6)
            bass += 12;
        while (bass > bassCenter[theme] + 6)
            bass -= 12;
        s->bass_notes[b] = bass;

        int32_t size = default_size;
        bool rich = false;
        if (s->style == 1) {
            size = seven ? (s->applied_mood > 650 ? 5 : 4) : default_size;
            rich = true;
        } else if (s->style == 3) {
            size = 3;
        } else if (lofi7) {
            size = s->lofi_variant == 4 ? 3 : 4;
        }
        s->chord_size[b] = size;

        int32_t velocity = (b == 0 || b == 4) ? 80 : 72;
        // Adds 0..12, giving 80..92 on chords 0 and 4 and 72..84 on the others before the lofi
        // adjustments.
        velocity += static_cast<int32_t>(mc_next(s) % 13u);
        if (theme == THEME_LOFI) {
            if (s->lofi_variant == 3) velocity += 3;
            if (s->lofi_variant == 4) velocity -= 10;
            if (s->lofi_variant == 5) velocity -= 3;
        }
        s->chord_velocity[b] = velocity;

        const int32_t* previous = b > 0 ? s->voicings[b - 1] : (have_carried ? carried : nullptr);
        const int32_t centre =
            mc_story_register(s->phrase_index) + mc_meel_voicing_center(theme, s->lofi_variant);

        const int32_t* order = order_plain;
        // Tested first, so style 1 in a seven-tone scale overrides the theme's own order.
        if (seven && (theme == THEME_LOFI || rich)) {
            order = order_upper;
        } else if (theme == THEME_KEYS && seven) {
            order = order_keys;
        } else if (theme == THEME_SPACE || theme == THEME_DAWN) {
            order = order_open_third;
        } else if (theme == THEME_MINIMAL || theme == THEME_NIGHT) {
            // Every third chord drops its root. The count moves the pattern along: chords 1, 4 and
            // 7 in one run, 0, 3 and 6 in the next.
            order = order_open_fifth;
        } else if (s->scale_len < 7 && size == 3 && mc_mod(s->progression_count + b, 3) == 1) {
            order = order_rootless;
        }

        int32_t tones[5];
        // Starts with the root, which the bass plays even when the upper voices omit it.
        int32_t mask = 1 << root;
        for (int32_t u = 0; u < size; ++u) {
            int32_t t = chord[order[u]];
            if (lofi7) {
                const bool sevenths = s->lofi_variant == 1 || s->lofi_variant == 5;
                // Both exchanges put the sixth above the root into the chord: for the seventh on
                // degree 1 in variants 1 and 5, for the fifth on degree 3 in the others. An order
                // that reads neither tone is left as it is.
                if (sevenths && order[u] == 3 && d == 1) {
                    t = mc_mod(s->scale_pcs[6] + s->tonic, 12);
                } else if (!sevenths && order[u] == 2 && d == 3) {
                    t = mc_mod(s->scale_pcs[1] + s->tonic, 12);
                }
            }
            tones[u] = t;
            mask |= 1 << mc_mod(t, 12);
        }
        s->chord_mask[b] = mask;
        // Ascending; an insertion sort, as there are at most five.
        for (int32_t u = 1; u < size; ++u)
            for (int32_t v = u; v > 0 && tones[v - 1] > tones[v]; --v)
                std::swap(tones[v - 1], tones[v]);

        int32_t* voicing = s->voicings[b];
        voicing[0] = bass;
        mc_meel_voicing(tones, size, centre, previous, voicing + 1);
        // Positions past the chord's size hold the scale tones above, so every voicing has five.
        for (int32_t u = size + 1; u <= 5; ++u) {
            // The search for the next chord compares against these voices when that chord is
            // larger, so they must hold real notes.
            int32_t n = voicing[u - 1] + 1;
            // Twelve steps cover an octave; the guard ends the loop when the scale is empty.
            for (int32_t guard = 0; guard < 12 && !in_scale(s, mc_mod(n - s->tonic, 12)); ++guard) {
                ++n;
            }
            voicing[u] = n;
        }
    }
    // Raised after the loop, so all eight chords see the same count.
    s->progression_count += 1;
}
