#include "ui/station/StationSettingsField.h"

#include "session/Session.h"

namespace selvo {

void writeStationField(Session& session, const std::function<void(StationSettings&)>& change) {
    StationSettings settings = session.stationSettings();
    change(settings);
    session.setStationSettings(settings.normalized());
}

} // namespace selvo
