/*
 * Keeps one process-wide autoOrient flag, starting at ReadOptions' default, in an atomic so any
 * thread can read it; returned options carry only this field, the rest default.
 */
#include "gui/common/ShownImageReading.h"

#include <atomic>

namespace tolvane::gui {

namespace {

std::atomic<bool> autoOrient{imaging::ReadOptions{}.autoOrient};

}  // namespace

imaging::ReadOptions ShownImageReadOptions() {
    imaging::ReadOptions options;
    options.autoOrient = autoOrient.load(std::memory_order_relaxed);
    return options;
}

void SetShownImageReadOptions(const imaging::ReadOptions& options) {
    autoOrient.store(options.autoOrient, std::memory_order_relaxed);
}

}  // namespace tolvane::gui
