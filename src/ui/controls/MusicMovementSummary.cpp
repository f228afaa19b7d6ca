#include "ui/controls/MusicMovementSummary.h"

#include <cmath>

namespace selvo {

QString musicMovementSummary(const Mix& mix) {
    const double c = mix.shape(SoundLayer::pad).complexity;
    for (const SoundLayer layer : musicalSoundLayers) {
        // A NaN on either side is never "more than" the tolerance.
        if (std::fabs(mix.shape(layer).complexity - c) > 0.015) return QStringLiteral("Свой микс");
    }
    if (c < 1.0 / 3.0) return QStringLiteral("Спокойно");
    if (c > 2.0 / 3.0) return QStringLiteral("Живо");
    return QStringLiteral("Умеренно");
}

} // namespace selvo
