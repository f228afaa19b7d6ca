/*
 * Converts modes to and from text and JSON; the JSON forms go through the text ones, so both
 * accept the same names.
 */
#include "model/SoundMode.h"

#include "model/RawValue.h"

namespace selvo {

namespace {
// Read by modeIndex, so the order must match the enum.
constexpr std::array<const char*, 8> rawValues{"gather", "flow",  "energize", "unwind",
                                               "sleep",  "depth", "space",    "threshold"};
} // namespace

QString rawValue(SoundMode mode) {
    return QString::fromLatin1(rawValues[static_cast<std::size_t>(modeIndex(mode))]);
}

std::optional<SoundMode> soundModeFromRawValue(const QString& raw) {
    return fromRawValue(allSoundModes, raw);
}

std::optional<SoundMode> soundModeFromJson(const QJsonValue& v) {
    // toString() gives an empty string for other types, so the type is tested first.
    if (!v.isString()) return std::nullopt;
    return soundModeFromRawValue(v.toString());
}

QJsonValue toJson(SoundMode mode) {
    return rawValue(mode);
}

} // namespace selvo
