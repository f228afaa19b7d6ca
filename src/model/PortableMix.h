#pragma once
// The self-describing form of a sound that travels between installations: the theme by name,
// the eight layers as level, complexity and warmth, the balance and the drum pattern, and
// optionally the station settings, the retail choice and the musical intent.
#include "model/DrumDesign.h"
#include "model/Mix.h"
#include "model/MusicalIntent.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace selvo {

struct PortableMix {
    struct Composition {
        std::int64_t scale = 0;  // MusicScale number; 0 automatic
        std::int64_t tonic = -1; // pitch class, or -1 for the theme's key
        std::int64_t seed = 1;
    };
    struct Layer {
        double level = 0.0;
        double complexity = 0.5;
        double warmth = 0.5;
    };
    struct Retail {
        QString preset; // identifier of a venue preset of the commercial catalogue
        bool daytimeAuto = true;
    };

    std::int64_t schemaVersion = 1;
    QString theme = QStringLiteral("keys"); // a MusicTheme case name
    double tempo = 64.0;
    double balance = 0.5;
    Composition composition;
    std::vector<Layer> layers; // in SoundLayer order
    DrumDesign drums;
    // The station settings' own JSON object, kept as read: the station area decodes and
    // normalises it, and a reader of the document must refuse the whole document when it does
    // not decode.
    std::optional<QJsonObject> station;
    std::optional<Retail> retail;
    std::optional<MusicalIntent> intent;

    // Whether the document may be used: schema 1, a known theme name (exact), tempo 35 to 110,
    // balance 0 to 1, composition in range, exactly eight layers with every value finite in
    // 0 to 1. Drums, station, retail and intent are normalised by their readers instead.
    bool valid() const;

    // The mix the document describes, starting from the default mix; never fails, also on a
    // document that is not valid (values are cleaned as setShape cleans them).
    Mix makeMix() const;

    // The document of a sound as played: theme name of the theme number (truncated, clamped to
    // 0 to 6), tempo, composition, and the eight layers with the shapes as read (the legacy
    // noise warmth included), and the drum design bounded. The optional parts are left to the
    // caller.
    static PortableMix describing(const Mix& mix, double balance, const DrumDesign& drums);

    // Required: every key but "station", "retail" and "intent" (absent or null gives none);
    // integers must be integral; no range is checked (valid() does). nullopt, with a
    // description in `error` when given, otherwise.
    static std::optional<PortableMix> fromJson(const QJsonValue& v, QString* error = nullptr);
    // The seven required keys always, the optional ones only when present; nothing clamped;
    // nullopt when a real is not finite.
    std::optional<QJsonObject> toJson() const;
};

} // namespace selvo
