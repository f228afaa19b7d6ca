#pragma once
// The flag that stops a running export, shared by the driver (cancel, release) and the render
// thread. Read and written only under its lock.
#include <mutex>

namespace selvo {

class MusicExportCancellation {
  public:
    void cancel() {
        std::lock_guard guard(lock_);
        value_ = true;
    }

    bool isCancelled() const {
        std::lock_guard guard(lock_);
        return value_;
    }

  private:
    mutable std::mutex lock_;
    bool value_ = false;
};

} // namespace selvo
