// Shared helpers for the core tests: an owned engine and block rendering.
#pragma once

#include <memory>
#include <vector>

#include "engine.h"

struct engine_deleter {
    void operator()(sound_engine* e) const { sound_destroy(e); }
};
using engine_ptr = std::unique_ptr<sound_engine, engine_deleter>;

inline engine_ptr make_engine(double rate = 44100.0) {
    return engine_ptr(sound_create(rate));
}

struct stereo {
    std::vector<float> left;
    std::vector<float> right;
};

// Renders `frames` frames in blocks of `block`.
inline stereo render(sound_engine* e, size_t frames, size_t block = 512) {
    stereo out{std::vector<float>(frames), std::vector<float>(frames)};
    for (size_t at = 0; at < frames; at += block) {
        const size_t n = std::min(block, frames - at);
        sound_render(e, out.left.data() + at, out.right.data() + at, static_cast<uint32_t>(n));
    }
    return out;
}
