// The break motif: the fixed row that lofi break sections play.
#include "composer/composer.h"

void mc_termus_motifs(mc_state* s) {
    // Four draws keep the generator in step with the rest of the piece.
    for (int32_t i = 0; i < 4; ++i)
        mc_next(s);
    for (int32_t i = 0; i < 16; ++i)
        s->motifs[4][i] = 0;
    s->motifs[4][2] = 2;  // third
    s->motifs[4][8] = 3;  // fifth
    s->motifs[4][12] = 1; // root
}
