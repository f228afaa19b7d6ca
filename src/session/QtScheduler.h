#pragma once
// Delayed work on the Qt event loop of the thread that owns the scheduler.
#include "session/Scheduler.h"

#include <QObject>

namespace selvo {

class QtScheduler final : public Scheduler {
  public:
    // Work still pending when the scheduler goes away never runs.
    ScheduledTask schedule(double delaySeconds, std::function<void()> work) override;
    ScheduledTask scheduleCoarse(double delaySeconds, std::function<void()> work) override;

  private:
    ScheduledTask start(double delaySeconds, Qt::TimerType type, std::function<void()> work);

    QObject timers_;
};

} // namespace selvo
