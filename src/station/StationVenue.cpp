#include "station/StationVenue.h"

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
    return QStringLiteral("cafe");
}

std::optional<StationVenue> stationVenueFromRaw(const QString& raw) {
    for (StationVenue v : allStationVenues)
        if (rawValue(v) == raw) return v;
    return std::nullopt;
}

} // namespace selvo
