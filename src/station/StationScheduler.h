#pragma once
// Decides on which musical phrase start the brand station speaks, and what it says. It has no
// clock of its own: the owner polls it with the core's music step (eighth notes, 8 per bar,
// 32 per four-bar phrase; 0 again after a theme change).
#include "station/StationAnnouncement.h"
#include "station/StationSettings.h"

#include <cstdint>
#include <optional>

namespace selvo {

struct CommercialData;

struct StationScheduler {
    static constexpr std::int64_t stepsPerBar = 8;
    static constexpr std::int64_t stepsPerPhrase = 32;

    std::optional<std::int64_t> previous; // the step seen by the last poll
    std::int64_t lastBoundary = 0;        // phrase number of the last phrase start examined
    std::int64_t nextDue = 0;             // earliest step for the next announcement
    std::uint64_t index = 0;              // announcements and previews made; wraps, never reset
    bool active = false;                  // a schedule is armed
    std::optional<StationSettings> configuration; // normalized settings it was armed with

    // Forgets the schedule; the text rotation (`index`) goes on.
    void reset();

    // The announcement due at this step, if any. `playing` says whether the station may speak
    // now. The first announcement after arming comes on the first phrase start at least
    // `intervalBars` bars later, and only when a poll sees the phrase's first or second step.
    // A step below 0 counts as 0.
    std::optional<StationAnnouncement> poll(std::int64_t step, bool playing,
                                            const StationSettings& settings);

    // An announcement for a voice preview; with only an offer set, it jumps to the next offer
    // slot first. Advances the rotation.
    StationAnnouncement preview(const StationSettings& settings);

    // The announcement for a given index, from the normalized settings and the built-in
    // catalogue's templates.
    static StationAnnouncement announcement(const StationSettings& settings, std::uint64_t index,
                                            bool preview, std::int64_t boundaryStep);
    static StationAnnouncement announcement(const StationSettings& settings, std::uint64_t index,
                                            bool preview, std::int64_t boundaryStep,
                                            const CommercialData& catalogue);

    // 32-bit FNV-1a over the text's Unicode scalars (a Cyrillic letter enters as one value).
    static std::uint32_t hash(const QString& text);
};

} // namespace selvo
