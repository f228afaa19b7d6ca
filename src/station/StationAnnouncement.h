#pragma once
// One announcement of the brand station: what to say, and why it was made.
#include <QString>
#include <cstdint>

namespace selvo {

struct StationAnnouncement {
    QString text;                  // placeholders filled
    std::uint64_t index = 0;       // the scheduler's count with which the text was chosen
    bool preview = false;          // made for a voice preview rather than by the schedule
    std::int64_t boundaryStep = 0; // first step of the triggering phrase; 0 for a preview

    friend bool operator==(const StationAnnouncement&, const StationAnnouncement&) = default;
};

} // namespace selvo
