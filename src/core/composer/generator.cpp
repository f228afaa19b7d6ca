// The composer's two generators: the stateful xorshift draw and the stateless seed mixer.
#include "composer/composer.h"
#include "dsp/xorshift.h"

uint32_t mc_next(mc_state* s) {
    return xorshift32(s->rng);
}

uint32_t mix32(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}
