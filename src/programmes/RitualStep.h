#pragma once
// One timed step of a ritual: a complete sound (mix, character, balance) played for a number of
// minutes under the scene of its intent.
#include "model/Mix.h"
#include "programmes/RitualIntent.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>
#include <optional>

namespace selvo {

struct RitualStep {
    static constexpr int nameLimit = 80; // user-perceived characters
    static constexpr int minMinutes = 1;
    static constexpr int maxMinutes = 180;

    QUuid id;
    QString name;
    int minutes = 0;
    RitualIntent intent = RitualIntent::focus;
    Mix mix;
    double character = 0.5; // musical movement, 0 to 1
    double balance = 0.5;   // ambience (0) against music (1)

    double duration() const { return static_cast<double>(minutes) * 60.0; } // seconds

    // Named, 1 to 180 minutes, character and balance finite in 0 to 1, a valid mix.
    bool valid() const;

    // Keys "id", "name", "minutes", "intent", "mix", "character", "balance"; nullopt when a
    // number is not finite.
    std::optional<QJsonObject> toJson() const;
    // Every key required with its JSON type, the intent one of the four raw values; neither
    // clamps nor validates. nullopt (with a description in `error` when given) otherwise.
    static std::optional<RitualStep> fromJson(const QJsonValue& v, QString* error = nullptr);

    friend bool operator==(const RitualStep&, const RitualStep&) = default;
};

// A ritual or step name: not empty once trimmed, at most 80 user-perceived characters as
// stored (untrimmed, so a trailing space counts).
bool isValidRitualName(const QString& name);

} // namespace selvo
