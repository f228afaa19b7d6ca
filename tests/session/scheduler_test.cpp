// Delayed work and clocks: the Qt scheduler on a real event loop, and the manual doubles other
// tests build on.
#include "session/QtScheduler.h"
#include "session/SystemMonotonicClock.h"
#include "session/SystemWallClock.h"
#include "support/ManualClock.h"
#include "support/ManualScheduler.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace selvo {
namespace {

// Spins the event loop until `done` or a generous deadline (a broken timer must not hang).
template <typename Done> bool spinUntil(Done done) {
    QElapsedTimer t;
    t.start();
    // Each pass handles events for up to about 5 ms and then looks at the condition again, for ten
    // seconds at most.
    while (!done() && t.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Evaluated again instead of reporting a timeout, so work that finished in the last pass still
    // counts as success.
    return done();
}

TEST(QtSchedulerTest, RunsWorkOnceAfterItsDelayUnlessCancelledOrDropped) {
    using Schedule = ScheduledTask (QtScheduler::*)(double, std::function<void()>);
    // Both methods have the same signature, so a table of member pointers puts the precise and the
    // coarse timer through identical checks.
    const std::pair<const char*, Schedule> kinds[] = {{"precise", &QtScheduler::schedule},
                                                      {"coarse", &QtScheduler::scheduleCoarse}};
    for (const auto& [kind, schedule] : kinds) {
        QtScheduler scheduler;
        const auto after = [&](double delay, std::function<void()> work) {
            return (scheduler.*schedule)(delay, std::move(work));
        };
        int ran = 0, cancelled = 0, dropped = 0, immediate = 0;
        // The handles are held in variables on purpose: a discarded handle cancels its work, as
        // the dropped case below shows.
        ScheduledTask task = after(0.02, [&] { ++ran; });
        ScheduledTask stop = after(0.0, [&] { ++cancelled; });
        std::optional<ScheduledTask> gone(after(0.0, [&] { ++dropped; }));
        // NaN, infinity and a negative number are not usable delays. The work still has to run
        // soon rather than wait forever, so these three calls bring the shared counter to 3.
        ScheduledTask asap = after(std::nan(""), [&] { ++immediate; });
        ScheduledTask endless = after(INFINITY, [&] { ++immediate; });
        ScheduledTask past = after(-3.0, [&] { ++immediate; });
        // Scheduling never runs the work on the spot; it needs the event loop, which has not been
        // entered yet. That is why the zero-delay tasks can still be cancelled below.
        EXPECT_TRUE(task.isPending()) << kind;

        stop.cancel();
        EXPECT_FALSE(stop.isPending()) << kind;
        // Destroys the handle without calling cancel(), which must stop the work just the same.
        gone.reset();

        // The cancelled and dropped tasks had no delay, so by the time the 20 ms task has run they
        // would have had their chance too.
        ASSERT_TRUE(spinUntil([&] { return ran == 1 && immediate == 3; })) << kind;
        EXPECT_FALSE(task.isPending()) << kind;
        task.cancel(); // after it ran: no effect
        // One more pass gives a wrongly repeated or revived task the opportunity to show up before
        // the counts are checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(ran, 1) << kind;
        EXPECT_EQ(cancelled, 0) << kind;
        EXPECT_EQ(dropped, 0) << kind;
    }
}

TEST(QtSchedulerTest, ReplacingAHandleCancelsTheWorkItHeld) {
    QtScheduler scheduler;
    std::vector<int> order;
    ScheduledTask pending = scheduler.schedule(0.0, [&] { order.push_back(1); });
    // Assigning over the handle has to cancel the first task, although both were due at once; only
    // 2 may reach the list.
    pending = scheduler.schedule(0.0, [&] { order.push_back(2); });
    ASSERT_TRUE(spinUntil([&] { return !order.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(order, std::vector<int>{2});
}

TEST(QtSchedulerTest, WorkStillPendingWhenTheSchedulerGoesAwayNeverRuns) {
    int ran = 0;
    // Declared outside the block so that the handle outlives its scheduler. Cancelling it
    // afterwards must be harmless.
    ScheduledTask task;
    {
        QtScheduler scheduler;
        task = scheduler.schedule(0.0, [&] { ++ran; });
    }
    QCoreApplication::processEvents();
    task.cancel();
    EXPECT_EQ(ran, 0);
}

TEST(ManualSchedulerTest, RunsDueWorkInOrderAndMovesTheClockAlong) {
    test::ManualClock clock;
    // The scheduler is given the clock so that each task sees its own due time on it, not the end
    // of the whole advance.
    test::ManualScheduler scheduler(&clock);
    std::vector<std::pair<int, double>> log;
    const double start = clock.seconds();
    auto record = [&](int id) { log.emplace_back(id, clock.seconds() - start); };

    ScheduledTask a = scheduler.schedule(1.5, [&] { record(1); });
    ScheduledTask b = scheduler.schedule(0.3, [&] { record(2); });
    // Due at the same moment as the task before it; ties must run in the order they were
    // scheduled.
    ScheduledTask c = scheduler.schedule(0.3, [&] { record(3); });
    ScheduledTask d = scheduler.schedule(0.5, [&] { record(4); });
    ScheduledTask chained;
    ScheduledTask e = scheduler.schedule(0.4, [&] {
        record(5);
        // The handle is stored outside the lambda, or the new task would be cancelled when the
        // lambda returns. It is due at 0.4 + 0.2 = 0.6 s, inside the same advance(1.0), and must
        // still run in it.
        chained = scheduler.schedule(0.2, [&] { record(6); });
    });
    d.cancel();
    // Five tasks were scheduled and one cancelled; the chained one does not exist yet. The
    // earliest of the four is due in 0.3 s.
    EXPECT_EQ(scheduler.pendingCount(), 4);
    EXPECT_DOUBLE_EQ(scheduler.nextDelay(), 0.3);

    scheduler.advance(1.0);
    const std::vector<std::pair<int, double>> expected{{2, 0.3}, {3, 0.3}, {5, 0.4}, {6, 0.6}};
    ASSERT_EQ(log.size(), expected.size());
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].first, expected[i].first);
        EXPECT_NEAR(log[i].second, expected[i].second, 1e-9);
    }
    // The last task ran at 0.6 s, yet the clock ends at the full second asked for.
    EXPECT_DOUBLE_EQ(clock.seconds() - start, 1.0);
    EXPECT_TRUE(a.isPending());
    // Brings the total to exactly 1.5 s, the due time of the first task, so a task due right at
    // the end of an advance counts as due.
    scheduler.advance(0.5);
    EXPECT_EQ(log.back().first, 1);
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

TEST(ManualClockTest, LocalTimeFollowsTheOffsetAndWrapsAtMidnight) {
    struct Case {
        double epoch;
        double offset;
        double hour;
        const char* text;
    };
    // 45000 s is 12.5 hours, and an offset of 3 * 3600 s moves midnight to 03:00. One minute
    // before the epoch wraps to 23:59 of the day before. Half a second before midnight stays
    // 23:59, because the text cuts the minutes off instead of rounding them up.
    for (const Case& c :
         {Case{0.0, 0.0, 0.0, "00:00"}, Case{45'000.0, 0.0, 12.5, "12:30"},
          Case{0.0, 3 * 3600.0, 3.0, "03:00"}, Case{-60.0, 0.0, 23.0 + 59.0 / 60, "23:59"},
          Case{86'399.5, 0.0, 86'399.5 / 3600, "23:59"}}) {
        SCOPED_TRACE(c.text);
        test::ManualClock clock(c.epoch, c.offset);
        EXPECT_NEAR(clock.localHour(), c.hour, 1e-9);
        EXPECT_EQ(clock.shortTime(), QString::fromUtf8(c.text));
    }
    test::ManualClock clock(0.0);
    clock.setLocalHour(7.5);
    EXPECT_EQ(clock.shortTime(), QStringLiteral("07:30"));
}

TEST(SystemClocksTest, ReadTheComputersTime) {
    SystemWallClock wall;
    // The two clocks are read one after the other, so the tolerance of five seconds leaves room
    // for a slow machine.
    EXPECT_NEAR(wall.epochSeconds(), QDateTime::currentMSecsSinceEpoch() / 1000.0, 5.0);
    const double hour = wall.localHour();
    EXPECT_GE(hour, 0.0);
    EXPECT_LT(hour, 24.0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d$"))
                    .match(wall.shortTime())
                    .hasMatch())
        << wall.shortTime().toStdString();

    SystemMonotonicClock steady;
    const double a = steady.seconds();
    const double b = steady.seconds();
    EXPECT_TRUE(std::isfinite(a));
    // Equal readings are allowed, since two calls can fall within one step of the clock.
    EXPECT_GE(b, a);
}

} // namespace
} // namespace selvo
