#pragma once
// A hot key that registers nothing and never fires.
#include "adaptation/GlobalHotKey.h"

namespace selvo {

class QuietGlobalHotKey final : public GlobalHotKey {
  public:
    bool isRegistered() const override { return false; }

    static std::unique_ptr<GlobalHotKey> make(std::function<void()>) {
        return std::make_unique<QuietGlobalHotKey>();
    }
};

} // namespace selvo
