#pragma once
// The one record that configures the brand station. Every copy that is kept or passed on is
// normalized: the decoder normalizes what it reads and the session normalizes before it stores.
#include "model/Text.h"
#include "station/StationVenue.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace selvo {

struct StationSettings {
    static constexpr int brandLimit = 80;
    static constexpr int offerLimit = 280;
    static constexpr int scriptLimit = 600;
    static constexpr int messageLimit = 600;
    static constexpr int messageCount = 12;
    static constexpr int voiceIdentifierLimit = 160;
    static constexpr std::int64_t minIntervalBars = 8;
    static constexpr std::int64_t maxIntervalBars = 128;
    static constexpr double defaultVoiceVolume = 0.7;

    bool enabled = false;
    bool voiceEnabled = false;
    QString brand;
    StationVenue venue = StationVenue::cafe;
    QString offer;
    QString customScript;
    QStringList messages;
    std::int64_t intervalBars = 32;
    bool daytimeAuto = true;
    // Empty means the system's Russian voice.
    QString voiceIdentifier;
    double voiceVolume = defaultVoiceVolume;

    // A copy with every field cleaned and limited; the receiver stays as it is.
    StationSettings normalized() const;

    // Control characters and every run of white space become one space, the ends are trimmed,
    // then the text is cut after `max` Unicode scalars (a cut may leave a trailing space).
    static QString clean(const QString& text, int max);

    // The "station.v1" object. Every key is optional (absent or null keeps the default); a
    // value of the wrong type or an unknown venue rejects the whole object (nullopt, with a
    // description in `error` when given). The result is normalized.
    static std::optional<StationSettings> fromJson(const QJsonValue& v, QString* error = nullptr);
    static std::optional<StationSettings> fromCompact(const QByteArray& bytes);
    // All eleven keys; nullopt when a number cannot be written (a non-finite volume).
    std::optional<QJsonObject> toJson() const;
    std::optional<QByteArray> toCompact() const;

    // Texts compare as canonically equivalent Unicode; the volume numerically.
    friend bool operator==(const StationSettings& a, const StationSettings& b);
};

} // namespace selvo
