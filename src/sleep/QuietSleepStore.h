#pragma once
// A sleep log that stores nothing.
#include "sleep/SleepStore.h"

namespace selvo {

class QuietSleepStore final : public SleepStore {
  public:
    void beginListening(const QDateTime&) override {}
    void checkpoint(const QDateTime&, bool) override {}
    void flush() override {}
};

} // namespace selvo
