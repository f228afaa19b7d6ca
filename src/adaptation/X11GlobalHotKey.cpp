/*
 * Grabs Control+Alt+Super+Space on an X connection of its own and runs the action when the chord
 * is pressed. The make function chooses the quiet hot key under Wayland; otherwise the constructor
 * calls grab, which finds the key codes and modifier bits, claims the chord and watches the
 * socket. From then on drain reads the events and runs the action. If any part of the grab fails,
 * release undoes the rest and the object stays unregistered. All of this lives in Resources, so
 * the destructor can pass it to another thread as one piece.
 */
#include "adaptation/X11GlobalHotKey.h"

#include "adaptation/QuietGlobalHotKey.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace selvo {

namespace {

// Keysyms of the X protocol.
constexpr xcb_keysym_t keysymSpace = 0x0020;
constexpr xcb_keysym_t keysymNumLock = 0xff7f;
constexpr xcb_keysym_t keysymAltL = 0xffe9;
constexpr xcb_keysym_t keysymAltR = 0xffea;
constexpr xcb_keysym_t keysymSuperL = 0xffeb;
constexpr xcb_keysym_t keysymSuperR = 0xffec;

// The bits of Mod1 to Mod5 whose keys carry one of `wanted`. Shift, Lock and Control have fixed
// bits; Alt, Super and NumLock sit wherever the server's keyboard mapping put them.
std::uint16_t modifierMask(xcb_connection_t* c, xcb_key_symbols_t* symbols,
                           std::initializer_list<xcb_keysym_t> wanted) {
    xcb_get_modifier_mapping_reply_t* map =
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
    // Zero stands for a failed request as well as for a key not found; grab falls back to the
    // usual bits for Alt and Super and skips the NumLock variants.
    if (map == nullptr) return 0;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(map);
    const int perModifier = map->keycodes_per_modifier;
    std::uint16_t mask = 0;
    // Rows 0 to 2 are Shift, Lock and Control, rows 3 to 7 are Mod1 to Mod5. A key found in row 6
    // sets 1 << 6 = 0x40, which is Mod4.
    for (int modifier = 3; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[modifier * perModifier + i];
            // Rows have a fixed width, and zero fills the slots without a key.
            if (code == 0) continue;
            for (int column = 0; column < 4; ++column)
                for (const xcb_keysym_t sym : wanted)
                    if (xcb_key_symbols_get_keysym(symbols, code, column) == sym)
                        mask |= std::uint16_t(1u << modifier);
        }
    }
    // The key codes point into this reply, so it is freed only after the scan.
    std::free(map);
    return mask;
}

} // namespace

// Owns the connection, the grabs and the notifier. It remembers the thread it was created on,
// because the notifier must be destroyed there.
struct X11GlobalHotKey::Resources {
    QThread* thread = QThread::currentThread();
    std::function<void()> action;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    std::vector<xcb_keycode_t> keys;
    std::vector<std::pair<xcb_keycode_t, std::uint16_t>> grabs; // key and modifiers held
    std::unique_ptr<QSocketNotifier> notifier;
    bool registered = false;
    // The server repeats a held key as a release and a press with one timestamp.
    bool released = false;
    xcb_keycode_t releasedKey = 0;
    xcb_timestamp_t releasedAt = 0;

    ~Resources() { release(); }

    bool grab(const QByteArray& display);
    void drain();

    void release() {
        action = nullptr;
        // Goes before the connection whose descriptor it watches. Calls to drain still queued on
        // it are dropped with it.
        notifier.reset();
        registered = false;
        // Makes a second call harmless: the constructor releases after a failed grab, and the
        // destructor releases again.
        if (connection == nullptr) return;
        for (const auto& [key, modifiers] : grabs)
            xcb_ungrab_key(connection, key, root, modifiers);
        // A round trip, so the chord is free for others once this returns: requests of
        // different clients are not ordered, and a closing socket may still hold the ungrabs.
        if (!grabs.empty())
            std::free(
                xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        grabs.clear();
        xcb_disconnect(connection);
        connection = nullptr;
    }
};

bool X11GlobalHotKey::Resources::grab(const QByteArray& display) {
    int screenNumber = 0;
    connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber);
    // xcb_connect returns an object even when it fails, so the error is asked for here and release
    // can still disconnect it.
    if (xcb_connection_has_error(connection)) return false;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0) return false;
    root = screens.data->root;

    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    if (symbols == nullptr) return false;
    std::uint16_t alt = modifierMask(connection, symbols, {keysymAltL, keysymAltR});
    std::uint16_t super = modifierMask(connection, symbols, {keysymSuperL, keysymSuperR});
    const std::uint16_t numLock = modifierMask(connection, symbols, {keysymNumLock});
    if (alt == 0) alt = XCB_MOD_MASK_1; // the usual places, for a mapping without these keys
    if (super == 0) super = XCB_MOD_MASK_4;
    if (xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysymSpace)) {
        // Several keys may carry Space; each of them is grabbed.
        for (const xcb_keycode_t* c = codes; *c != XCB_NO_SYMBOL; ++c)
            keys.push_back(*c);
        std::free(codes);
    }
    xcb_key_symbols_free(symbols);
    if (keys.empty()) return false;

    const std::uint16_t chord = XCB_MOD_MASK_CONTROL | alt | super;
    // A grab matches the modifier state exactly, so an active CapsLock or NumLock would hide the
    // chord. With Alt on Mod1, Super on Mod4 and NumLock on Mod2, the chord is 0x4c and the four
    // variants are 0x4c, 0x4e, 0x5c and 0x5e.
    std::vector<std::uint16_t> variants{chord, std::uint16_t(chord | XCB_MOD_MASK_LOCK)};
    if (numLock != 0) {
        variants.push_back(chord | numLock);
        variants.push_back(chord | numLock | XCB_MOD_MASK_LOCK);
    }
    // The requests are all sent before the first check, so the server can work through them
    // without a round trip for each.
    std::vector<std::pair<xcb_void_cookie_t, std::pair<xcb_keycode_t, std::uint16_t>>> asked;
    for (const xcb_keycode_t key : keys)
        for (const std::uint16_t modifiers : variants)
            asked.push_back({xcb_grab_key_checked(connection, 0, root, modifiers, key,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                             {key, modifiers}});
    // A chord grabbed by another client is refused with BadAccess.
    bool all = true;
    // Continues past a refusal, so that every cookie is checked and grabs lists exactly what
    // release has to give back.
    for (const auto& [cookie, grabbed] : asked) {
        if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
            std::free(error);
            all = false;
        } else {
            grabs.push_back(grabbed);
        }
    }
    // A partial grab counts as failure, otherwise the chord would work or not depending on the
    // lock keys.
    if (!all) return false;

    notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection),
                                                 QSocketNotifier::Read);
    // With the notifier as context, the connection ends together with it.
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                     [this] { drain(); });
    // Events read along with the replies above wait in the connection's queue, where the socket
    // no longer signals them.
    QMetaObject::invokeMethod(
        notifier.get(), [this] { drain(); }, Qt::QueuedConnection);
    registered = true;
    return true;
}

// Empties the queue first and runs the action afterwards, once for each press counted.
void X11GlobalHotKey::Resources::drain() {
    int presses = 0;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        // The top bit only marks events sent by another client and is masked off.
        const auto type = event->response_type & 0x7f;
        if (type == XCB_KEY_PRESS) {
            const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
            // For a held key, a release at 5000 followed by a press at 5000 is a repeat and is not
            // counted; a press at 5120 is a new one.
            const bool repeat = released && key->detail == releasedKey && key->time == releasedAt;
            for (const xcb_keycode_t k : keys)
                if (k == key->detail && !repeat) ++presses;
            released = false;
        } else if (type == XCB_KEY_RELEASE) {
            const auto* key = reinterpret_cast<const xcb_key_release_event_t*>(event);
            released = true;
            releasedKey = key->detail;
            releasedAt = key->time;
        }
        std::free(event);
    }
    // A null event means either an empty queue or a broken connection; this tells them apart.
    if (xcb_connection_has_error(connection)) {
        // The server went away: nothing is held any longer.
        notifier->setEnabled(false);
        registered = false;
    }
    // Runs from a copy, after the last use of a member, so an action that destroys the hot key
    // does not destroy the function being executed.
    const std::function<void()> run = action;
    for (int i = 0; i < presses && run; ++i)
        run();
}

X11GlobalHotKey::X11GlobalHotKey(std::function<void()> action, const QByteArray& display)
    : resources_(std::make_unique<Resources>()) {
    resources_->action = std::move(action);
    // A failed grab may leave a connection and some grabs behind; releasing them at once frees
    // those chords for other clients.
    if (!resources_->grab(display)) resources_->release();
}

// On the creating thread, or without a notifier or an application, resources_ is destroyed right
// here. Otherwise ownership passes to a call queued on the application's thread, and the grabs
// last until that call runs.
X11GlobalHotKey::~X11GlobalHotKey() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!resources_ || !resources_->notifier || app == nullptr ||
        QThread::currentThread() == resources_->thread)
        return;
    // The socket notifier belongs to the main thread; the grabs are released there.
    Resources* resources = resources_.release();
    QMetaObject::invokeMethod(
        app, [resources] { delete resources; }, Qt::QueuedConnection);
}

bool X11GlobalHotKey::isRegistered() const {
    // registered is tested first because connection is null after a release.
    return resources_->registered && !xcb_connection_has_error(resources_->connection);
}

std::unique_ptr<GlobalHotKey> X11GlobalHotKey::make(std::function<void()> action) {
    // Under Wayland a grab on the X compatibility server would miss keys typed into native
    // windows, so either sign of such a session selects the quiet hot key, even if an X display is
    // reachable.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        qgetenv("XDG_SESSION_TYPE") == QByteArrayLiteral("wayland"))
        return QuietGlobalHotKey::make(std::move(action));
    return std::make_unique<X11GlobalHotKey>(std::move(action));
}

} // namespace selvo
