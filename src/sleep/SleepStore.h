#pragma once
// The sleep log as the session drives it: one listening record is open exactly while the sleep
// scene plays. Writes happen in the background; `flush` waits for the pending ones.
#include <QDateTime>

namespace selvo {

class SleepStore {
  public:
    virtual ~SleepStore();

    // Opens a listening record starting at `at`, unless one is open or the log is read-only.
    virtual void beginListening(const QDateTime& at) = 0;
    // Moves the open record's end to `at` (at most once a minute unless `finish`); `finish`
    // closes it. Without an open record nothing happens.
    virtual void checkpoint(const QDateTime& at, bool finish) = 0;
    // Blocks until every pending write of the log file has finished.
    virtual void flush() = 0;
};

} // namespace selvo
