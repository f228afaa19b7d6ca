#pragma once
// How every control of the station studio writes: the settings as stored at that moment (never
// a copy taken when the view was drawn), one field replaced, the whole record cleaned and
// handed to the session in one step. There is no save button.
#include "station/StationSettings.h"

#include <functional>

namespace selvo {

class Session;

void writeStationField(Session& session, const std::function<void(StationSettings&)>& change);

} // namespace selvo
