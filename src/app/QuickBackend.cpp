/*
 * Gathers evidence about the desktop in three stages: environment variables, X11 extension
 * queries, then a short-lived OpenGL context. choose() reaches them only through the callbacks of
 * Desktop, so it decides the same way on made-up answers; thisDesktop() supplies the real probes.
 * apply() alone changes Qt Quick's setting, and only when the choice is software.
 */
#include "app/QuickBackend.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtGlobal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace selvo {
namespace {

// " Yes " counts as true; "on", "2" and an unset variable do not.
bool isTrue(const QByteArray& value) {
    const QByteArray v = value.trimmed().toLower();
    return v == "1" || v == "true" || v == "yes" || v == "y";
}

bool hasX11Extension(xcb_connection_t* connection, const char* name) {
    const xcb_query_extension_cookie_t cookie =
        xcb_query_extension(connection, static_cast<std::uint16_t>(std::strlen(name)), name);
    // Waits for the server's answer. A failed request gives a null reply, which counts as an
    // absent extension; xcb allocates replies with malloc, hence free.
    const std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
        xcb_query_extension_reply(connection, cookie, nullptr), &std::free);
    return reply && reply->present != 0;
}

// Without DRI3 or DRI2 Mesa's GLX draws on the processor; NVIDIA's own GLX needs neither.
std::optional<bool> x11DirectRendering() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"})
        if (hasX11Extension(connection, extension)) return true;
    return false;
}

std::optional<QByteArray> openGlRenderer() {
    QOpenGLContext context;
    if (!context.create()) return std::nullopt;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) return std::nullopt;
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    // Copied while the context is still current. A working context without a name gives an empty
    // string, not none, so choose() keeps OpenGL.
    QByteArray renderer(name != nullptr ? name : "");
    context.doneCurrent();
    return renderer;
}

} // namespace

// A substring match, since drivers add details: "llvmpipe (LLVM, 256 bits)" matches, and an empty
// name does not.
bool QuickBackend::isSoftwareRasteriser(const QByteArray& renderer) {
    const QByteArray name = renderer.toLower();
    for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (name.contains(rasteriser)) return true;
    return false;
}

QuickBackend::Choice QuickBackend::choose(const Desktop& desktop) {
    // QMLSCENE_DEVICE is the older name Qt still reads for QT_QUICK_BACKEND.
    for (const char* chosen : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE", "QSG_RHI_BACKEND"})
        if (!desktop.environment(chosen).trimmed().isEmpty()) return Choice::keep;
    // Mesa told to draw on the processor.
    if (isTrue(desktop.environment("LIBGL_ALWAYS_SOFTWARE")) ||
        isSoftwareRasteriser(desktop.environment("GALLIUM_DRIVER")))
        return Choice::software;
    // Holds only for an actual false, which settles the choice without loading OpenGL. None (not
    // on X11) differs from false, so it goes on to the renderer's name, as true does.
    if (desktop.x11DirectRendering() == false) return Choice::software;
    const std::optional<QByteArray> renderer = desktop.openGlRenderer();
    // Without any OpenGL the OpenGL renderer would leave the windows blank.
    if (!renderer) return Choice::software;
    return isSoftwareRasteriser(*renderer) ? Choice::software : Choice::keep;
}

QuickBackend::Desktop QuickBackend::thisDesktop() {
    return {[](const char* name) { return qgetenv(name); }, &x11DirectRendering, &openGlRenderer};
}

QuickBackend::Choice QuickBackend::apply() {
    const Choice choice = choose(thisDesktop());
    if (choice == Choice::software) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return choice;
}

} // namespace selvo
