#include "ui/sleep/SleepFileChooser.h"

namespace selvo {

// Anchors the interface's vtable in one object file.
SleepFileChooser::~SleepFileChooser() = default;

} // namespace selvo
