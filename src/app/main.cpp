// Entry point. The window arrives with the session; until then Selvo checks that its sound
// engine renders and says that the window is not there yet.
#include <cstdio>
#include <vector>

#include "selvo/sound.h"

int main() {
    sound_engine* engine = sound_create(48000.0);
    if (!engine) {
        std::fputs("Selvo: не удалось запустить звуковое ядро.\n", stderr);
        return 1;
    }
    std::vector<float> left(512), right(512);
    sound_render(engine, left.data(), right.data(), 512);
    sound_destroy(engine);
    std::puts("Selvo: звуковое ядро готово. Окно приложения появится в следующих версиях.");
    return 0;
}
