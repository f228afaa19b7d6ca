#pragma once
// Counts heap allocations and mutex locks made by threads that asked to be watched. The
// counting replaces malloc, operator new and pthread_mutex_lock for the whole binary.
namespace selvo::test {

// From now on, allocations and locks on the calling thread are counted.
void watchThisThread(bool on);
long watchedAllocations();
long watchedLocks();
// Locks are counted where glibc's own lock can be reached by its versioned name (x86_64).
bool locksCounted();

} // namespace selvo::test
