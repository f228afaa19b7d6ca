/*
 * Maps each venue to its stored text and back; the way back goes through allStationVenues, so a
 * new venue must be added to both the switch and that array.
 */
#include "station/StationVenue.h"

#include "model/RawValue.h"

namespace selvo {

QString rawValue(StationVenue venue) {
    switch (venue) {
    case StationVenue::cafe:
        return QStringLiteral("cafe");
    case StationVenue::shop:
        return QStringLiteral("shop");
    case StationVenue::showroom:
        return QStringLiteral("showroom");
    case StationVenue::workspace:
        return QStringLiteral("workspace");
    case StationVenue::hotel:
        return QStringLiteral("hotel");
    case StationVenue::studio:
        return QStringLiteral("studio");
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return QStringLiteral("cafe");
}

std::optional<StationVenue> stationVenueFromRawValue(const QString& raw) {
    return fromRawValue(allStationVenues, raw);
}

} // namespace selvo
