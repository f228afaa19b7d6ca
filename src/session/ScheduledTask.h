#pragma once
// The handle of one piece of delayed work. Dropping the handle cancels the work, so an owner
// that goes away never leaves work behind that would call into it.
#include <functional>
#include <memory>

namespace selvo {

class ScheduledTask {
  public:
    // Shared between the handle and the scheduler that runs the work.
    struct State {
        bool cancelled = false;
        bool started = false;
        // Lets the scheduler release its resources early on cancel.
        std::function<void()> onCancel;
    };

    ScheduledTask() = default;
    explicit ScheduledTask(std::shared_ptr<State> state) : state_(std::move(state)) {}
    ~ScheduledTask() { cancel(); }
    ScheduledTask(ScheduledTask&& other) noexcept = default;
    ScheduledTask& operator=(ScheduledTask&& other) noexcept;
    ScheduledTask(const ScheduledTask&) = delete;
    ScheduledTask& operator=(const ScheduledTask&) = delete;

    // Stops work that has not started; no effect once it ran or on an empty handle.
    void cancel();
    // True from scheduling until the work starts or is cancelled.
    bool isPending() const { return state_ && !state_->cancelled && !state_->started; }

  private:
    std::shared_ptr<State> state_;
};

} // namespace selvo
