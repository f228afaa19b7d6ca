#pragma once
// What a ritual step is for. Its raw value is also the raw value of the scene the step selects.
#include <QString>
#include <array>
#include <optional>

namespace selvo {

enum class RitualIntent { focus, relax, sleep, flow };

inline constexpr std::array<RitualIntent, 4> allRitualIntents{
    RitualIntent::focus, RitualIntent::relax, RitualIntent::sleep, RitualIntent::flow};

// "Фокус", "Выдох", "Сон", "Поток": the stored form and the identity.
QString rawValue(RitualIntent intent);
// Exactly the four raw values; anything else gives no intent.
std::optional<RitualIntent> ritualIntentFromRawValue(const QString& raw);

} // namespace selvo
