#pragma once
// A ritual: a named sequence of 1 to 12 timed steps, at most 12 hours in all.
#include "programmes/RitualStep.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>
#include <array>
#include <optional>
#include <vector>

namespace selvo {

struct RitualDefinition {
    static constexpr int nameLimit = RitualStep::nameLimit;
    static constexpr std::size_t minSteps = 1;
    static constexpr std::size_t maxSteps = 12;
    static constexpr double maxTotalDuration = 43200.0; // seconds

    QUuid id;
    QString name;
    std::vector<RitualStep> steps; // in playing order

    // Sum of the steps' minutes × 60, in seconds; 0 without steps.
    double totalDuration() const;
    // The one rule by which a ritual may be saved or started.
    bool valid() const;

    // The three built-in rituals, built anew on every call: their ids are fixed, their step ids
    // are new on every call.
    static std::vector<RitualDefinition> library();
    static std::array<QUuid, 3> libraryIds();
    // Whether the id is one of the built-in rituals' (a saved copy of one then needs a new id).
    static bool isLibraryId(const QUuid& id);

    // Keys "id", "name", "steps"; nullopt when a number is not finite.
    std::optional<QJsonObject> toJson() const;
    // Every key required; one step that fails to decode fails the whole ritual. Neither
    // clamps nor validates.
    static std::optional<RitualDefinition> fromJson(const QJsonValue& v, QString* error = nullptr);

    friend bool operator==(const RitualDefinition&, const RitualDefinition&) = default;
};

} // namespace selvo
