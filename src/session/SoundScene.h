#pragma once
// The four scenes of the studio, each a ready-made sound. The sleep scene also drives the
// listening records of the sleep log.
#include "model/Mix.h"

#include <QString>
#include <array>
#include <optional>

namespace selvo {

enum class SoundScene { focus, relax, sleep, flow };

inline constexpr std::array<SoundScene, 4> allSoundScenes{SoundScene::focus, SoundScene::relax,
                                                          SoundScene::sleep, SoundScene::flow};

// "Фокус", "Выдох", "Сон", "Поток": also the stored form.
QString rawValue(SoundScene scene);
// Exactly the four raw values; anything else gives no scene.
std::optional<SoundScene> soundSceneFromRawValue(const QString& raw);

// The scene's preset, a legacy mix; the focus preset is the default mix.
Mix sceneMix(SoundScene scene);

struct SceneColor {
    double red, green, blue; // sRGB, opacity 1
};
SceneColor sceneColor(SoundScene scene);

} // namespace selvo
