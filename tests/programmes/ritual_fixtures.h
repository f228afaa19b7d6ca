/*
 * Builds rituals from the few values a test cares about, filling in the rest with fixed names, one
 * intent and new random ids.
 */
#pragma once
// Small rituals for the tests: valid unless a test breaks them on purpose.
#include "programmes/RitualDefinition.h"

#include <QUuid>

namespace selvo::fixtures {

// Two calls with the same arguments give steps with different ids, so they do not compare equal;
// keep a copy to compare against.
inline RitualStep step(int minutes, double character = 0.5, double balance = 0.5) {
    RitualStep s;
    s.id = QUuid::createUuid();
    s.name = QStringLiteral("Этап");
    s.minutes = minutes;
    s.intent = RitualIntent::relax;
    s.character = character;
    s.balance = balance;
    return s;
}

inline RitualDefinition ritual(std::vector<RitualStep> steps) {
    return RitualDefinition{QUuid::createUuid(), QStringLiteral("Ритуал"), std::move(steps)};
}

inline RitualDefinition ritualOf(int count, int minutes) {
    std::vector<RitualStep> steps;
    for (int i = 0; i < count; ++i)
        steps.push_back(step(minutes));
    return ritual(std::move(steps));
}

} // namespace selvo::fixtures
