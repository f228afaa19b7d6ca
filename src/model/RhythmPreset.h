#pragma once
// The beat presets of the rhythm controls. The raw value is also the label; what each preset
// sets, and which one a mix matches, belongs to the session.
#include <QString>
#include <array>
#include <optional>

namespace selvo {

enum class RhythmPreset { off, delta, theta, alpha, beta, pulse, heart };

inline constexpr std::array<RhythmPreset, 7> allRhythmPresets{
    RhythmPreset::off,  RhythmPreset::delta, RhythmPreset::theta, RhythmPreset::alpha,
    RhythmPreset::beta, RhythmPreset::pulse, RhythmPreset::heart};

// "Без ритма", "Дельта", ...: the label and the preset's identifier in lists.
QString rawValue(RhythmPreset preset);
// Only the exact label; the case name ("theta") gives nothing.
std::optional<RhythmPreset> rhythmPresetFromRawValue(const QString& raw);

} // namespace selvo
