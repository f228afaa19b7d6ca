#pragma once
// A now-playing controller that publishes nothing and registers no command.
#include "adaptation/NowPlaying.h"

namespace selvo {

class QuietNowPlaying final : public NowPlaying {
  public:
    void update(const NowPlayingPresentation&, bool) override {}
    void invalidate() override {}

    static std::unique_ptr<NowPlaying> make(NowPlayingCommands) {
        return std::make_unique<QuietNowPlaying>();
    }
};

} // namespace selvo
