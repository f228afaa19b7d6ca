#pragma once
// The cover the now-playing display shows: a square in the colours of the appearance theme with
// its orb motif, the product word, the name and number of the music theme and the mood title.
// Covers are drawn on the main thread and the last few are kept, since the display is refreshed
// every half second.
#include "model/MusicTheme.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

namespace selvo {

struct CoverArtwork {
    QString key; // "<theme>-<appearance theme>", e.g. "2-4"
    QImage image;

    // Every requested size gets the one drawn image; the display scales it.
    QImage imageFor(QSize) const { return image; }
};

namespace CoverArt {

inline constexpr int side = 1024; // pixels of the square cover

// "2-4" for theme 2 in the look of theme 4.
QString key(MusicTheme theme, MusicTheme appearanceTheme);

// The cached cover of the pair, drawn on a miss. While the entry stays cached the same object is
// returned; the cache holds eight covers and drops the least recently used. Main thread only.
std::shared_ptr<const CoverArtwork> artwork(MusicTheme theme, MusicTheme appearanceTheme);

// A fresh drawing of the cover, bypassing the cache.
QImage image(MusicTheme theme, MusicTheme appearanceTheme);

} // namespace CoverArt

} // namespace selvo
