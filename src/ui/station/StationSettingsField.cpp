/*
 * Runs the change on a copy, so the controller gets nothing until the single normalized record is
 * set.
 */
#include "ui/station/StationSettingsField.h"

#include "session/StationController.h"

namespace selvo {

void writeStationField(StationController& station,
                       const std::function<void(StationSettings&)>& change) {
    StationSettings settings = station.stationSettings();
    change(settings);
    station.setStationSettings(settings.normalized());
}

} // namespace selvo
