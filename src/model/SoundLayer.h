#pragma once
// The eight layers of a sound. Their order is the layer index everywhere: core parameters
// 18 + 2k and 19 + 2k, the layer list of a portable mix, every per-layer loop.
#include <QString>
#include <array>
#include <optional>

namespace selvo {

enum class SoundLayer { noise, rain, ocean, pad, melody, bass, drums, pulse };

inline constexpr std::array<SoundLayer, 8> allSoundLayers{
    SoundLayer::noise,  SoundLayer::rain, SoundLayer::ocean, SoundLayer::pad,
    SoundLayer::melody, SoundLayer::bass, SoundLayer::drums, SoundLayer::pulse};

// The musical layers, in the order every caller visits them.
inline constexpr std::array<SoundLayer, 4> musicalSoundLayers{SoundLayer::pad, SoundLayer::melody,
                                                              SoundLayer::bass, SoundLayer::drums};

constexpr int layerIndex(SoundLayer layer) {
    return static_cast<int>(layer);
}

constexpr bool isMusical(SoundLayer layer) {
    return layer == SoundLayer::pad || layer == SoundLayer::melody || layer == SoundLayer::bass ||
           layer == SoundLayer::drums;
}

// "noise", "rain", ...: also the layer's identifier in lists.
QString rawValue(SoundLayer layer);
// Exactly the eight raw values; anything else gives no layer.
std::optional<SoundLayer> soundLayerFromRawValue(const QString& raw);

} // namespace selvo
