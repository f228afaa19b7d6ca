#pragma once
// The kind of venue the station plays in. The raw text is the stored form and the key of the
// venue's announcement templates in the commercial catalogue.
#include <QString>
#include <array>
#include <optional>

namespace selvo {

enum class StationVenue { cafe, shop, showroom, workspace, hotel, studio };

// Every venue, in catalogue order.
inline constexpr std::array<StationVenue, 6> allStationVenues = {
    StationVenue::cafe,      StationVenue::shop,  StationVenue::showroom,
    StationVenue::workspace, StationVenue::hotel, StationVenue::studio};

QString rawValue(StationVenue venue);
// Exactly one of the six raw texts; anything else names no venue.
std::optional<StationVenue> stationVenueFromRawValue(const QString& raw);

} // namespace selvo
