#pragma once
// A bound on the bytes of decoded images held at once by one run (or one thumbnail build),
// so that many cores on huge images wait for memory instead of driving the machine into
// swap. Nobody is ever refused for good: work that holds nothing may always go, so a single
// image larger than the whole budget is still handled, alone.

#include <QtGlobal>
#include <condition_variable>
#include <mutex>

namespace tolvane::batch {

// A quarter of the physical memory (at least 256 MB); 1 GB when the size is unknown.
qint64 DefaultMemoryBudget();

// Bytes of a decoded image of this size, 32 bits per pixel (the depth every image has while
// it is worked on).
qint64 DecodedBytes(qint64 width, qint64 height);

// A counting gate for threads that each hold some bytes for a while; thread-safe.
class MemoryBudget {
public:
    explicit MemoryBudget(qint64 bytes) : limit_(bytes > 0 ? bytes : DefaultMemoryBudget()) {}

    qint64 limit() const { return limit_; }
    // Waits until `bytes` fit beside what is held, or nothing is held.
    void acquire(qint64 bytes);
    void release(qint64 bytes);
    qint64 held() const;
    qint64 peak() const;

private:
    const qint64 limit_;
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    qint64 held_ = 0;
    qint64 peak_ = 0;
};

}  // namespace tolvane::batch
