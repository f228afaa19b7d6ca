// Every screen looks the same under Qt Quick's software renderer, which the application picks
// where OpenGL is drawn by the processor, and under OpenGL (Mesa's llvmpipe on an X server of
// the test's own). Pictures that differ are kept, with a map of the differences, in the
// directory the failure names.
#include "support/XvfbServer.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace selvo {
namespace {

// Compared in blocks of 8 x 8 pixels, by the largest channel difference of the blocks' mean
// colours: smoothed edges (text drawn from distance fields or from rasterised glyphs, curves)
// move a block by at most about 20 of 255, a missing, moved or recoloured element by far more.
constexpr int block = 8;
constexpr int mostInABlock = 32;
constexpr int noticeable = 12;
constexpr double mostNoticeableShare = 0.02;

struct Difference {
    int largest = 0;              // of any block
    double noticeableShare = 0.0; // of blocks differing by more than `noticeable`
    QImage map;                   // one grey pixel per block, brighter where they differ
};

Difference compare(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    Difference d;
    d.map = QImage(x.width() / block, x.height() / block, QImage::Format_Grayscale8);
    int noticeableBlocks = 0;
    for (int by = 0; by < d.map.height(); ++by) {
        for (int bx = 0; bx < d.map.width(); ++bx) {
            int sum[2][3] = {};
            for (int row = by * block; row < (by + 1) * block; ++row) {
                const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
                const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
                for (int col = bx * block; col < (bx + 1) * block; ++col) {
                    for (int i = 0; const QRgb c : {p[col], q[col]}) {
                        sum[i][0] += qRed(c);
                        sum[i][1] += qGreen(c);
                        sum[i][2] += qBlue(c);
                        ++i;
                    }
                }
            }
            int level = 0;
            for (int channel = 0; channel < 3; ++channel)
                level =
                    std::max(level, std::abs(sum[0][channel] - sum[1][channel]) / (block * block));
            d.largest = std::max(d.largest, level);
            noticeableBlocks += level > noticeable ? 1 : 0;
            const int shade = std::min(255, 8 * level);
            d.map.setPixel(bx, by, qRgb(shade, shade, shade));
        }
    }
    d.noticeableShare =
        noticeableBlocks / std::max(1.0, double(d.map.width()) * double(d.map.height()));
    return d;
}

// Runs the screen drawer with one backend; empty when it succeeded, else what went wrong.
QString drawScreens(const test::XvfbServer& x, const QString& out, const char* variable,
                    const char* value) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* chosen :
         {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE", "QSG_RHI_BACKEND", "QT_SCALE_FACTOR"})
        env.remove(QString::fromLatin1(chosen));
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(x.display()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QString::fromLatin1(variable), QString::fromLatin1(value));
    QProcess drawer;
    drawer.setProcessEnvironment(env);
    drawer.setProcessChannelMode(QProcess::MergedChannels);
    drawer.start(QStringLiteral(SELVO_UI_SCREENS), {out});
    if (!drawer.waitForFinished(300'000) || drawer.exitStatus() != QProcess::NormalExit ||
        drawer.exitCode() != 0)
        return QString::fromLocal8Bit(drawer.readAll()) + drawer.errorString();
    return {};
}

QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

TEST(BackendScreensTest, EveryScreenLooksTheSameUnderTheSoftwareRendererAndOpenGL) {
    test::XvfbServer x(QStringLiteral("1400x1000x24"));
    ASSERT_TRUE(x.error().isEmpty()) << x.error().toStdString();
    QTemporaryDir software;
    QTemporaryDir openGl;
    ASSERT_TRUE(software.isValid() && openGl.isValid());
    const QString soft = drawScreens(x, software.path(), "QT_QUICK_BACKEND", "software");
    ASSERT_TRUE(soft.isEmpty()) << soft.toStdString();
    const QString gl = drawScreens(x, openGl.path(), "QSG_RHI_BACKEND", "opengl");
    ASSERT_TRUE(gl.isEmpty()) << gl.toStdString();
    // Otherwise the comparison would prove nothing.
    ASSERT_EQ(readAll(software.filePath("graphics-api.txt")), "software");
    ASSERT_EQ(readAll(openGl.filePath("graphics-api.txt")), "opengl");

    const QStringList screens = QDir(software.path()).entryList({"*.png"}, QDir::Files);
    ASSERT_GE(screens.size(), 16) << "every screen drawn";
    EXPECT_EQ(QDir(openGl.path()).entryList({"*.png"}, QDir::Files), screens);
    QDir kept(QDir::temp().filePath(QStringLiteral("selvo-backend-screens")));
    for (const QString& name : screens) {
        const QImage a(software.filePath(name));
        const QImage b(openGl.filePath(name));
        ASSERT_FALSE(a.isNull() || b.isNull()) << name.toStdString();
        ASSERT_EQ(a.size(), b.size()) << name.toStdString();
        const Difference d = compare(a, b);
        const bool same = d.largest <= mostInABlock && d.noticeableShare <= mostNoticeableShare;
        EXPECT_TRUE(same) << name.toStdString() << ": a block differs by " << d.largest
                          << " of 255, " << 100 * d.noticeableShare << " % of blocks by more than "
                          << noticeable << "; pictures kept in " << kept.path().toStdString();
        if (!same && kept.mkpath(QStringLiteral("."))) {
            const QString stem = kept.filePath(QFileInfo(name).completeBaseName());
            a.save(stem + "-software.png");
            b.save(stem + "-opengl.png");
            d.map.save(stem + "-difference.png");
        }
    }
}

} // namespace
} // namespace selvo
