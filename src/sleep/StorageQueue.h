#pragma once
// One background thread that runs work items one at a time, in the order they were posted.
// `sync` waits for everything posted before it; the destructor finishes the queue first.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace selvo {

class StorageQueue {
  public:
    StorageQueue();
    ~StorageQueue();
    StorageQueue(const StorageQueue&) = delete;
    StorageQueue& operator=(const StorageQueue&) = delete;

    void post(std::function<void()> work);
    // Returns once every item posted before the call has run.
    void sync();

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> items_;
    std::uint64_t posted_ = 0;
    std::uint64_t done_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace selvo
