#pragma once
// The listener's own sound, saved when the first venue preset is applied so that it can be
// brought back. It has no validity test of its own: its users test `mix.isValid()`.
#include "model/Mix.h"
#include "model/ModeTuning.h"
#include "model/SoundMode.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace selvo {

struct RetailSessionSnapshot {
    Mix mix;
    double character = 0.5;
    double balance = 0.5;
    SoundMode mode = SoundMode::gather; // the selected sound mode
    ModeTuning tuning;                  // that mode's tuning
    bool headphones = false;
    bool configured = false;           // whether the mode owned the sound
    std::optional<Mix> recipeSnapshot; // the mix the mode last composed
    QString scene;                     // raw text of the scene; restored only when it names one

    // The "retailSnapshot.v1" object: every key required but "recipeSnapshot" (absent or null
    // gives none); a wrong type or an unknown mode rejects it (nullopt, with a description in
    // `error` when given).
    static std::optional<RetailSessionSnapshot> fromJson(const QJsonValue& v,
                                                         QString* error = nullptr);
    static std::optional<RetailSessionSnapshot> fromCompact(const QByteArray& bytes);
    // nullopt when a number is not finite.
    std::optional<QJsonObject> toJson() const;
    std::optional<QByteArray> toCompact() const;

    friend bool operator==(const RetailSessionSnapshot&, const RetailSessionSnapshot&) = default;
};

} // namespace selvo
