#pragma once
// The mood choice of older saved settings ("basicMood"); read at start-up, used by nothing else.
#include "model/RawValue.h"

#include <QString>
#include <array>
#include <optional>

namespace selvo {

enum class BasicMood { warm, light, dreamy, deep };

inline constexpr std::array<BasicMood, 4> allBasicMoods{BasicMood::warm, BasicMood::light,
                                                        BasicMood::dreamy, BasicMood::deep};

inline QString rawValue(BasicMood mood) {
    constexpr std::array<const char*, 4> raw{"warm", "light", "dreamy", "deep"};
    return QString::fromLatin1(raw[static_cast<std::size_t>(mood)]);
}

// Exactly the raw text of a case; anything else gives no mood.
inline std::optional<BasicMood> basicMoodFromRawValue(const QString& raw) {
    return fromRawValue(allBasicMoods, raw);
}

} // namespace selvo
