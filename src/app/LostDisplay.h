#pragma once
// When the X display goes away (the server ends, the remote session drops), the program saves
// what is pending, as a quit would, and ends with status 1.
//
// Left to itself it would end there and then: Qt calls exit(1) once it finds the connection
// broken, and Xlib's default handler calls exit(1) from whichever thread met the error first,
// the scene graph's render thread among them. exit() runs the static destructors while the
// other threads still use what they destroy, so the program could crash on its way out, and
// nothing pending was saved either way. Here the main thread, on learning of the loss, saves
// and ends with _exit(1), which leaves the destructors alone. Another thread that meets the
// broken connection is held where it is: going on, its next Xlib request would crash.
//
// A held render thread cannot serve the main thread's next scene graph sync, so the main thread
// checks for the loss before every sync it asks for. Should it still end up waiting for a held
// thread (the display went while that thread drew the frame before), it never comes to save;
// after a grace period the held thread saves in its place, the main thread staying where it
// waits, and ends the program.
#include <functional>

class QQuickWindow;

namespace selvo {

class LostDisplay {
  public:
    // On the X11 platform, make one on the main thread once the application object and what
    // `save` uses exist, and let it go before them; elsewhere it does nothing. `save` (the
    // quit's own work) runs once: on the main thread, or on a held thread while the main thread
    // is held as described above.
    explicit LostDisplay(std::function<void()> save);
    ~LostDisplay();
    LostDisplay(const LostDisplay&) = delete;
    LostDisplay& operator=(const LostDisplay&) = delete;

    // Checks for the loss before each scene graph sync of `window`.
    void watch(QQuickWindow* window);

  private:
    bool installed_ = false;
};

} // namespace selvo
