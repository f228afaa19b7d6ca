#pragma once
// An announcer without a speech synthesizer: it never speaks, ducks or reports.
#include "station/StationVoice.h"

namespace selvo {

class QuietStationVoice final : public StationVoice {
  public:
    void speak(const QString&, const QString&, double, double, bool) override {}
    void stop(const QString&) override {}
    bool speaking() const override { return false; }
    bool previewing() const override { return false; }
    double lastMaster() const override { return 0; }
    void setOnDuck(std::function<void(double)>) override {}
    void setOnStatus(std::function<void(const QString&)>) override {}
    void setMusicPlaying(std::function<bool()>) override {}
};

} // namespace selvo
