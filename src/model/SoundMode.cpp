#include "model/SoundMode.h"

namespace selvo {

namespace {
constexpr std::array<const char*, 8> rawValues{"gather", "flow",  "energize", "unwind",
                                               "sleep",  "depth", "space",    "threshold"};
} // namespace

QString rawValue(SoundMode mode) {
    return QString::fromLatin1(rawValues[static_cast<std::size_t>(modeIndex(mode))]);
}

std::optional<SoundMode> soundModeFromRawValue(const QString& raw) {
    for (SoundMode mode : allSoundModes)
        if (raw == QLatin1String(rawValues[static_cast<std::size_t>(modeIndex(mode))])) return mode;
    return std::nullopt;
}

std::optional<SoundMode> soundModeFromJson(const QJsonValue& v) {
    if (!v.isString()) return std::nullopt;
    return soundModeFromRawValue(v.toString());
}

QJsonValue toJson(SoundMode mode) {
    return rawValue(mode);
}

} // namespace selvo
