// The windows' scene graph: the software renderer where OpenGL would be drawn on the processor,
// OpenGL on a GPU, the user's own choice always; the OpenGL driver is loaded only when nothing
// cheaper decides.
#include "app/QuickBackend.h"

#include <QMap>
#include <gtest/gtest.h>
#include <optional>

namespace selvo {
namespace {

using Choice = QuickBackend::Choice;

// One imagined desktop, the choice expected for it, and whether reaching that choice may ask for
// the OpenGL renderer.
struct Case {
    const char* what;
    QMap<QByteArray, QByteArray> environment;
    // Empty means there is no answer, as on Wayland, and the renderer then decides. False is an
    // answer and settles on software without asking OpenGL.
    std::optional<bool> x11DirectRendering;
    // Empty stands for a desktop where OpenGL gives no renderer at all, which leads to software.
    std::optional<QByteArray> renderer;
    Choice expected;
    bool asksOpenGl;
};

TEST(QuickBackendTest, TheSoftwareRendererOnlyWhereOpenGLRunsOnTheProcessor) {
    const QByteArray intel = "Mesa Intel(R) UHD Graphics 620 (KBL GT2)";
    const QByteArray llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
    // Where a variable decides, the other fields point the opposite way, so only that variable can
    // explain the result. "the user's backend" has no direct rendering and llvmpipe, yet expects
    // keep; "Mesa's llvmpipe by name" has a GPU, yet expects software. LIBGL_ALWAYS_SOFTWARE set
    // to "0" decides nothing, so the renderer is still asked for.
    const Case cases[] = {
        {"a GPU on X11", {}, true, intel, Choice::keep, true},
        {"NVIDIA's driver", {}, true, "NVIDIA GeForce GTX 1050/PCIe/SSE2", Choice::keep, true},
        {"llvmpipe although the server offers DRI", {}, true, llvmpipe, Choice::software, true},
        {"softpipe on Wayland", {}, std::nullopt, "softpipe", Choice::software, true},
        {"the old swrast", {}, std::nullopt, "Mesa DRI swrast", Choice::software, true},
        {"Mesa's generic name", {}, std::nullopt, "Software Rasterizer", Choice::software, true},
        {"no OpenGL at all", {}, std::nullopt, std::nullopt, Choice::software, true},
        {"an X server without DRI (Xvfb, VNC, ssh)", {}, false, intel, Choice::software, false},
        {"Mesa told to draw in software",
         {{"LIBGL_ALWAYS_SOFTWARE", "1"}},
         true,
         intel,
         Choice::software,
         false},
        {"Mesa told not to", {{"LIBGL_ALWAYS_SOFTWARE", "0"}}, true, intel, Choice::keep, true},
        {"Mesa's llvmpipe by name",
         {{"GALLIUM_DRIVER", "llvmpipe"}},
         true,
         intel,
         Choice::software,
         false},
        {"the user's backend",
         {{"QT_QUICK_BACKEND", "opengl"}},
         false,
         llvmpipe,
         Choice::keep,
         false},
        {"the user's backend, older name",
         {{"QMLSCENE_DEVICE", "software"}},
         false,
         llvmpipe,
         Choice::keep,
         false},
        {"the user's graphics interface",
         {{"QSG_RHI_BACKEND", "opengl"}},
         false,
         llvmpipe,
         Choice::keep,
         false},
        {"the user's choice over Mesa's",
         {{"QSG_RHI_BACKEND", "opengl"}, {"LIBGL_ALWAYS_SOFTWARE", "1"}},
         true,
         llvmpipe,
         Choice::keep,
         false},
    };
    for (const Case& c : cases) {
        bool askedOpenGl = false;
        // The desktop is passed as functions, so choose pays only for the answers it calls for. A
        // variable absent from the map reads as an empty byte array.
        const QuickBackend::Desktop desktop{
            [&c](const char* name) { return c.environment.value(name); },
            [&c] { return c.x11DirectRendering; },
            [&c, &askedOpenGl] {
                // Records the call itself, whatever the answer. A right choice that loaded the
                // driver needlessly still fails the second check below.
                askedOpenGl = true;
                return c.renderer;
            }};
        EXPECT_EQ(QuickBackend::choose(desktop), c.expected) << c.what;
        EXPECT_EQ(askedOpenGl, c.asksOpenGl) << c.what;
    }
}

} // namespace
} // namespace selvo
