#pragma once
// Which scene graph the windows draw with. Where OpenGL itself is drawn by the processor (Mesa's
// llvmpipe, softpipe or swrast: a virtual machine, a remote or virtual X server, a missing
// driver), every frame of Qt Quick's OpenGL renderer redraws the whole window on the processor;
// Qt Quick's own software renderer repaints only the part that changed, at a fraction of the
// work and memory. On a real GPU OpenGL stays. A backend the user chose (QT_QUICK_BACKEND,
// QSG_RHI_BACKEND) always wins.
#include <QByteArray>
#include <functional>
#include <optional>

namespace selvo {

class QuickBackend {
  public:
    enum class Choice { keep, software };

    // What the choice is made from. Each is asked only when the ones before did not decide:
    // loading an OpenGL driver to ask it costs a fifth of a second and tens of megabytes that
    // stay in the process.
    struct Desktop {
        // An environment variable's value, empty when unset.
        std::function<QByteArray(const char* name)> environment;
        // Whether the X server lets clients draw on a GPU; none when not on X11.
        std::function<std::optional<bool>()> x11DirectRendering;
        // The OpenGL renderer's name (GL_RENDERER); none when no OpenGL context can be made.
        std::function<std::optional<QByteArray>()> openGlRenderer;
    };

    // Whether `renderer` names one of Mesa's rasterisers that run on the processor.
    static bool isSoftwareRasteriser(const QByteArray& renderer);

    static Choice choose(const Desktop& desktop);

    // The running application's desktop.
    static Desktop thisDesktop();

    // Decides for the process and tells Qt Quick: after the application object, before the
    // first window.
    static Choice apply();
};

} // namespace selvo
