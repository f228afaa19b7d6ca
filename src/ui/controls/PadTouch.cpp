/*
 * Tracks the finger with one flag: end() answers from `enabled` alone, interrupt() from the flag
 * before clearing it.
 */
#include "ui/controls/PadTouch.h"

namespace selvo {

bool PadTouch::change(bool enabled) {
    if (!enabled) return false;
    touching_ = true;
    return true;
}

bool PadTouch::end(bool enabled) {
    touching_ = false;
    return enabled;
}

bool PadTouch::interrupt() {
    const bool was = touching_;
    touching_ = false;
    return was;
}

} // namespace selvo
