// Choice of the motif variant, with a ring of fingerprints that keeps recent variants from
// returning too soon.
#include "composer/composer.h"
#include "composer/phrase_steps.h"

namespace {

// 32-bit FNV-1a over the sixteen roles of one variant.
uint32_t fingerprint(const mc_state* s, int32_t code, int32_t variant) {
    uint32_t fp = 0x811C9DC5u;
    // Hashes the roles as they sound, not the variant number. Variant 2 of a motif without role 5
    // therefore has the same fingerprint as variant 0.
    for (int32_t i = 0; i < 16; ++i)
        fp = (fp ^ static_cast<uint32_t>(mc_variant_role(s, code, i, variant))) * 0x01000193u;
    return fp;
}

} // namespace

void mc_phrase_variant(mc_state* s, const mc_phrase_ctx& x) {
    const int32_t n = mc_clamp(s->motif_hash_count, 0, 8);
    const bool free_choice = x.lofi && (x.code == 3 || x.code == 4);
    int32_t winner = 0;
    int32_t best = 0;
    uint32_t winner_fp = 0;
    for (int32_t v = 0; v < 8; ++v) {
        const uint32_t fp = fingerprint(s, x.code, v);
        int32_t sum = 0;
        // Newest entry first: with a full ring a match weighs 9 for the last phrase, down to 2 for
        // the oldest.
        for (int32_t j = 0; j < n; ++j)
            if (s->motif_hashes[mc_mod(s->motif_hash_index - 1 - j, 8)] == fp) sum += n + 1 - j;
        // Drawn for every variant, even when the score is then replaced, so each phrase takes
        // eight draws.
        const uint32_t r = mc_next(s);
        int32_t score = static_cast<int32_t>(r % 9u) + 12 * sum;
        // 15 exceeds the random 0..8, so these variants win only when 0..2 all carry repeats.
        if (v >= 3 && (x.rel == 0 || x.code == 4)) score += 15;
        // Without a free choice variant 0 wins, and is still recorded below.
        if (!free_choice) score = v == 0 ? 0 : 1000 + v;
        if (v == 0 || score < best) {
            best = score;
            winner = v;
            winner_fp = fp;
        }
    }
    s->motif_variant = winner;
    const int32_t at = mc_mod(s->motif_hash_index, 8);
    s->motif_hashes[at] = winner_fp;
    s->motif_hash_index = (at + 1) % 8;
    if (s->motif_hash_count < 8) s->motif_hash_count = n + 1;
}
