/*
 * Turns a delay and a function into a single-shot QTimer owned by the scheduler, and returns a
 * ScheduledTask that shares a small state with it. Firing marks the state as started, which makes
 * a later cancel do nothing; cancelling first stops the timer.
 */
#include "session/QtScheduler.h"

#include "model/Numbers.h"

#include <QPointer>
#include <QTimer>
#include <cmath>
#include <limits>

namespace selvo {

ScheduledTask QtScheduler::schedule(double delaySeconds, std::function<void()> work) {
    return start(delaySeconds, Qt::PreciseTimer, std::move(work));
}

ScheduledTask QtScheduler::scheduleCoarse(double delaySeconds, std::function<void()> work) {
    return start(delaySeconds, Qt::CoarseTimer, std::move(work));
}

ScheduledTask QtScheduler::start(double delaySeconds, Qt::TimerType type,
                                 std::function<void()> work) {
    auto state = std::make_shared<ScheduledTask::State>();
    // Not finite means as soon as possible, infinity included.
    const double delayMs = std::isfinite(delaySeconds) ? delaySeconds * 1000.0 : 0.0;
    // Fits the int that QTimer takes: 0.3 s gives 300 ms, -2 s gives 0.
    const auto ms =
        static_cast<int>(saturatingRound(delayMs, 0, std::numeric_limits<int>::max(), 0));

    auto* timer = new QTimer(&timers_);
    timer->setSingleShot(true);
    timer->setTimerType(type);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, state, work = std::move(work)] {
        timer->deleteLater();
        if (state->cancelled) return;
        state->started = true;
        state->onCancel = nullptr;
        work();
    });
    // The QPointer turns null once the timer is gone, so a handle may outlive the scheduler.
    state->onCancel = [guard = QPointer<QTimer>(timer)] {
        if (guard) {
            guard->stop();
            guard->deleteLater();
        }
    };
    timer->start(ms);
    return ScheduledTask(std::move(state));
}

} // namespace selvo
