#pragma once
// The 37 values the session writes into the synthesis core, computed from what the session
// holds at one moment. Pure: the same inputs always give the same values, with or without a core.
#include "model/Mix.h"

#include <array>
#include <optional>

namespace selvo {

enum class CoreParameter {
    masterGain = 0,
    noise = 1,
    rain = 2,
    ocean = 3,
    pad = 4,
    binaural = 5,
    pulse = 6,
    carrier = 7,
    beat = 8,
    pulseRate = 9,
    brightness = 10,
    melody = 11,
    bass = 12,
    drums = 13,
    musicTempo = 14,
    theme = 15,
    rhythmMode = 16,
    character = 17,
    firstLayerShape = 18, // 18 + 2k complexity, 19 + 2k warmth of layer k
    scale = 34,
    tonic = 35,
    seed = 36,
};

inline constexpr int coreParameterCount = 37;

// The balance split into the share of the ambience and of the music: each is full up to the
// middle and falls to 0 at its far end.
struct BalanceShares {
    double ambience = 1.0;
    double music = 1.0;

    static BalanceShares of(double balance);
};

struct ParameterInputs {
    Mix mix;                // the effective mix, legacy shapes already made explicit
    double character = 0.5; // effective character
    double balance = 0.5;   // effective balance: 0 ambience only, 1 music only
    double volume = 0.5;
    bool playing = false;
    double fadeFactor = 1.0;
    std::optional<double> dayLevel; // the daily rhythm's combined level while it is active
    bool rainOutside = false;       // following the weather and it rains
    std::optional<double> journeyBeat;
    double pulseRate = 70.0;  // the heart's rate when it leads, else the mix's bpm
    double musicTempo = 64.0; // the tempo the heart follower gave
};

struct SessionParameters {
    // Kept in double so that an offline render can take them unrounded; the core takes floats.
    std::array<double, coreParameterCount> values{};

    float operator[](int id) const { return float(values[static_cast<std::size_t>(id)]); }
    float operator[](CoreParameter p) const { return (*this)[static_cast<int>(p)]; }
    float complexity(SoundLayer layer) const { return (*this)[18 + 2 * layerIndex(layer)]; }
    float warmth(SoundLayer layer) const { return (*this)[19 + 2 * layerIndex(layer)]; }

    static SessionParameters compute(const ParameterInputs& in);
};

} // namespace selvo
