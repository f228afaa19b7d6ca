#include "station/StationVoice.h"

namespace selvo {

// Anchors the interface's vtable in one object file.
StationVoice::~StationVoice() = default;

} // namespace selvo
