/*
 * Fills a table of function pointers for the core linked into this program or for one loaded from
 * a module with dlopen, so callers drive both through the same `core_api`. The linked table and
 * the reference lookup are function-local statics, made on first use and kept from then on.
 * `full_mix` works through such a table, so the same settings reach whichever core it is given.
 */
#include "reference_core.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

template <class F> bool bind(void* module, const char* symbol, F& f) {
    f = reinterpret_cast<F>(dlsym(module, symbol));
    return f != nullptr;
}

} // namespace

const core_api* load_core(const char* path, const char* name) {
    // Local symbols and deep binding: the module's core never mixes with the one linked here.
    void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
    if (!module) {
        std::fprintf(stderr, "core not loaded: %s\n", dlerror());
        return nullptr;
    }
    core_api api{};
    api.name = name;
    // The chain stops at the first missing symbol. A table is handed out only with all eight
    // functions bound, so callers need no null check for each pointer.
    const bool all =
        bind(module, "sound_create", api.create) && bind(module, "sound_set", api.set) &&
        bind(module, "sound_set_drum_design", api.set_drum_design) &&
        bind(module, "sound_set_musical_intent", api.set_musical_intent) &&
        bind(module, "sound_set_voice_duck", api.set_voice_duck) &&
        bind(module, "sound_get_music_step", api.get_music_step) &&
        bind(module, "sound_render", api.render) && bind(module, "sound_destroy", api.destroy);
    if (!all) {
        std::fprintf(stderr, "core %s lacks part of the interface\n", path);
        return nullptr;
    }
    return new core_api(api); // kept for the program's life, like the module
}

const core_api& current_core() {
    static const core_api api{"current",
                              sound_create,
                              sound_set,
                              sound_set_drum_design,
                              sound_set_musical_intent,
                              sound_set_voice_duck,
                              sound_get_music_step,
                              sound_render,
                              sound_destroy};
    return api;
}

const core_api* reference_core() {
    // The lambda runs once: a failed load is remembered as null and not tried again, and a later
    // change of the environment variable has no effect.
    static const core_api* api = [] {
        const char* path = std::getenv("SELVO_REFERENCE_CORE");
#ifdef SELVO_REFERENCE_CORE
        // A variable that is set but empty counts as unset here.
        if (!path || !*path) path = SELVO_REFERENCE_CORE;
#endif
        return path && *path ? load_core(path, "reference") : nullptr;
    }();
    return api;
}

void full_mix(const core_api& c, sound_engine* e, int theme) {
    for (int id : {0, 1, 2, 3, 4, 5, 6, 11, 12, 13})
        c.set(e, id, 1.0f);
    c.set(e, 15, static_cast<float>(theme));
    for (int id = 18; id <= 33; ++id)
        c.set(e, id, 1.0f);
}
