#pragma once
// How every control of the station studio writes: the settings as stored at that moment (never
// a copy taken when the view was drawn), one field replaced, the whole record cleaned and
// handed to the station controller in one step. There is no save button.
#include "station/StationSettings.h"

#include <functional>

namespace selvo {

class StationController;

void writeStationField(StationController& station,
                       const std::function<void(StationSettings&)>& change);

} // namespace selvo
