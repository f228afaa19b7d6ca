/*
 * Converts layers to names and back; parsing tries each layer's name from the same table.
 */
#include "model/SoundLayer.h"

#include "model/RawValue.h"

namespace selvo {

namespace {
// Read by layerIndex, so a reordered entry would rename a layer.
constexpr std::array<const char*, 8> rawValues{"noise",  "rain", "ocean", "pad",
                                               "melody", "bass", "drums", "pulse"};
} // namespace

QString rawValue(SoundLayer layer) {
    return QString::fromLatin1(rawValues[static_cast<std::size_t>(layerIndex(layer))]);
}

std::optional<SoundLayer> soundLayerFromRawValue(const QString& raw) {
    return fromRawValue(allSoundLayers, raw);
}

} // namespace selvo
