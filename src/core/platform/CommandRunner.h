#pragma once
// Running the desktop's own tools (gsettings, xfconf-query, dbus-send, xdg-open). One
// replaceable runner, so tests can record the command lines instead of changing the
// desktop of the person running them.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QObject;

namespace tolvane::platform {

struct CommandResult {
    bool started = false;  // false when the program is not installed or could not start
    int exitCode = -1;     // -1 when it crashed or did not answer in time
    QString output;
    QString errors;
};

class CommandRunner {
public:
    virtual ~CommandRunner() = default;

    // Whether `program` is found on the search path.
    virtual bool isAvailable(const QString& program) const;
    // Runs `program` and waits for it (a bounded time).
    virtual CommandResult run(const QString& program, const QStringList& arguments);
    // Starts `program` without waiting; `finished` runs on `context`'s thread when it ends,
    // with its exit code (output is not kept). Nothing runs if `context` is gone by then.
    virtual void start(const QString& program, const QStringList& arguments, QObject* context,
                       std::function<void(const CommandResult&)> finished);
};

// The runner in use (real processes unless replaced).
CommandRunner& Commands();

// Puts `runner` in place of the current one and returns the previous one. Null restores the
// real runner.
std::unique_ptr<CommandRunner> ReplaceCommandRunner(std::unique_ptr<CommandRunner> runner);

}  // namespace tolvane::platform
