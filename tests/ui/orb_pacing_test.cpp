// The orb's frame pacing: between two frames no point of any figure moves more than a quarter
// of a device pixel, and none of the figures is drawn more often than that needs (or than 20
// times a second). The figures are recorded as the geometry the renderer hands to the painter.
#include "ui/controls/ThemeOrbPacing.h"
#include "ui/controls/ThemeOrbRenderer.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace selvo {
namespace {

// Keeps every path and polygon drawn, in device coordinates, in drawing order.
class RecordingEngine : public QPaintEngine {
  public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & DirtyTransform) transform_ = state.transform();
    }
    void drawPath(const QPainterPath& path) override {
        std::vector<QPointF> points;
        for (int i = 0; i < path.elementCount(); ++i)
            points.push_back(transform_.map(QPointF(path.elementAt(i))));
        shapes.push_back(std::move(points));
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
        std::vector<QPointF> mapped;
        for (int i = 0; i < count; ++i)
            mapped.push_back(transform_.map(points[i]));
        shapes.push_back(std::move(mapped));
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

    std::vector<std::vector<QPointF>> shapes;

  private:
    QTransform transform_;
};

class RecordingDevice : public QPaintDevice {
  public:
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 1000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 1;
        }
    }
    mutable RecordingEngine engine;
};

std::vector<std::vector<QPointF>> figure(const MusicAppearance& a, QSizeF size, double phase) {
    RecordingDevice device;
    QPainter p(&device);
    ThemeOrbRenderer::draw(p, size, a, phase);
    p.end();
    return device.engine.shapes;
}

// The farthest any recorded point moved from one figure to the next.
double farthestMove(const std::vector<std::vector<QPointF>>& from,
                    const std::vector<std::vector<QPointF>>& to) {
    EXPECT_EQ(from.size(), to.size());
    double farthest = 0.0;
    for (std::size_t s = 0; s < std::min(from.size(), to.size()); ++s) {
        EXPECT_EQ(from[s].size(), to[s].size());
        for (std::size_t i = 0; i < std::min(from[s].size(), to[s].size()); ++i)
            farthest = std::max(farthest, QLineF(from[s][i], to[s][i]).length());
    }
    return farthest;
}

struct Screen {
    const char* what;
    QSizeF size;
    double scale;
};

TEST(ThemeOrbPacingTest, BetweenTwoFramesNoPointMovesMoreThanAQuarterOfADevicePixel) {
    const Screen screens[] = {{"home", {600, 112}, 1.0},
                              {"studio, high resolution", {560, 260}, 2.0},
                              {"small", {90, 84}, 1.0}};
    for (const Screen& screen : screens) {
        for (const MusicTheme theme : allMusicThemes) {
            const MusicAppearance a = appearance(theme);
            const int ms = ThemeOrbPacing::frameIntervalMs(a, screen.size, screen.scale);
            ASSERT_GE(ms, ThemeOrbPacing::minimumIntervalMs);
            ASSERT_LE(ms, ThemeOrbPacing::maximumIntervalMs);
            const double step = a.animationSpeed * ms / 1000.0;
            double farthest = 0.0;
            // Phases across the figures' slowest period (0.3φ, 0.35φ).
            for (double phase = 0.0; phase < 20.0; phase += 0.25)
                farthest = std::max(farthest, farthestMove(figure(a, screen.size, phase),
                                                           figure(a, screen.size, phase + step)));
            const double pixels = farthest * screen.scale;
            // At 20 frames a second the cap holds, not the step.
            if (ms > ThemeOrbPacing::minimumIntervalMs) {
                EXPECT_LE(pixels, ThemeOrbPacing::stepPixels + 1e-6)
                    << screen.what << ", theme " << rawValue(theme) << ", " << ms << " ms";
            }
            // Not slower than it may be: the fastest point takes most of the step.
            if (ms > ThemeOrbPacing::minimumIntervalMs && ms < ThemeOrbPacing::maximumIntervalMs) {
                EXPECT_GE(pixels, 0.5 * ThemeOrbPacing::stepPixels)
                    << screen.what << ", theme " << rawValue(theme) << ", " << ms << " ms";
            }
        }
    }
}

TEST(ThemeOrbPacingTest, AnOrbOfNoSizeOrAStillAppearanceWaitsTheLongestAndABadOneTheShortest) {
    MusicAppearance a = appearance(MusicTheme::space);
    EXPECT_EQ(ThemeOrbPacing::frameIntervalMs(a, {0, 0}, 1.0), ThemeOrbPacing::maximumIntervalMs);
    EXPECT_EQ(ThemeOrbPacing::frameIntervalMs(a, {-5, 300}, 1.0),
              ThemeOrbPacing::maximumIntervalMs);
    // A huge orb on a dense screen still draws no more than 20 frames a second.
    EXPECT_EQ(ThemeOrbPacing::frameIntervalMs(a, {4000, 4000}, 3.0),
              ThemeOrbPacing::minimumIntervalMs);
    a.animationSpeed = 0.0;
    EXPECT_EQ(ThemeOrbPacing::frameIntervalMs(a, {300, 300}, 1.0),
              ThemeOrbPacing::maximumIntervalMs);
    a.animationSpeed = std::nan("");
    EXPECT_EQ(ThemeOrbPacing::frameIntervalMs(a, {300, 300}, 1.0),
              ThemeOrbPacing::minimumIntervalMs);
}

} // namespace
} // namespace selvo
