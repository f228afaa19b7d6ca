#include "adaptation/GlobalHotKey.h"

namespace selvo {

// Anchors the interface's vtable in one object file.
GlobalHotKey::~GlobalHotKey() = default;

} // namespace selvo
