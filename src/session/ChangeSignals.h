#pragma once
// Change signals that fire only on a real change, shared by the session and its controllers.
// A NaN always counts as a change.
#include <QObject>

namespace selvo {

// Emits `changed` on `owner` when `moved`; returns `moved`, so that a group of properties can
// tell whether any of them moved.
template <typename Owner> bool emitIfMoved(Owner& owner, bool moved, void (Owner::*changed)()) {
    if (moved) emit(owner.*changed)();
    return moved;
}

// Assigns a published field, then emits its change signal if the value differed. Returns
// whether it did.
template <typename Owner, typename T>
bool assignPublished(Owner& owner, T& field, const T& value, void (Owner::*changed)()) {
    const bool moved = !(field == value);
    field = value;
    return emitIfMoved(owner, moved, changed);
}

} // namespace selvo
