#pragma once
// The goal choice of older saved settings ("basicGoal"); read at start-up to derive a mode.
#include "model/RawValue.h"

#include <QString>
#include <array>
#include <optional>

namespace selvo {

enum class BasicGoal { focus, relax, sleep, flow, energize };

inline constexpr std::array<BasicGoal, 5> allBasicGoals{
    BasicGoal::focus, BasicGoal::relax, BasicGoal::sleep, BasicGoal::flow, BasicGoal::energize};

inline QString rawValue(BasicGoal goal) {
    constexpr std::array<const char*, 5> raw{"focus", "relax", "sleep", "flow", "energize"};
    return QString::fromLatin1(raw[static_cast<std::size_t>(goal)]);
}

// Exactly the raw text of a case; anything else gives no goal.
inline std::optional<BasicGoal> basicGoalFromRawValue(const QString& raw) {
    return fromRawValue(allBasicGoals, raw);
}

} // namespace selvo
