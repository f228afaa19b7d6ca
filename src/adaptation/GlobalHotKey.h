#pragma once
// The system-wide hot key Ctrl+Alt+Super+Space. An object holds the registration for its whole
// life and runs its action on the main thread on every press; releasing it unregisters.
#include <functional>
#include <memory>

namespace selvo {

class GlobalHotKey {
  public:
    virtual ~GlobalHotKey();
    // Whether the key combination is currently held by this object (the hint line asks).
    virtual bool isRegistered() const = 0;
};

// Creates the hot key with its action; never fails outwardly (a failed grab is inert).
using GlobalHotKeyFactory = std::function<std::unique_ptr<GlobalHotKey>(std::function<void()>)>;

} // namespace selvo
