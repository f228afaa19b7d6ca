/*
 * Runs posted work on one thread, with a single mutex and condition variable guarding the queue,
 * its counters and the stop flag.
 */
#include "sleep/StorageQueue.h"

namespace selvo {

// The thread member is declared last, so everything run() touches exists before it starts.
StorageQueue::StorageQueue() : thread_([this] { run(); }) {}

StorageQueue::~StorageQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void StorageQueue::post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(work));
        ++posted_;
    }
    changed_.notify_all();
}

void StorageQueue::sync() {
    std::unique_lock lock(mutex_);
    // Later posts do not lengthen the wait: with 5 posted and 3 done, it ends at 5.
    const std::uint64_t target = posted_;
    changed_.wait(lock, [&] { return done_ >= target; });
}

void StorageQueue::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Items posted before the stop still run: their writes must reach the disk.
        changed_.wait(lock, [&] { return stopping_ || !items_.empty(); });
        if (items_.empty()) return;
        std::function<void()> work = std::move(items_.front());
        items_.pop_front();
        // Unlocked while working, so other threads can post meanwhile.
        lock.unlock();
        work();
        // Destroys what the item captured before sync can see it as done.
        work = nullptr;
        lock.lock();
        ++done_;
        changed_.notify_all();
    }
}

} // namespace selvo
