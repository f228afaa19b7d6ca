/*
 * Cancels work at most once and before it starts; assigning over a pending task cancels that task
 * before taking the new one.
 */
#include "session/ScheduledTask.h"

namespace selvo {

ScheduledTask& ScheduledTask::operator=(ScheduledTask&& other) noexcept {
    if (this != &other) {
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

void ScheduledTask::cancel() {
    if (!state_ || state_->cancelled || state_->started) return;
    state_->cancelled = true;
    if (auto release = std::move(state_->onCancel)) release();
}

} // namespace selvo
