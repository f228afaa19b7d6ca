// The symbol table: every name the interface and the catalogue use draws something.
#include "model/ModeCatalogue.h"
#include "ui/controls/Glyphs.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace selvo {
namespace {

QImage drawn(const QString& name) {
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    Glyphs::draw(p, name, QRectF(0, 0, 48, 48), Qt::white);
    return image;
}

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
                     "chevron.down",
                     "chevron.right",
                     "checkmark",
                     "arrow.counterclockwise",
                     "speaker.slash",
                     "lock"};
    for (const ModeData& mode : ModeCatalog::data().modes)
        used << mode.icon;
    for (const QString& name : used) {
        EXPECT_TRUE(Glyphs::contains(name)) << name.toStdString();
        EXPECT_TRUE(hasInk(drawn(name))) << name.toStdString();
    }
    QStringList distinct = Glyphs::names();
    distinct.removeDuplicates();
    EXPECT_EQ(distinct.size(), Glyphs::names().size());
}

TEST(GlyphsTest, PlayAndPauseDifferAndAnUnknownNameStillLeavesAMark) {
    EXPECT_NE(drawn("play.fill"), drawn("pause.fill"));
    EXPECT_FALSE(Glyphs::contains("no.such.symbol"));
    EXPECT_TRUE(hasInk(drawn("no.such.symbol")));
    EXPECT_FALSE(Glyphs::icon("waveform", Qt::white).isNull());
}

} // namespace
} // namespace selvo
