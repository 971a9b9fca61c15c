/*
 * Forks children and watches them: RunChild and RunForked both fork, then hand the pid to Watch.
 * Watch drains the output pipe until end of file or the deadline, then polls wait4 for the exit
 * status and peak resident size. One deadline covers both reading and reaping; a child still alive
 * when it passes is killed with SIGKILL and reaped, leaving finished false. RunCliChild is
 * RunChild aimed at TOLVANE_CLI_PATH, with each argument encoded as a file name.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <chrono>

namespace tolvane::test {

namespace {

// Collects the child's output until it closes it or the time is out, then reaps it.
ChildResult Watch(pid_t pid, int outFd, int timeoutMs, const std::function<void(pid_t, const QByteArray&)>& onOutput) {
    ChildResult result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // With no pipe (outFd is -1, as RunForked passes) the read loop is skipped and only the
    // reaping runs.
    bool open = outFd >= 0;
    while (open) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        pollfd watched{outFd, POLLIN, 0};
        // A poll timeout or interruption goes back to the top, where the time left is worked out
        // again, so the loop still ends at the deadline.
        if (::poll(&watched, 1, int(left)) <= 0) continue;
        char buffer[4096];
        const ssize_t got = ::read(outFd, buffer, sizeof buffer);
        // Zero is end of file: every holder of the write end, the child included, has closed it.
        if (got <= 0) {
            open = false;
            break;
        }
        result.out.append(buffer, got);
        // The callback is handed all output so far, not just this chunk.
        if (onOutput) onOutput(pid, result.out);
    }
    if (outFd >= 0) ::close(outFd);
    for (;;) {
        rusage usage{};
        // WNOHANG with a 10 ms sleep keeps the wait for exit inside the same deadline.
        const pid_t done = ::wait4(pid, &result.waitStatus, WNOHANG, &usage);
        if (done == pid) {
            result.finished = true;
            result.peakKiB = usage.ru_maxrss;
            return result;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::wait4(pid, &result.waitStatus, 0, nullptr);
            return result;
        }
        ::usleep(10000);
    }
}

}  // namespace

ChildResult RunChild(const QByteArray& program, const std::vector<QByteArray>& arguments, int timeoutMs,
                     const std::function<void(pid_t, const QByteArray&)>& onOutput, bool withErrors) {
    // storage owns the bytes argv points into, so it must outlive execv; argv[0] is the program
    // path itself.
    std::vector<QByteArray> storage{program};
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (QByteArray& argument : storage) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    // O_CLOEXEC keeps the pipe ends out of the executed program; the copies dup2 makes lack the
    // flag, so standard output survives exec.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Standard input is /dev/null, so the child never waits on the test's terminal; a failed
        // exec exits with 127.
        const int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(devnull, 0);
        ::dup2(pipeFds[1], 1);
        ::dup2(withErrors ? pipeFds[1] : devnull, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    if (pid < 0) {
        ::close(pipeFds[0]);
        return {};
    }
    return Watch(pid, pipeFds[0], timeoutMs, onOutput);
}

ChildResult RunCliChild(const QStringList& arguments, int timeoutMs) {
    std::vector<QByteArray> bytes;
    for (const QString& argument : arguments) bytes.push_back(QFile::encodeName(argument));
    return RunChild(QByteArray(TOLVANE_CLI_PATH), bytes, timeoutMs);
}

ChildResult RunForked(const std::function<int()>& body, int timeoutMs) {
    const pid_t pid = ::fork();
    // The body's result becomes the exit code, of which the system keeps only the low 8 bits.
    if (pid == 0) ::_exit(body());
    if (pid < 0) return {};
    return Watch(pid, -1, timeoutMs, {});
}

}  // namespace tolvane::test
