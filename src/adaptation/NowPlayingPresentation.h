#pragma once
// What the system's now-playing display shows; built by the session from its state and
// compared as a whole, so an unchanged presentation need not be published again.
#include "model/MusicTheme.h"

#include <QString>
#include <optional>

namespace selvo {

struct NowPlayingPresentation {
    QString title;
    QString artist;
    QString album;
    QString contentID;                             // "selvo:…", stable for what plays
    MusicTheme theme = MusicTheme::keys;           // theme of the mix played; picks the cover
    MusicTheme appearanceTheme = MusicTheme::keys; // colours the cover
    std::optional<double> duration;                // seconds of the programme or timer phase
    std::optional<double> elapsed;
    std::optional<int> chapterIndex; // zero-based ritual step
    std::optional<int> chapterCount;
    bool canChangeTheme = false; // whether next and previous are offered

    bool operator==(const NowPlayingPresentation&) const = default;
};

} // namespace selvo
