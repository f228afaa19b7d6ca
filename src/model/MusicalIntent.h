#pragma once
// The listener's musical character: a style (0 automatic, 1 to 4 the listed styles) and a mood
// from sadder (0) to more joyful (1). Held apart from the mix; the core takes it as one word.
#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace selvo {

struct MusicalIntent {
    static constexpr int styleCount = 5;

    int style = 0;
    double mood = 0.5;

    friend bool operator==(const MusicalIntent&, const MusicalIntent&) = default;

    // A style outside 0 to 4 becomes 0; a mood that is not finite becomes 0.5, any other is
    // clamped to 0 to 1.
    MusicalIntent cleaned() const;

    // Both keys optional (null counts as absent), values cleaned; unknown keys ignored.
    // nullopt (with a description in `error` when given) only for a value that is not an
    // object or a key of the wrong JSON type ("style" must be an integer).
    static std::optional<MusicalIntent> fromJson(const QJsonValue& v, QString* error = nullptr);
    // Both keys; nullopt when the mood is not finite.
    std::optional<QJsonObject> toJson() const;

    // The stored form: compact JSON.
    static std::optional<MusicalIntent> decode(const QByteArray& data);
    std::optional<QByteArray> encode() const;
};

} // namespace selvo
