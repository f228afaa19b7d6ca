#pragma once
// The ten scale choices of a mix. Scale 0 leaves the choice to the core (from the musical
// intent and the theme); the others reach the core's scale parameter unchanged.
#include <QString>
#include <array>
#include <optional>

namespace selvo {

enum class MusicScale {
    automatic,
    majorPentatonic,
    minorPentatonic,
    blues,
    dorian,
    lydian,
    wholeTone,
    harmonicMinor,
    hirajoshi,
    phrygianDominant
};

inline constexpr std::array<MusicScale, 10> allMusicScales{
    MusicScale::automatic,       MusicScale::majorPentatonic, MusicScale::minorPentatonic,
    MusicScale::blues,           MusicScale::dorian,          MusicScale::lydian,
    MusicScale::wholeTone,       MusicScale::harmonicMinor,   MusicScale::hirajoshi,
    MusicScale::phrygianDominant};

constexpr int rawValue(MusicScale scale) {
    return static_cast<int>(scale);
}

// 0 to 9; any other number gives no scale.
std::optional<MusicScale> musicScaleFromRawValue(long long raw);

// The Russian name and one-line description shown by the music controls.
QString title(MusicScale scale);
QString detail(MusicScale scale);

// The twelve key names from C upwards; entry i names the mix tonic i.
const std::array<QString, 12>& tonicNames();

} // namespace selvo
