// The generated covers: what each theme draws where, the cache, and the files the desktop reads.
#include "adaptation/CoverArt.h"
#include "adaptation/CoverArtFolder.h"
#include "model/MusicAppearance.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace selvo {
namespace {

// Takes raw theme numbers, so tests can name pairs briefly. The first theme gives the name and
// number, the second the look.
QImage cover(int theme, int appearanceTheme) {
    return CoverArt::image(MusicTheme(theme), MusicTheme(appearanceTheme));
}

// The plain sum of the three channels, from 0 to 765. The margins passed to inked() are on this
// scale.
int brightness(QRgb c) {
    return qRed(c) + qGreen(c) + qBlue(c);
}

// Pixels of `area` at least `margin` brighter (sum of channels) than the plain background.
int inked(const QImage& image, const QRect& area, Rgba background, int margin) {
    // The background comes from the theme's appearance and not from a pixel of the image, so a
    // cover with the wrong background would show up in the counts too.
    const int base = red(background) + green(background) + blue(background);
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (brightness(image.pixel(x, y)) >= base + margin) ++count;
    return count;
}

// The limits are loose lower bounds, because the texts are drawn with whatever system fonts are
// there. The one exact count is the 0 beside the orb, where nothing that bright may appear.
TEST(CoverArtTest, EveryThemeDrawsItsOrbAndItsTextsWhereTheyBelong) {
    const QRect orb(210, 145, 605, 605);
    const QRect leftMargin(0, 160, 60, 600); // beside the orb, below the header, above the name
    const QRect word(72, 56, 200, 64);       // "selvo"
    const QRect name(72, 847, 600, 64);
    const QRect number(887, 61, 60, 34);
    for (const MusicTheme theme : allMusicThemes) {
        SCOPED_TRACE(rawValue(theme));
        const QImage image = CoverArt::image(theme, theme);
        ASSERT_EQ(image.size(), QSize(1024, 1024));
        const Rgba bg = appearance(theme).background;
        EXPECT_GT(inked(image, orb, bg, 150), 1500);
        EXPECT_EQ(inked(image, leftMargin, bg, 150), 0);
        EXPECT_GT(inked(image, word, bg, 300), 150);
        EXPECT_GT(inked(image, name, bg, 300), 300);
        EXPECT_GT(inked(image, number, bg, 200), 30);
    }
}

TEST(CoverArtTest, TheThemeWritesTheNameAndNumberAndTheAppearanceDrawsTheRest) {
    // The same look with another theme: only the name line and the number differ.
    const QImage space = cover(2, 3);
    const QImage minimal = cover(3, 3);
    const QRect name(0, 840, 1024, 184);
    const QRect number(860, 40, 164, 80);
    int inside = 0;
    int outside = 0;
    // Each differing pixel goes into one of two counters: the conditional gives the counter
    // itself, which is then incremented.
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x)
            if (space.pixel(x, y) != minimal.pixel(x, y))
                ++(name.contains(x, y) || number.contains(x, y) ? inside : outside);
    // The lower bound makes sure that the two covers differ at all, since two equal images would
    // also leave nothing outside.
    EXPECT_GT(inside, 500);
    EXPECT_EQ(outside, 0);

    // The key has the theme first and the appearance second. Swapping the two gives another key
    // and another picture, so a cache must not treat the pairs as equal.
    EXPECT_EQ(CoverArt::key(MusicTheme::keys, MusicTheme::dawn), QStringLiteral("0-6"));
    EXPECT_EQ(CoverArt::key(MusicTheme::dawn, MusicTheme::keys), QStringLiteral("6-0"));
    EXPECT_NE(cover(0, 6), cover(6, 0));
}

TEST(CoverArtTest, StarsLieWhereTheirStepsPutThem) {
    // In the chimes look both spots are clear of the orb and the texts: a star lifts its pixel
    // a little above its four neighbours.
    const QImage image = cover(6, 6);
    for (const QPoint star : {QPoint(137, 0), QPoint(750, 414)}) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(star.x()).arg(star.y()).toStdString());
        const int lit = brightness(image.pixel(star));
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint next = star + step;
            // The first star lies on the top row and has no neighbour above. Reading a pixel
            // outside the image would give no usable colour.
            if (!image.rect().contains(next)) continue;
            EXPECT_GE(lit, brightness(image.pixel(next)) + 5);
        }
    }
}

TEST(CoverArtTest, KeepsTheLastEightCoversAndDropsTheLeastRecentlyUsed) {
    const auto first = CoverArt::artwork(MusicTheme::space, MusicTheme::night);
    // Compares pointers: the second request has to return the cached object, not an equal new one.
    EXPECT_EQ(CoverArt::artwork(MusicTheme::space, MusicTheme::night), first);
    EXPECT_EQ(first->key, QStringLiteral("2-4"));
    // The requested size doesn't scale the picture: a small and a very large request both get the
    // 1024-pixel original.
    EXPECT_EQ(first->imageFor(QSize(64, 64)).size(), QSize(1024, 1024));
    EXPECT_EQ(first->imageFor(QSize(4096, 4096)), first->image);

    // Eight more pairs: the first one is the one to go.
    std::vector<std::shared_ptr<const CoverArtwork>> later;
    // Seven appearances of one theme and the dawn pair after them make eight distinct keys, none
    // equal to the first, which fills the cache and pushes the first pair out.
    for (int appearance = 0; appearance < 7; ++appearance)
        later.push_back(CoverArt::artwork(MusicTheme::desert, MusicTheme(appearance)));
    later.push_back(CoverArt::artwork(MusicTheme::dawn, MusicTheme::dawn));
    // Reads the themes back from the key, which works because each number has one digit. All eight
    // must still be the same objects, so dropping one entry too many would fail here.
    for (std::size_t i = later.size(); i-- > 0;)
        EXPECT_EQ(CoverArt::artwork(MusicTheme(later[i]->key.left(1).toInt()),
                                    MusicTheme(later[i]->key.right(1).toInt())),
                  later[i])
            << later[i]->key.toStdString();
    const auto again = CoverArt::artwork(MusicTheme::space, MusicTheme::night);
    // `first` is still held here, so its address can't be reused and a different pointer proves a
    // new object. The picture drawn again must match the old one.
    EXPECT_NE(again, first);
    EXPECT_EQ(again->image, first->image);
}

mode_t modeOf(const QString& path) {
    // lstat looks at the path itself, not at what a link points to. The mask removes the file type
    // and keeps the permission and special bits.
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

TEST(CoverArtFolderTest, WritesThePngInAFolderOnlyThisUserCanEnter) {
    QTemporaryDir parent;
    const QString path = parent.filePath(QStringLiteral("covers"));
    const auto art = CoverArt::artwork(MusicTheme::lofi, MusicTheme::keys);
    {
        CoverArtFolder folder(path);
        const QString url = folder.publish(*art);
        const QString file = QUrl(url).toLocalFile();
        EXPECT_EQ(file, path + QStringLiteral("/cover-1-0.png"));
        EXPECT_EQ(modeOf(path), mode_t(0700));
        EXPECT_EQ(modeOf(file), mode_t(0600));
        const QImage read(file);
        // The PNG reader may choose another pixel format than the one drawn, so both are brought
        // to the same format before the comparison.
        EXPECT_EQ(read.convertToFormat(art->image.format()), art->image);

        // Gone from the disk behind our back: written again on the next use.
        ASSERT_TRUE(QFile::remove(file));
        // The URL stays the same for the same cover, so a second publish() has to look at the disk
        // and can't rely on having written the file before.
        EXPECT_EQ(folder.publish(*art), url);
        EXPECT_TRUE(QFileInfo::exists(file));
        folder.clear();
        EXPECT_FALSE(QFileInfo::exists(file));
    }

    // A folder left open to others is narrowed first.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
    CoverArtFolder again(path);
    EXPECT_FALSE(again.publish(*art).isEmpty());
    EXPECT_EQ(modeOf(path), mode_t(0700));
}

TEST(CoverArtFolderTest, RefusesALinkOrAFileInPlaceOfTheFolder) {
    QTemporaryDir parent;
    const QString elsewhere = parent.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkdir(elsewhere));
    const QString link = parent.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(elsewhere, link));
    const QString plain = parent.filePath(QStringLiteral("plain"));
    ASSERT_NO_FATAL_FAILURE(test::writeAll(plain, {}));

    const auto art = CoverArt::artwork(MusicTheme::lofi, MusicTheme::keys);
    // The empty path is the third refused case: nothing may be written when no folder is given.
    for (const QString& path : {link, plain, QString()}) {
        CoverArtFolder folder(path);
        EXPECT_TRUE(folder.publish(*art).isEmpty()) << path.toStdString();
    }
    // The link points to a real, writable directory, so an empty one shows that the refusal came
    // before anything was written through it.
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}

} // namespace
} // namespace selvo
