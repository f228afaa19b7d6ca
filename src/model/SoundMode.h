#pragma once
// The ready-made listening purposes of the mode home screen. Everything a mode stands for lives
// in its entry of the built-in mode catalogue (ModeCatalogue.h).
#include <QJsonValue>
#include <QString>
#include <array>
#include <optional>

namespace selvo {

enum class SoundMode { gather, flow, energize, unwind, sleep, depth, space, threshold };

// Catalogue order; the position of a mode in it is its number.
inline constexpr std::array<SoundMode, 8> allSoundModes{
    SoundMode::gather, SoundMode::flow,  SoundMode::energize, SoundMode::unwind,
    SoundMode::sleep,  SoundMode::depth, SoundMode::space,    SoundMode::threshold};

constexpr int modeIndex(SoundMode mode) {
    return static_cast<int>(mode);
}

// "gather", "flow", ...: the case name, also the mode's identifier and its stored form.
QString rawValue(SoundMode mode);
// Exactly the eight raw values; anything else gives no mode.
std::optional<SoundMode> soundModeFromRawValue(const QString& raw);

// Stored as a single JSON string; an unknown or non-string value gives no mode.
std::optional<SoundMode> soundModeFromJson(const QJsonValue& v);
QJsonValue toJson(SoundMode mode);

struct ModeData;
// The mode's entry of the built-in catalogue; decoded on first use.
const ModeData& modeData(SoundMode mode);

} // namespace selvo
