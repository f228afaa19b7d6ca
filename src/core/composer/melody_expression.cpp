// Start offsets, lengths, legato and final velocities of the melody notes.
#include "composer/composer.h"
#include "composer/phrase_steps.h"

namespace {

// Lofi start offsets [flag][half][slot], percent of a slot.
constexpr int32_t mc_lofi_expression_offsets[2][2][16] = {
    {{0, 50, 0, 0, 0, 50, 0, 0, 0, 50, 0, 0, 0, 50, 0, 0},
     {50, 50, 0, 0, 0, 50, 0, 0, 0, 50, 0, 0, 50, 0, 0, 0}},
    {{50, 0, 50, 0, 50, 0, 50, 0, 50, 0, 50, 0, 50, 0, 50, 0},
     {50, 0, 50, 0, 50, 0, 50, 0, 50, 0, 50, 0, 50, 0, 0, 0}},
};

// Lofi gates [flag][half][slot], length in percent of a slot.
constexpr int32_t mc_lofi_expression_gates[2][2][16] = {
    {{100, 50, 50, 100, 100, 50, 50, 75, 100, 50, 50, 100, 100, 150, 100, 100},
     {100, 50, 50, 75, 100, 50, 50, 100, 100, 50, 50, 100, 50, 100, 150, 100}},
    {{50, 50, 50, 75, 100, 100, 50, 75, 50, 50, 50, 75, 50, 50, 100, 100},
     {50, 50, 50, 75, 50, 50, 50, 75, 50, 50, 100, 100, 50, 100, 100, 100}},
};

// Per lofi variant 0..5: added delay (percent of a slot) and length scale (percent).
constexpr int32_t mc_lofi_expression_delays[6] = {4, 6, 12, 0, 4, 0};
constexpr int32_t mc_lofi_expression_lengths[6] = {100, 110, 90, 85, 130, 80};

// Delay per theme by position in the chord span, percent of a slot (lofi row unused).
constexpr int32_t mc_theme_expression_offsets[THEME_COUNT][4] = {
    {0, 50, 0, 0},  {0, 0, 0, 0},   {4, 8, 3, 12},  {0, 50, 0, 50},
    {8, 12, 4, 16}, {0, 50, 0, 50}, {6, 10, 2, 14},
};

// Held length of an anchored note in the quiet themes, percent of a slot.
int32_t quiet_anchor_length(int32_t theme) {
    return theme == THEME_SPACE ? 600 : (theme == THEME_NIGHT ? 560 : 520);
}

int32_t next_note_slot(const mc_state* s, int32_t i) {
    for (int32_t j = i + 1; j < 16; ++j)
        if (s->melody[j].note >= 0) return j;
    return -1;
}

// Offsets and lengths from the expression tables; the lengths are kept because lofi legato
// may not outgrow its gate by more than 60.
void offsets_and_lengths(mc_state* s, const mc_phrase_ctx& x, int32_t* gate_lengths) {
    const int32_t f = (s->lofi_variant == 1 || s->lofi_variant == 5) ? 1 : 0;
    const int32_t lv = mc_clamp(s->lofi_variant, 0, 5);
    const bool cadence_variation = x.code == 1;
    int32_t last = -1;
    for (int32_t i = 0; i < 16; ++i) {
        mc_line_note& n = s->melody[i];
        if (n.note < 0) continue;
        const bool cad = i == x.cad;
        int32_t delay;
        int32_t length;
        if (x.lofi) {
            delay = mc_lofi_expression_delays[lv] + mc_lofi_expression_offsets[f][x.half][i];
            length = mc_lofi_expression_lengths[lv] * mc_lofi_expression_gates[f][x.half][i] / 100;
        } else {
            delay = mc_theme_expression_offsets[x.theme][i & 3];
            if (x.quiet) {
                length = n.anchor ? quiet_anchor_length(x.theme) : 220;
                if (cad && cadence_variation) length = (length < 560 ? length : 560) + 40;
            } else if (x.theme == THEME_MINIMAL) {
                length = cad ? 90 : ((i & 1) ? 34 : 52);
            } else if (x.theme == THEME_DESERT) {
                constexpr int32_t desert[4] = {85, 40, 120, 40};
                length = cad ? 200 : desert[i & 3];
            } else {
                length = cad ? 200 : ((i & 3) == 1 ? 135 : 55);
            }
            if (!x.quiet && cad && cadence_variation) length += 20;
        }
        if ((i & 3) != 0 && delay < 20 && (last < 0 || i - last > 1)) delay = 0;
        if (!cad && last >= 0 && n.note == s->melody[last].note && delay < 51) delay += 4;
        n.delay = delay;
        n.length = length;
        gate_lengths[i] = length;
        last = i;
    }
}

// Keys, lofi, minimal and desert: notes reach toward the next one.
int32_t legato_length(const mc_state* s, const mc_phrase_ctx& x, int32_t i, int32_t gate_length) {
    const bool minimal = x.theme == THEME_MINIMAL;
    const bool desert = x.theme == THEME_DESERT;
    const mc_line_note& n = s->melody[i];
    const int32_t j = next_note_slot(s, i);
    int32_t length;
    if (j == i + 1) {
        const int32_t d = mc_abs(s->melody[j].note - n.note);
        const int32_t a = minimal ? -65 : (desert ? -18 : -10);
        int32_t o = 0;
        if (d == 0)
            o = minimal ? -20 : -30;
        else if (d > 4)
            o = minimal ? -15 : -20;
        length = 100 + a + o + (s->melody[j].delay - n.delay);
        if (minimal && length > 72) length = 72;
    } else if (j > i + 1) {
        const int32_t b = minimal ? -50 : (desert ? -55 : -40);
        length = 100 * (j - i) + b + (s->melody[j].delay - n.delay);
        if (minimal && length > 100) length = 100;
        if (x.lofi && length > gate_length + 60) length = gate_length + 60;
    } else {
        const int32_t e = minimal ? -20 : (desert ? -30 : -25);
        length = 100 * (16 - i) + e - n.delay;
        const int32_t cap = i == 15 ? 72 : 100;
        if (minimal && length > cap) length = cap;
    }
    return mc_clamp(length, 25, 220);
}

// The quiet themes: anchors breathe with the distance to the next note.
int32_t quiet_length(const mc_state* s, int32_t i) {
    const mc_line_note& n = s->melody[i];
    const int32_t j = next_note_slot(s, i);
    const int32_t k = j >= 0 ? j - i : 16 - i;
    const int32_t d = j >= 0 ? mc_abs(s->melody[j].note - n.note) : 0;
    if (n.anchor && n.length >= 520) {
        int32_t length = n.length;
        if (k > 3) length += 24;
        if (d > 4) length -= 24;
        return mc_clamp(length, 520, 600);
    }
    if (k <= 2) return d > 4 ? 200 : 220;
    return n.length;
}

} // namespace

void mc_melody_expression(mc_state* s, const mc_phrase_ctx& x) {
    int32_t gate_lengths[16] = {};
    offsets_and_lengths(s, x, gate_lengths);

    bool first = true;
    for (int32_t i = 0; i < 16; ++i) {
        mc_line_note& n = s->melody[i];
        if (n.note < 0) continue;
        n.length = x.quiet ? quiet_length(s, i) : legato_length(s, x, i, gate_lengths[i]);
        if (first)
            n.velocity += 4;
        else if (i == x.cad)
            n.velocity -= 5;
        n.velocity = mc_clamp(n.velocity, 38, 96);
        first = false;
    }
}
