#pragma once
// Running something in a child process and measuring it: how it ended, its peak resident
// memory (from wait4), and its standard output. A child that outlives its time is killed, so
// a hang fails a test instead of stalling the suite.

#include <sys/types.h>
#include <sys/wait.h>

#include <QByteArray>
#include <QStringList>
#include <functional>
#include <vector>

namespace tolvane::test {

// True in a build with a sanitizer, whose shadow memory hides the figure a memory test wants.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

struct ChildResult {
    bool finished = false;  // false: killed when its time ran out
    int waitStatus = 0;     // as waitpid gives it
    long peakKiB = -1;
    QByteArray out;

    bool exitedWith(int code) const { return finished && WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == code; }
    bool killedBy(int signal) const { return finished && WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == signal; }
};

// Runs `program` with raw argument bytes (names need not be UTF-8); standard error is
// dropped, or with `withErrors` collected into `out` too. `onOutput`, when given, sees each
// chunk of output as it comes, with the child's pid (to signal it).
ChildResult RunChild(const QByteArray& program, const std::vector<QByteArray>& arguments, int timeoutMs,
                     const std::function<void(pid_t, const QByteArray& soFar)>& onOutput = {}, bool withErrors = false);
ChildResult RunCliChild(const QStringList& arguments, int timeoutMs = 60000);

// Runs `body` in a forked copy of this process, which exits with its result.
ChildResult RunForked(const std::function<int()>& body, int timeoutMs = 120000);

}  // namespace tolvane::test
