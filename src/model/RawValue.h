#pragma once
// The case of an enumeration named by a stored text: exactly one case's name matches, and any
// other text (another case, spacing, capitals) names none.
#include <QString>
#include <array>
#include <cstddef>
#include <optional>

namespace selvo {

template <typename E, std::size_t N, typename Name>
std::optional<E> caseNamed(const std::array<E, N>& cases, const QString& text, Name name) {
    for (E c : cases)
        if (name(c) == text) return c;
    return std::nullopt;
}

// By the `rawValue` of the enumeration.
template <typename E, std::size_t N>
std::optional<E> fromRawValue(const std::array<E, N>& cases, const QString& raw) {
    return caseNamed(cases, raw, [](E c) { return rawValue(c); });
}

} // namespace selvo
