#pragma once
// Runs the event loop until `done` holds. The limit is generous: only a hang reaches it, never a
// slow machine, so a test that waits this way depends on an event, not on a duration.
#include <QDeadlineTimer>
#include <QTest>

namespace selvo::test {

template <typename Done> bool waitUntil(Done done, int seconds = 120) {
    const QDeadlineTimer deadline(seconds * 1000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(5);
    }
    return true;
}

} // namespace selvo::test
