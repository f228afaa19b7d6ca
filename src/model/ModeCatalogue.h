#pragma once
// The built-in mode catalogue: what every sound mode stands for (titles, theme, tempo, levels,
// default tuning, the arc of the modes that develop over time), the binaural tone of the mode
// recipe and the seed range. Decoded once from the embedded modes.json and never changed.
#include "model/ModeTuning.h"
#include "model/SoundMode.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace selvo {

// One point of a mode's arc; also the arc's value at a moment (ModeRecipe::frame).
struct ModeFrame {
    double at = 0.0;     // position in the arc, 0 to 1
    double tempo = 1.0;  // factor on the base tempo
    double melody = 1.0; // factor on the melody level
    double pad = 1.0;    // factor on the pad level
    double motion = 1.0; // factor on the pulse level and on pad and melody complexity
    double beat = 6.0;   // binaural beat, Hz

    friend bool operator==(const ModeFrame&, const ModeFrame&) = default;
};

struct ModeData {
    QString id;              // SoundMode raw value
    QString title;           // Russian name of the mode
    QString detail;          // one Russian line describing the sound
    QString icon;            // symbol name of the mode's icon
    QString category;        // Russian group heading of the mode screen
    int theme = 0;           // MusicTheme number
    int scale = 0;           // MusicScale number
    double tempo = 0.0;      // base music tempo, beats per minute
    double drumsMax = 0.0;   // drums level at full rhythm tuning
    double pulseMax = 0.0;   // pulse level at full rhythm tuning and full arc motion
    double duration = 0.0;   // length of the arc in seconds; 0: no arc
    std::vector<int> tonics; // candidate pitch classes, chosen by seed
    // Music layer levels; a name missing from the catalogue's "levels" counts as 0.
    struct Levels {
        double pad = 0.0;
        double melody = 0.0;
        double bass = 0.0;
        friend bool operator==(const Levels&, const Levels&) = default;
    };
    // Nature layer levels at full nature tuning; a missing name in "natureMax" counts as 0.
    struct NatureMax {
        double noise = 0.0;
        double rain = 0.0;
        double ocean = 0.0;
        friend bool operator==(const NatureMax&, const NatureMax&) = default;
    };
    Levels levels;
    NatureMax natureMax;
    ModeTuning defaultTuning;
    std::vector<ModeFrame> keyframes; // empty without an arc

    bool hasArc() const { return duration > 0.0; }

    friend bool operator==(const ModeData&, const ModeData&) = default;
};

struct ModeCatalogData {
    struct Stereo {
        double level = 0.0;        // binaural layer level with headphones
        double beat = 0.0;         // beat in Hz of a mode without an arc
        int carrierMidiOctave = 0; // note number added to the tonic to give the carrier

        friend bool operator==(const Stereo&, const Stereo&) = default;
    };

    std::vector<ModeData> modes; // catalogue order
    Stereo binaural;
    std::int64_t seedModulus = 1; // seeds are 0 to seedModulus - 1
    std::int64_t seedStep = 0;    // how far a new composition moves the seed

    // The first entry whose id is the mode's raw value; nullptr when there is none.
    const ModeData* find(SoundMode mode) const;
    // The seed of a new composition: the current seed clamped into range, moved by seedStep,
    // wrapped round the range.
    std::int64_t nextSeed(std::int64_t seed) const;

    friend bool operator==(const ModeCatalogData&, const ModeCatalogData&) = default;
};

class ModeCatalog {
  public:
    // The built-in catalogue, decoded on the first call (thread-safe) and kept for the life of
    // the program. A built-in text that fails to decode stops the program.
    static const ModeCatalogData& data();

    // Decodes a catalogue text. Only the members above are read and all are required; other
    // members are ignored. Beyond the JSON types it rejects what would make a recipe fail: a
    // mode without an entry, an empty or out-of-range tonic list, a theme or scale that names
    // nothing, a seed range that does not fit a mix. nullopt, with the reason in `error`.
    static std::optional<ModeCatalogData> decode(const QByteArray& text, QString* error = nullptr);
};

} // namespace selvo
