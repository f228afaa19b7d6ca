#pragma once
// A scheduler whose time moves only when the test advances it. Work runs in the order it falls
// due (ties in the order it was scheduled); work scheduled while advancing runs too when it
// falls due within the same advance. With a clock attached, that clock moves along.
#include "ManualClock.h"
#include "session/Scheduler.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace selvo::test {

class ManualScheduler final : public Scheduler {
  public:
    explicit ManualScheduler(ManualClock* clock = nullptr) : clock_(clock) {}

    ScheduledTask schedule(double delaySeconds, std::function<void()> work) override {
        const double delay = std::isfinite(delaySeconds) && delaySeconds > 0.0 ? delaySeconds : 0.0;
        auto state = std::make_shared<ScheduledTask::State>();
        items_.push_back({now_ + delay, next_++, state, std::move(work)});
        return ScheduledTask(std::move(state));
    }

    double now() const { return now_; }
    // Pieces of work run so far: the wake-ups a real event loop would have had.
    int ranCount() const { return ran_; }

    // Runs everything due within the next `seconds`, then stops at that time.
    void advance(double seconds) {
        const double target = now_ + std::fmax(0.0, seconds);
        while (true) {
            const auto due = nextDue(target);
            if (due == items_.size()) break;
            Item item = std::move(items_[due]);
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(due));
            moveTo(item.due);
            if (item.state->cancelled) continue;
            item.state->started = true;
            ++ran_;
            item.work();
        }
        moveTo(target);
        dropCancelled();
    }

    // Runs what is due now.
    void runDue() { advance(0.0); }

    // Work neither run nor cancelled.
    int pendingCount() const {
        int n = 0;
        for (const auto& item : items_)
            n += item.state->cancelled ? 0 : 1;
        return n;
    }

    // Seconds from now until the earliest pending work; negative when nothing is pending.
    double nextDelay() const {
        double best = -1.0;
        for (const auto& item : items_)
            if (!item.state->cancelled && (best < 0.0 || item.due - now_ < best))
                best = item.due - now_;
        return best;
    }

  private:
    struct Item {
        double due;
        std::uint64_t order;
        std::shared_ptr<ScheduledTask::State> state;
        std::function<void()> work;
    };

    std::size_t nextDue(double limit) const {
        std::size_t best = items_.size();
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const auto& it = items_[i];
            if (it.due > limit) continue;
            if (best == items_.size() || it.due < items_[best].due ||
                (it.due == items_[best].due && it.order < items_[best].order))
                best = i;
        }
        return best;
    }

    void moveTo(double t) {
        if (t <= now_) return;
        if (clock_ != nullptr) clock_->advance(t - now_);
        now_ = t;
    }

    void dropCancelled() {
        std::erase_if(items_, [](const Item& it) { return it.state->cancelled; });
    }

    ManualClock* clock_;
    double now_ = 0.0;
    std::uint64_t next_ = 0;
    int ran_ = 0;
    std::vector<Item> items_;
};

} // namespace selvo::test
