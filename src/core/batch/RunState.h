#pragma once
// The run state shared by a batch run, its window's Pause and Stop buttons and the format
// query. The engine reads it only between files, so a Pause or Stop never cuts a file in
// half. Every member may be called from any thread; stop() is also safe from a signal
// handler (a lock-free atomic store).

#include <atomic>

namespace tolvane::batch {

enum RunState : int {
    rsRunning = 0,          // go on
    rsPaused = 1,           // wait before the next file
    rsStopped = 2,          // leave the loop before the next file
    rsWaitingForQuery = 3,  // a format question is open
    rsQueryCancelled = 4,   // the question was cancelled: end the run
};

class RunControl {
public:
    RunState state() const noexcept { return static_cast<RunState>(state_.load()); }
    void setState(RunState state) noexcept { state_.store(state); }

    // A run starts and ends. A control that ended an earlier run is running again; a Stop or
    // Pause given before this run began (a window closed at once, Ctrl-C) stays.
    void beginRun() noexcept {
        if (ended_.exchange(false)) setState(rsRunning);
    }
    void endRun() noexcept {
        setState(rsStopped);
        ended_.store(true);
    }

    // The Pause button: pauses a running run, resumes a paused one. A run that is already
    // stopped or waiting for a question is left alone, so a late click never revives it.
    // Returns the state afterwards.
    RunState togglePause() noexcept;
    void pause() noexcept;
    void resume() noexcept;
    void stop() noexcept { setState(rsStopped); }

    // Moves from `from` to `to` only when the state is still `from` (a Stop that came in
    // meanwhile stays). True when it moved.
    bool replace(RunState from, RunState to) noexcept {
        int expected = from;
        return state_.compare_exchange_strong(expected, to);
    }

    // A format question opens: only a running run moves to waiting for it. A Stop or Pause
    // that came in after the last look stays, and the question is not asked. True when moved.
    bool beginQuery() noexcept { return replace(rsRunning, rsWaitingForQuery); }

    bool stopped() const noexcept { return state() == rsStopped || state() == rsQueryCancelled; }

private:
    static_assert(std::atomic<int>::is_always_lock_free);
    std::atomic<int> state_{rsRunning};
    std::atomic<bool> ended_{false};
};

}  // namespace tolvane::batch
