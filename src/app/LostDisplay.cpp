#include "app/LostDisplay.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QtGui/qguiapplication_platform.h>
#include <X11/Xlib.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <pthread.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace selvo {

namespace {

// Set while a LostDisplay lives; read by handlers that may run on any thread.
std::atomic<xcb_connection_t*> watched{nullptr};
std::function<void()> saveAll;
pthread_t mainThread;
QtMessageHandler previousMessages = nullptr;

// Set by whichever thread goes on to save and end the program; the others are held.
std::atomic<bool> ending{false};
thread_local bool endingHere = false;
// Tells held threads that the main thread has taken over.
std::mutex endingMutex;
std::condition_variable endingChanged;
bool mainEnding = false;

// Far beyond any pause of a busy main thread: one that has not come by then is waiting, at a
// point where nothing of the program's own is under way (a scene graph sync), for a held thread.
constexpr std::chrono::seconds mainThreadGrace{5};

bool onMainThread() {
    return pthread_equal(pthread_self(), mainThread) != 0;
}

bool displayLost() {
    xcb_connection_t* connection = watched.load();
    return connection != nullptr && xcb_connection_has_error(connection) != 0;
}

[[noreturn]] void holdForever() {
    for (;;)
        ::pause();
}

// Claims the end for this thread. When another thread has it, this one is held for good; false
// when this one has it already (entered again while saving).
bool claimEnd() {
    if (endingHere) return false;
    if (ending.exchange(true)) holdForever();
    endingHere = true;
    return true;
}

void endOnMainThread() {
    if (!claimEnd()) return;
    {
        std::lock_guard lock(endingMutex);
        mainEnding = true;
    }
    endingChanged.notify_all();
    if (saveAll) saveAll();
    ::_exit(1);
}

[[noreturn]] void holdThisThread() {
    std::unique_lock lock(endingMutex);
    if (endingChanged.wait_for(lock, mainThreadGrace, [] { return mainEnding; })) {
        lock.unlock();
        holdForever();
    }
    lock.unlock();
    // The main thread stays where it waits. What the save signals to objects of the main thread
    // is queued there and never runs; its timers are neither started nor stopped from here.
    if (!claimEnd()) holdForever();
    if (saveAll) saveAll();
    ::_exit(1);
}

// Qt prints a warning on the main thread just before its own exit(1) for a broken connection.
void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // A held thread saving in the main thread's place is told, of each timer it touches, that
    // it is not the timer's thread: expected there, and not worth a line each.
    if (endingHere && !onMainThread()) return;
    previousMessages(type, context, text);
    if (onMainThread() && displayLost()) endOnMainThread();
}

// Any thread whose Xlib call meets the broken connection. The main thread returns only when the
// call came from its own save, which ends the program soon after.
int onIOError(Display*) {
    if (!onMainThread()) holdThisThread();
    endOnMainThread();
    return 0;
}

void onIOErrorExit(Display* display, void*) {
    onIOError(display);
}

// Whatever else calls exit() on the main thread, or quits, once the display is gone.
void onExit() {
    if (onMainThread() && displayLost()) endOnMainThread();
}

} // namespace

LostDisplay::LostDisplay(std::function<void()> save) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) return;
    mainThread = pthread_self();
    saveAll = std::move(save);
    watched = x11->connection();
    // The handler is the process's; the exit handler belongs to Qt's display, the one the
    // render threads draw on.
    XSetIOErrorHandler(onIOError);
    if (auto* display = x11->display()) XSetIOErrorExitHandler(display, onIOErrorExit, nullptr);
    previousMessages = qInstallMessageHandler(onMessage);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, &onExit);
    static const bool registered = std::atexit(onExit) == 0;
    (void)registered;
    installed_ = true;
}

LostDisplay::~LostDisplay() {
    if (!installed_) return;
    // The application is about to go: nothing is left to save, and the connection closes. The
    // Xlib handlers stay, since Xlib's own would exit from any thread.
    watched = nullptr;
    qInstallMessageHandler(previousMessages);
    saveAll = nullptr;
}

void LostDisplay::watch(QQuickWindow* window) {
    if (!installed_ || window == nullptr) return;
    // Emitted on the main thread just before it asks the render thread to sync and waits.
    QObject::connect(window, &QQuickWindow::afterAnimating, window, [] {
        if (displayLost()) endOnMainThread();
    });
}

} // namespace selvo
