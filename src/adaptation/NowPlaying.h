#pragma once
// The system's now-playing display and its media commands. The owner hands over what plays
// after every change; the commands come back through the callbacks given at creation.
#include "adaptation/NowPlayingPresentation.h"

#include <functional>
#include <memory>

namespace selvo {

struct NowPlayingCommands {
    std::function<void()> play;
    std::function<void()> pause;
    std::function<void()> toggle;
    std::function<void()> next;
    std::function<void()> previous;
    // The player's volume, 0 to 1, as the owner holds it; a volume asked for from the desktop
    // goes through the owner's own setter, which cleans and keeps it.
    std::function<double()> volume;
    std::function<void(double volume)> setVolume;
};

class NowPlaying {
  public:
    virtual ~NowPlaying();
    // Publishes the presentation, the playing state and the volume; next and previous are
    // offered only while the presentation allows a theme change.
    virtual void update(const NowPlayingPresentation& presentation, bool playing) = 0;
    // Withdraws the command handlers and the published information.
    virtual void invalidate() = 0;
};

// Creates the controller and registers its command handlers.
using NowPlayingFactory = std::function<std::unique_ptr<NowPlaying>(NowPlayingCommands)>;

} // namespace selvo
