/*
 * Does the Pause transitions as compare-and-swap steps, so a Stop or query state that another
 * thread sets in between is never overwritten.
 */
#include "core/batch/RunState.h"

namespace tolvane::batch {

RunState RunControl::togglePause() noexcept {
    int expected = rsRunning;
    if (state_.compare_exchange_strong(expected, rsPaused)) return rsPaused;
    expected = rsPaused;
    // When neither swap matches (stopped, or waiting for a question), nothing changes and the
    // current state is returned.
    state_.compare_exchange_strong(expected, rsRunning);
    return state();
}

void RunControl::pause() noexcept {
    int expected = rsRunning;
    state_.compare_exchange_strong(expected, rsPaused);
}

void RunControl::resume() noexcept {
    int expected = rsPaused;
    state_.compare_exchange_strong(expected, rsRunning);
}

}  // namespace tolvane::batch
