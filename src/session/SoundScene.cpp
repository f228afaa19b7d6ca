#include "session/SoundScene.h"

#include "model/RawValue.h"

namespace selvo {

namespace {

struct ScenePreset {
    const char* raw;
    double noise, rain, ocean, pad, pulse, beat, bpm, brightness, melody, bass, drums, tempo;
    int theme;
    SceneColor color;
};

// Levels 0 to 1, beat in Hz, bpm and tempo in beats per minute, theme number, colour in sRGB.
constexpr std::array<ScenePreset, 4> presets{{
    {"Фокус", 0.48, 0.18, 0, 0.35, 0, 10, 70, 0.25, 0.38, 0.22, 0, 64, 0, {0.72, 0.85, 0.57}},
    {"Выдох", 0.18, 0.12, 0.6, 0.45, 0, 10, 70, 0.2, 0.25, 0.18, 0, 58, 2, {0.64, 0.81, 0.91}},
    {"Сон", 0.65, 0.25, 0.15, 0.1, 0, 3, 70, 0.05, 0.08, 0.1, 0, 40, 4, {0.73, 0.67, 0.94}},
    {"Поток", 0.12, 0.1, 0.25, 0.7, 0.25, 8, 80, 0.5, 0.55, 0.35, 0.25, 78, 1, {0.94, 0.73, 0.48}},
}};

const ScenePreset& preset(SoundScene scene) {
    return presets[static_cast<std::size_t>(scene)];
}

} // namespace

QString rawValue(SoundScene scene) {
    return QString::fromUtf8(preset(scene).raw);
}

std::optional<SoundScene> soundSceneFromRawValue(const QString& raw) {
    return fromRawValue(allSoundScenes, raw);
}

Mix sceneMix(SoundScene scene) {
    const ScenePreset& p = preset(scene);
    Mix m; // binaural, carrier, rhythm mode, shapes, key and seed are shared by all four
    m.noise = p.noise;
    m.rain = p.rain;
    m.ocean = p.ocean;
    m.pad = p.pad;
    m.pulse = p.pulse;
    m.beat = p.beat;
    m.bpm = p.bpm;
    m.brightness = p.brightness;
    m.melody = p.melody;
    m.bass = p.bass;
    m.drums = p.drums;
    m.tempo = p.tempo;
    m.theme = p.theme;
    return m;
}

SceneColor sceneColor(SoundScene scene) {
    return preset(scene).color;
}

} // namespace selvo
