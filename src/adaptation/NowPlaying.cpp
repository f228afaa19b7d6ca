#include "adaptation/NowPlaying.h"

namespace selvo {

// Anchors the interface's vtable in one object file.
NowPlaying::~NowPlaying() = default;

} // namespace selvo
