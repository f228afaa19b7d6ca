#pragma once
// The mix file of the whole application: a named sound (mix, character, balance) and, when the
// station exported it, the drum pattern, the station settings, a portable copy of the sound and
// the musical intent. Every mix file goes through `read`, which also accepts a favourite's mix
// recipe (the six required keys alone) and a bare portable mix.
//
// Texts that come from a file (the name, the station's texts) are plain text: whoever shows
// them must not interpret markup.
#include "model/DrumDesign.h"
#include "model/Mix.h"
#include "model/MusicalIntent.h"
#include "model/PortableMix.h"
#include "programmes/MixRecipe.h"
#include "station/MixFileError.h"
#include "station/StationSettings.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cstdint>
#include <optional>

namespace selvo {

struct StationMixPackage {
    static constexpr qsizetype maxFileSize = 262144; // 256 KiB, inclusive
    static constexpr int nameLimit = 80;             // user-perceived characters

    QString format = formatTag();
    std::int64_t version = currentVersion;
    // Stored as given: `valid` trims only to test for emptiness.
    QString name;
    Mix mix;
    double character = 0.5;
    double balance = 0.5;
    std::optional<DrumDesign> drumDesign;
    std::optional<StationSettings> station;
    std::optional<PortableMix> portableMix;
    std::optional<MusicalIntent> intent;

    // The same file format as an exported favourite's record.
    static QString formatTag() { return MixRecipe::formatTag(); }
    static constexpr std::int64_t currentVersion = MixRecipe::currentVersion;
    // The name given to a bare portable mix.
    static QString importedName() { return QStringLiteral("Импортированный микс"); }

    // Format and version as written, a name that is not blank and at most 80 characters, a
    // valid mix, character and balance finite within 0 to 1. The optional parts are not tested.
    bool valid() const;

    // The file's bytes: indented, keys sorted, optional parts only when present. Refused when
    // the package is not valid or holds a number JSON cannot write.
    MixFileResult<QByteArray> data() const;

    // Reads any mix file: 1 to 262144 bytes; a valid package (whose portable copy, if any, is
    // valid too) as it stands; otherwise a valid bare portable mix, wrapped into a package.
    static MixFileResult<StationMixPackage> read(const QByteArray& bytes);

    // What an import installs beside the mix. The station comes in switched off: a file never
    // turns announcements on by itself.
    StationSettings importedStationSettings() const;
    // The package's drum design, or the default one.
    DrumDesign importedDrumDesign() const;
    // The package's intent, else that of its portable copy, else the default.
    MusicalIntent importedIntent() const;

    // The package object: six required keys, four optional ones (absent or null gives none).
    // A wrong type, or an optional part its own decoder refuses, rejects the whole object.
    // Nothing is cleaned here; the nested decoders apply their own rules.
    static std::optional<StationMixPackage> fromJson(const QJsonValue& v, QString* error = nullptr);
    // nullopt when a number is not finite.
    std::optional<QJsonObject> toJson() const;
};

} // namespace selvo
