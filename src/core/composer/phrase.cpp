// Writes one phrase: form bookkeeping, motif rows, arrangement, chords, melody and answer line.
#include "composer/composer.h"
#include "composer/phrase_steps.h"
#include "composer/theme_kind.h"

namespace {

// Register centre per theme, MIDI.
constexpr int32_t mc_phrase_centers[THEME_COUNT] = {68, 65, 61, 67, 55, 67, 72};

// Section weight and level (percent) per section code 0..4; quiet themes use their own levels.
constexpr int32_t section_weights[5] = {0, 2, 3, 7, 4};
constexpr int32_t section_levels[5] = {88, 93, 100, 80, 66};
constexpr int32_t quiet_section_levels[5] = {88, 90, 92, 88, 80};

// Finds the phrase's section in the current form, planning a new form when this one is over.
void locate(mc_state* s, mc_phrase_ctx& x) {
    // mc_form_plan comes first because it sets the form number, route and narrative that
    // mc_harmonic_plan reads. It also moves form_start to this phrase, so a jump far ahead still
    // plans just one form.
    if (x.phrase >= s->form_start + s->form_length) {
        mc_form_plan(s, x.phrase);
        mc_harmonic_plan(s);
        mc_termus_motifs(s);
    }
    int32_t rel = x.phrase - s->form_start;
    int32_t k = 0;
    // In a form of 24 each section has 2 phrases, so rel 7 ends as section 3 with rel 1. A phrase
    // before form_start makes rel negative and stays in section 0.
    while (k < 11 && rel >= s->section_length[k]) {
        rel -= s->section_length[k];
        ++k;
    }
    x.section = k;
    x.rel = rel;
    x.code = mc_clamp(s->sections[k], 0, 4);
}

void bookkeeping(mc_state* s, const mc_phrase_ctx& x) {
    const int32_t old = s->section_code;
    s->section_code = x.code;
    s->phrase_index = x.phrase;
    s->section_weight = section_weights[x.code];
    s->section_level = x.quiet ? quiet_section_levels[x.code] : section_levels[x.code];

    // The eight chords span two phrases, so they are normally renewed on even ones. Entering or
    // leaving a contrast renews them as well, and from the second form on so does entering or
    // leaving a cadence.
    const bool contrast_edge = (x.code == 2) != (old == 2);
    const bool cadence_edge = s->form_number >= 1 && (x.code == 3) != (old == 3);
    if (mc_mod(x.phrase, 2) == 0 || s->progression_count == 0 || contrast_edge || cadence_edge)
        mc_progression(s);
}

int32_t register_centre(const mc_state* s, const mc_phrase_ctx& x) {
    int32_t c =
        mc_story_register(x.phrase) - 6 + mc_phrase_centers[x.theme] + mc_key_offset(s, x.theme);
    if (x.lofi && s->lofi_variant == 5) c += 12;
    if (x.lofi && s->lofi_variant == 2) c -= 12;
    return c;
}

// Must see the same code and motif_variant as mc_melody_slots, which compares its slots with this
// result. Returns 0 when no later slot sounds.
int32_t cadence_slot(const mc_state* s, int32_t code) {
    for (int32_t i = 15; i >= 1; --i)
        if (mc_variant_role(s, code, i, s->motif_variant) != 0) return i;
    return 0;
}

} // namespace

void mc_phrase(mc_state* s, int32_t phrase) {
    mc_phrase_ctx x{};
    x.phrase = phrase < 0 ? 0 : phrase;
    x.theme = mc_clamp(s->theme, THEME_KEYS, THEME_DAWN);
    x.quiet = mc_quiet_theme(x.theme);
    x.lofi = x.theme == THEME_LOFI;
    x.half = x.phrase % 2;
    x.chord_base = 4 * x.half;
    // Saved now because last_note is overwritten further down.
    x.previous_last = x.phrase != 0 ? s->last_note : -1;

    locate(s, x);
    mc_phrase_motifs(s, x);
    mc_phrase_arrangement(s, x);
    bookkeeping(s, x);
    mc_phrase_variant(s, x);

    x.centre = register_centre(s, x);
    x.cad = cadence_slot(s, x.code);
    int32_t start = x.centre;
    if (x.phrase != 0)
        start = s->last_note;
    else if (x.quiet)
        start = x.centre - mc_mod(x.centre - s->tonic, 12); // the tonic in centre - 11 .. centre

    const int32_t last_placed = mc_melody_slots(s, x, start);
    mc_melody_expression(s, x);

    // With a style set, last_note is left alone because mc_melody_intent starts from it. The slot
    // pass above has still run and drawn from the generator.
    if (s->style == 0)
        s->last_note = last_placed;
    else
        mc_melody_intent(s, x);

    const double step =
        static_cast<double>(s->origin_step) + static_cast<double>(s->units) * x.phrase * 16.0;
    const mc_dev_position dev = mc_development(s, step);
    // Without a style, phrases 0 to 11 stay as written. Development runs after last_note is stored
    // and updates it again.
    if (dev.transform != 0 && !(x.phrase <= 11 && s->style == 0))
        mc_melody_develop(s, x, dev.transform);

    mc_register_pass(s, x);
    mc_answer_line(s, x);
}
