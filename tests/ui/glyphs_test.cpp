// The symbol table: every name the interface and the catalogue use draws something.
#include "ui/shell/Contrast.h"
#include "model/ModeCatalogue.h"
#include "ui/controls/AppIcon.h"
#include "ui/controls/Glyphs.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace selvo {
namespace {


// Tests for the drawn symbols and the application icons. The symbol tests paint a name in white on
// a clear 48 by 48 image and then look for a pixel that is not fully transparent, so the clear
// background is what gives that search its meaning. The names come from a fixed list joined with
// the icons of the mode catalogue. The icon tests measure the tray disc's contrast against light
// and dark panels and check the window icon at several sizes.
QImage drawn(const QString& name) {
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    Glyphs::draw(p, name, QRectF(0, 0, 48, 48), Qt::white);
    return image;
}

// Stops at the first pixel with alpha above zero, so even a faint anti-aliased edge counts; an
// image left fully transparent gives false.
bool hasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) return true;
    return false;
}

TEST(GlyphsTest, EverySymbolOfTheInterfaceAndTheModeCatalogueIsDrawn) {
    QStringList used{"play.fill",
                     "pause.fill",
                     "waveform",
                     "waveform.path",
                     "timer",
                     "chevron.up",
                     "arrow.triangle.2.circlepath",
                     "speaker.wave.2.fill",
                     "checkmark.circle.fill",
                     "storefront",
                     "radio",
                     "person.2",
                     "circle.dotted",
                     "xmark",
                     "heart.fill",
                     "sensor.tag.radiowaves.forward",
                     "arrow.clockwise",
                     "chevron.left",
                     "chevron.right",
                     "square.stack.3d.up",
                     "calendar",
                     "sun.max",
                     "sun.horizon",
                     "bookmark",
                     "speaker.fill",
                     "lock",
                     "square.grid.3x3",
                     "slider.horizontal.3",
                     "scope",
                     "wind",
                     "moon.stars",
                     "water.waves",
                     "chart.xyaxis.line",
                     "pencil.line",
                     "chevron.down",
                     "checkmark",
                     "arrow.counterclockwise",
                     "speaker.slash",
                     "headphones",
                     "circle",
                     "sunrise",
                     "moon",
                     "plus",
                     "plus.circle",
                     "minus.circle",
                     "arrow.up",
                     "arrow.down"};
    // Reading the icons from the catalogue puts a newly added mode under the same check without
    // touching the list above. A name that occurs twice is merely checked twice.
    for (const ModeData& mode : ModeCatalog::data().modes)
        used << mode.icon;
    for (const QString& name : used) {
        // Both checks are needed: an unknown name also leaves ink, as the next test shows, so ink
        // alone would not prove that the table holds the name.
        EXPECT_TRUE(Glyphs::contains(name)) << name.toStdString();
        EXPECT_TRUE(hasInk(drawn(name))) << name.toStdString();
    }
    // Duplicates are removed from a copy, so the two sizes agree only when no name is listed
    // twice.
    QStringList distinct = Glyphs::names();
    distinct.removeDuplicates();
    EXPECT_EQ(distinct.size(), Glyphs::names().size());
}

TEST(GlyphsTest, PlayAndPauseDifferAndAnUnknownNameStillLeavesAMark) {
    // Compares whole images, since two names sharing one drawing would both pass the ink check.
    EXPECT_NE(drawn("play.fill"), drawn("pause.fill"));
    EXPECT_FALSE(Glyphs::contains("no.such.symbol"));
    EXPECT_TRUE(hasInk(drawn("no.such.symbol")));
    EXPECT_FALSE(Glyphs::icon("waveform", Qt::white).isNull());
}

TEST(AppIconTest, TheTrayIconStandsOutOnLightAndDarkPanels) {
    const QColor disc = AppIcon::trayDisc();
    // The same disc colour has to reach the ratio against white and black alike, so it cannot lie
    // close to either.
    for (const QColor panel :
         {QColor(Qt::white), QColor(0xF0, 0xF0, 0xF0), QColor(Qt::black), QColor(0x20, 0x20, 0x20)})
        EXPECT_GE(contrastRatio(disc, panel), 3.0) << panel.name().toStdString();
    EXPECT_GE(contrastRatio(AppIcon::traySymbol(), disc), 3.0);

    // Drawn as promised: the disc fills the icon's edge, the symbol sits on it.
    for (const QString& symbol : {QStringLiteral("waveform"), QStringLiteral("waveform.path")}) {
        const QImage image = AppIcon::tray(symbol, 22);
        // The pixel at (11, 1) is in the middle of the top, one row in from the edge of the 22
        // pixel icon.
        EXPECT_EQ(image.pixelColor(11, 1).rgb(), disc.rgb()) << symbol.toStdString();
        int symbolPixels = 0;
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 22; ++x)
                if (contrastRatio(image.pixelColor(x, y), disc) >= 3.0) ++symbolPixels;
        EXPECT_GT(symbolPixels, 4) << symbol.toStdString();
    }
}

TEST(AppIconTest, TheWindowIconIsDrawnAtEverySize) {
    const QIcon icon = AppIcon::windowIcon();
    // Ends the test here, because a null icon has no sizes worth checking.
    ASSERT_FALSE(icon.isNull());
    for (const int side : {16, 32, 64, 256}) {
        const QImage image = AppIcon::window(side);
        EXPECT_TRUE(hasInk(image)) << side;
        // QIcon may return a smaller pixmap than requested, so the exact size matters.
        EXPECT_EQ(icon.pixmap(side, side).size(), QSize(side, side)) << side;
    }
}

} // namespace
} // namespace selvo
