// The answer line: two or three notes in the gaps of the melody that echo its recent contour.
#include "composer/composer.h"
#include "composer/phrase_steps.h"

namespace {

// Start slots per answer mode 0..3 (16: no start).
constexpr int32_t mc_dialogue_starts[4][3] = {{6, 10, 14}, {7, 10, 13}, {6, 12, 16}, {9, 14, 16}};
constexpr int32_t mc_dialogue_quietStarts[4][2] = {{4, 11}, {5, 12}, {4, 12}, {7, 13}};

// Answer register per theme, MIDI.
constexpr int32_t mc_dialogue_centers[THEME_COUNT] = {59, 56, 54, 58, 49, 59, 63};

// Density thresholds of the first, second and third answer note, percent.
constexpr int32_t answer_thresholds[3] = {20, 45, 70};

// Melody intervals in scale steps from the phrase's first note, captured at most four at a time.
void capture_intervals(mc_state* s, int32_t phrase) {
    // The contour is kept until a phrase number divisible by 4 or a new study, so neighbouring
    // phrases echo the same intervals.
    if (mc_mod(phrase, 4) != 0 && s->interval_count != 0 && s->interval_study == s->study) return;
    s->interval_count = 0;
    s->interval_study = s->study;
    int32_t r0 = 0;
    bool started = false;
    for (int32_t i = 0; i < 16 && s->interval_count < 4; ++i) {
        const int32_t note = s->melody[i].note;
        if (note < 0) continue;
        const int32_t rank = mc_scale_rank(s, note);
        if (!started) {
            r0 = rank;
            started = true;
        }
        // The first note always stores 0. Ranks 10, 12, 15 become 0, 2, 4, the last clamped from
        // 5.
        s->intervals[s->interval_count++] = mc_clamp(rank - r0, -4, 4);
    }
    // A melody of rests still leaves one interval, a unison.
    if (s->interval_count == 0) {
        s->intervals[0] = 0;
        s->interval_count = 1;
    }
}

// Mode 0 inverts the contour, 1 raises it a step, 2 takes every other interval and 3 reads it
// backwards. Intervals 0, 2, 4, -1 give 0, -2, -4 in mode 0 and -1, 4 in mode 3.
int32_t answer_interval(const mc_state* s, int32_t mode, int32_t k) {
    const int32_t n = mc_clamp(s->interval_count, 1, 4);
    switch (mode) {
    case 0:
        return -s->intervals[k % n];
    case 1:
        return s->intervals[k % n] + 1;
    case 2:
        return s->intervals[(2 * k) % n];
    default:
        return s->intervals[n - 1 - (k % n)];
    }
}

// The scale tone iv steps above (below) base.
int32_t interval_target(const mc_state* s, int32_t base, int32_t iv) {
    const int32_t len = s->scale_len;
    if (len < 1 || len > 7) return base;
    const int32_t rank = mc_scale_rank(s, base) + iv;
    const int32_t d = mc_mod(rank, len);
    // Removing d first makes the division exact for negative ranks too: with 7 tones, rank -1
    // gives d = 6, o = -1.
    const int32_t o = (rank - d) / len;
    return s->scale_pcs[d] + s->tonic + 12 * o;
}

// Position of a pitch class among the chord's five tones: root 1 .. ninth 5; 1 when none.
int32_t chord_role(const mc_state* s, int32_t chord, int32_t pc) {
    for (int32_t t = 0; t < 5; ++t)
        if (s->chords[chord][t] == pc) return t + 1;
    return 1;
}

} // namespace

void mc_answer_line(mc_state* s, const mc_phrase_ctx& x) {
    for (mc_line_note& n : s->answer)
        n = mc_empty_note;
    s->answer_count = 0;
    capture_intervals(s, x.phrase);
    const uint32_t mode_hash = mix32(static_cast<uint32_t>(s->seed) ^ 0x51ED270Bu);
    // The seed picks the first mode and each phrase moves on by one.
    const int32_t mode = mc_mod(static_cast<int32_t>(mode_hash % 4u) + x.phrase, 4);
    s->answer_mode = mode;
    // These codes leave the answer empty, but the intervals and mode above are already updated.
    if (x.code == 3 || x.code == 4) return;

    int32_t notes;
    const int32_t* starts;
    int32_t offset;
    int32_t velocity_base;
    int32_t cap;
    if (x.quiet) {
        notes = x.theme == THEME_NIGHT ? 1 : 2;
        starts = mc_dialogue_quietStarts[mode];
        offset = 12;
        velocity_base = 42;
        cap = mode == 2 ? 300 : 200;
    } else {
        notes = mode <= 1 ? 3 : 2;
        starts = mc_dialogue_starts[mode];
        offset = 25;
        velocity_base = 57;
        cap = mode == 2 ? 210 : (mode == 3 ? 70 : 130);
    }
    if (mode >= 2) velocity_base -= 4;

    const int32_t A =
        mc_story_register(x.phrase) - 6 + mc_dialogue_centers[x.theme] + mc_key_offset(s, x.theme);
    int32_t prev = s->last_answer_note != 0 ? s->last_answer_note : A;
    int32_t last_pos = -2;
    for (int32_t k = 0; k < notes; ++k) {
        int32_t p = starts[k];
        if (p > 15) continue;
        // Moves to a step where no melody note starts, leaving at least one step between answer
        // starts.
        while (p < 16 && (p <= last_pos + 1 || s->melody[p].note >= 0))
            ++p;
        if (p >= 16) continue;

        const int32_t iv = answer_interval(s, mode, k);
        const int32_t c = x.chord_base + p / 4;
        // The chord's third moved by octaves into A - 6 .. A + 6.
        int32_t base = s->chords[c][1];
        // Rounds up to whole octaves: with A = 60 and a third of 2, (52 + 11) / 12 = 5 octaves
        // give 62.
        if (base < A - 6) base += 12 * ((A - 6 - base + 11) / 12);
        if (base > A + 6) base -= 12 * ((base - A - 6 + 11) / 12);
        const int32_t target = interval_target(s, base, iv);

        // Picks the cheapest chord tone within an octave of both A and the previous answer; on
        // equal cost the lower note wins.
        int32_t v_best = -1;
        int32_t best_cost = 0;
        for (int32_t v = 36; v <= 88; ++v) {
            const int32_t leap = mc_abs(v - prev);
            if (v < A - 12 || v > A + 12 || leap > 12 || !((s->chord_mask[c] >> mc_mod(v, 12)) & 1))
                continue;
            int32_t cost = mc_abs(v - A) + 2 * leap + 7 * mc_abs(v - target);
            // A repeated note is penalised unless the contour itself asks for a unison.
            if (v == prev && k > 0 && iv != 0) cost += 10;
            // Adds 8 at a leap of 6, rising to 56 at 12.
            if (leap >= 6) cost += 8 * leap - 40;
            if (v_best < 0 || cost < best_cost) {
                v_best = v;
                best_cost = cost;
            }
        }
        const int32_t v = v_best >= 0 ? v_best : base;

        int32_t j = p + 1;
        while (j < 16 && s->melody[j].note < 0)
            ++j;
        // Hundredths of a step from the delayed start to the next melody note or the phrase's end.
        // From step 6 to an undelayed note at 8 with offset 25, the gap is 175 and the length 155
        // before the cap.
        const int32_t gap = 100 * (j - p) - offset + (j < 16 ? s->melody[j].delay : 0);
        // A skipped note leaves last_pos and prev alone, and later notes keep the threshold of
        // their own k.
        if (gap < 45) continue;

        const int32_t length = gap - 20;
        s->answer[p] = {v,
                        0,
                        answer_thresholds[k],
                        chord_role(s, c, mc_mod(v, 12)),
                        velocity_base + (k == 0 ? 3 : 0),
                        length < cap ? length : cap,
                        offset};
        ++s->answer_count;
        last_pos = p;
        prev = v;
    }
    // An empty answer keeps the old note, so the next phrase still leads on from it.
    if (s->answer_count != 0) s->last_answer_note = prev;
}
