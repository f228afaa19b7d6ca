#pragma once
// Ctrl+Alt+Super+Space on an X11 desktop: a passive grab of the chord on the root window, over
// a connection of its own, so presses arrive whatever window has the focus. The chord is grabbed
// also with CapsLock and NumLock on, with the modifier bits the server's mapping gives. If any
// grab is refused (another client holds the chord) or there is no X server, the object holds
// nothing and never fires.
#include "adaptation/GlobalHotKey.h"

#include <QByteArray>
#include <functional>
#include <memory>

namespace selvo {

class X11GlobalHotKey final : public GlobalHotKey {
  public:
    // `display` as in $DISPLAY; empty uses $DISPLAY. `action` runs on the thread that made the
    // object (the main thread), once per press; holding the chord down does not repeat it.
    explicit X11GlobalHotKey(std::function<void()> action, const QByteArray& display = {});
    // Releases the grabs; from another thread the release is handed to the main thread.
    ~X11GlobalHotKey() override;

    bool isRegistered() const override;

    // The application's factory: inert on a Wayland session, where an X client sees keys only
    // while one of its own windows has the focus.
    static std::unique_ptr<GlobalHotKey> make(std::function<void()> action);

  private:
    struct Resources;
    std::unique_ptr<Resources> resources_;
};

} // namespace selvo
