/* Selvo synthesis core: a self-contained engine that renders stereo float audio from a small
 * set of parameters. One handle is one engine for one sample rate. Bad calls are ignored and
 * out-of-range values clamped; nothing is reported. */
#ifndef SELVO_SOUND_H
#define SELVO_SOUND_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The engine; its layout is private. */
typedef struct sound_engine sound_engine;

/* Creates an engine for `sample_rate` (8000 to 384000 Hz, both allowed); null for any other
 * rate or when memory is short. Master gain starts at 0, so a new engine is silent.
 * Thread: control, not overlapping any other call on the handle. Allocates: once. */
sound_engine* sound_create(double sample_rate);

/* Writes parameter `id` (0 to 36) after clamping; ids out of range and non-finite values are
 * ignored. Takes effect at the next render call.
 * Thread: control (one writer). Allocates: never. */
void sound_set(sound_engine* engine, int32_t id, float value);

/* Publishes a drum design: mode 0 automatic, 1 map (x, y in 0 to 1), 2 own pattern (16-step
 * masks). Taken over at the next bar start; dropped while another publication is under way.
 * Thread: control (one writer). Allocates: never. */
void sound_set_drum_design(sound_engine* engine, int32_t mode, uint16_t kick, uint16_t snare,
                           uint16_t hat, float x, float y);

/* Publishes the musical intent: style 0 to 4, mood 0 to 1. Applied at the next bar start.
 * Thread: control (one writer). Allocates: never. */
void sound_set_musical_intent(sound_engine* engine, int32_t style, float mood);

/* Gain for the music while a voice speaks, clamped to 0.1 to 1; smoothed by the render.
 * Thread: control (one writer). Allocates: never. */
void sound_set_voice_duck(sound_engine* engine, float duck);

/* Index of the eighth-note step now playing (0 after a theme change); 0 for a null handle.
 * Thread: any. Allocates: never. */
int64_t sound_get_music_step(const sound_engine* engine);

/* Renders `frames` samples into each of the two channel buffers. Null pointers make it a no-op.
 * Thread: audio (one at a time). Allocates: never; takes no lock. */
void sound_render(sound_engine* engine, float* left, float* right, uint32_t frames);

/* Releases the engine; null is accepted. Must not overlap any other call on the handle.
 * Thread: control. Allocates: never (frees). */
void sound_destroy(sound_engine* engine);

#ifdef __cplusplus
}
#endif

#endif
