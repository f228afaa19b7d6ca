#include "station/Speaker.h"

namespace selvo {

// Anchors the interface's vtable in one object file.
Speaker::~Speaker() = default;

} // namespace selvo
