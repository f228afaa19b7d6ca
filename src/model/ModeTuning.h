#pragma once
// The listener's four tuning values of a sound mode, each meant to lie in 0 to 1. Stored values
// are kept as they were read; the mode recipe bounds them before any arithmetic.
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace selvo {

struct ModeTuning {
    double melody = 0.5; // melody level, pad and melody complexity
    double rhythm = 0.5; // bass, drums and pulse levels and complexity
    double warmth = 0.5; // warmth of every layer; brightness is 1 - warmth
    double nature = 0.5; // noise, rain and ocean levels

    // Each value separately: not finite becomes 0.5, anything else is clamped to 0 to 1.
    ModeTuning bounded() const;

    // The keys "melody", "rhythm", "warmth" and "nature", all required numbers; no clamping.
    // nullopt (with a description in `error` when given) for anything else.
    static std::optional<ModeTuning> fromJson(const QJsonValue& v, QString* error = nullptr);
    // nullopt when a value is not finite: JSON has no such numbers.
    std::optional<QJsonObject> toJson() const;

    friend bool operator==(const ModeTuning&, const ModeTuning&) = default;
};

} // namespace selvo
