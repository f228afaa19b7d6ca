#include "sleep/SleepStore.h"

namespace selvo {

// Anchors the interface's vtable in one object file.
SleepStore::~SleepStore() = default;

} // namespace selvo
