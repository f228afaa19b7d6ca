#pragma once
// One entry of the styles the listener picks from; `id` is the MusicalIntent style it selects.
#include <QString>
#include <optional>
#include <vector>

namespace selvo {

struct MusicalStyle {
    int id = 0;
    QString title;
    QString detail;

    friend bool operator==(const MusicalStyle&, const MusicalStyle&) = default;

    // The five styles, ids 0 to 4 in order.
    static const std::vector<MusicalStyle>& all();
    // The entry with that id; none when no style has it.
    static std::optional<MusicalStyle> withId(int id);
};

} // namespace selvo
