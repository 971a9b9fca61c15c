/*
 * Sizes and enforces the budget for decoded images. DefaultMemoryBudget derives a limit from
 * physical memory, and DecodedBytes prices one image at 4 bytes a pixel. A MemoryBudget's acquire
 * and release bracket each holder's bytes under one mutex, and every release wakes all waiters to
 * check again.
 */
#include "core/batch/MemoryBudget.h"

#include <unistd.h>

#include <algorithm>

namespace tolvane::batch {

qint64 DefaultMemoryBudget() {
    constexpr qint64 kMinimum = qint64(256) << 20;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return qint64(1) << 30;
    return std::max(kMinimum, qint64(pages) * pageSize / 4);
}

qint64 DecodedBytes(qint64 width, qint64 height) {
    return std::max<qint64>(0, width) * std::max<qint64>(0, height) * 4;
}

void MemoryBudget::acquire(qint64 bytes) {
    std::unique_lock lock(mutex_);
    // Passes once the bytes fit or nothing is held, so an oversized request still runs, alone. For
    // example, with a 1 GB limit and 0 held, a 3 GB request goes through.
    freed_.wait(lock, [&] { return held_ == 0 || held_ + bytes <= limit_; });
    held_ += bytes;
    peak_ = std::max(peak_, held_);
}

void MemoryBudget::release(qint64 bytes) {
    {
        std::lock_guard lock(mutex_);
        held_ -= bytes;
    }
    freed_.notify_all();
}

qint64 MemoryBudget::held() const {
    std::lock_guard lock(mutex_);
    return held_;
}

qint64 MemoryBudget::peak() const {
    std::lock_guard lock(mutex_);
    return peak_;
}

}  // namespace tolvane::batch
