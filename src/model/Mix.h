#pragma once
// The complete description of one sound: the levels of the eight layers and the binaural tone,
// frequencies, tempo, theme, key and seed, and one shape per layer. Every writer of a sound
// produces a Mix; the session turns it into the core's parameters.
//
// Legacy mixes (shapeVersion 0 or less) predate editable shapes: their noise warmth is read as
// 1 - brightness, whatever noiseShape holds. Once a shape is set, shapes are authoritative and
// setShape keeps brightness = 1 - noise warmth.
#include "model/LayerShape.h"
#include "model/SoundLayer.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cstdint>
#include <optional>

namespace selvo {

struct Mix {
    // Seeds run from 0 to seedCount - 1 (2^20 of them).
    static constexpr std::int64_t seedCount = 1048576;

    double noise = 0.48;
    double rain = 0.18;
    double ocean = 0.0;
    double pad = 0.35;
    double binaural = 0.0;
    double pulse = 0.0;
    double carrier = 180.0; // Hz
    double beat = 10.0;     // Hz
    double bpm = 70.0;      // pulse rate
    double brightness = 0.25;
    double melody = 0.38;
    double bass = 0.22;
    double drums = 0.0;
    double tempo = 64.0;     // music, beats per minute
    double theme = 0.0;      // MusicTheme number, held as a real
    double rhythmMode = 0.0; // 0 binaural, 1 isochronic
    LayerShape noiseShape{0.0, 0.75};
    LayerShape rainShape{0.5, 0.5};
    LayerShape oceanShape{0.5, 0.5};
    LayerShape padShape{0.5, 0.5};
    LayerShape melodyShape{0.5, 0.5};
    LayerShape bassShape{0.5, 0.5};
    LayerShape drumsShape{0.5, 0.5};
    LayerShape pulseShape{0.0, 0.5};
    int scale = 0;  // MusicScale number; 0 automatic
    int tonic = -1; // pitch class; -1 lets the theme choose
    int seed = 1;
    int shapeVersion = 0; // 0 legacy, 1 shapes authoritative

    // All 28 fields; reals compare as reals (a NaN makes a mix unequal to itself, -0 == 0).
    friend bool operator==(const Mix&, const Mix&) = default;

    bool isLegacy() const { return shapeVersion <= 0; }

    // The level field of a layer ("noise" -> noise, ...), stored as given.
    double level(SoundLayer layer) const;
    void setLevel(SoundLayer layer, double value);

    // The shape as everyone reads it: on a legacy mix the noise warmth is 1 - brightness.
    LayerShape shape(SoundLayer layer) const;
    // The stored field itself, for writers that keep the coupling themselves.
    const LayerShape& storedShape(SoundLayer layer) const;
    LayerShape& storedShape(SoundLayer layer);
    // The noise warmth under the legacy rule.
    double noiseWarmth() const;

    // Cleans the shape, stores it, couples brightness for the noise layer and makes the mix
    // shape-authoritative; on a legacy mix the implied noise warmth is stored first. Levels are
    // never touched.
    void setShape(const LayerShape& shape, SoundLayer layer);

    // Every field within its range (reals finite); the only gate for a mix to be played or
    // stored.
    bool isValid() const;

    // The blend of `from` into `to`: progress clamped to 0 to 1 (NaN 0); levels, frequencies
    // and tempo linear, shapes linear then cleaned, brightness = 1 - the blended noise warmth;
    // theme, rhythm mode, scale, key and seed always from `to`; shape-authoritative only when
    // both sides are.
    static Mix interpolate(const Mix& from, const Mix& to, double progress);

    // Every key optional: absent or null takes the default; values are taken as they stand
    // (isValid judges them). Older files get the legacy theme migration. nullopt, with a
    // description in `error` when given, for a value that is not an object, a key of the wrong
    // JSON type, or a shape object missing one of its two keys.
    static std::optional<Mix> fromJson(const QJsonValue& v, QString* error = nullptr);
    // All 28 keys, nothing clamped; nullopt when a real is not finite.
    std::optional<QJsonObject> toJson() const;
};

} // namespace selvo
