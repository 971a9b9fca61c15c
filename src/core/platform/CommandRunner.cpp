/*
 * Runs external programs through QProcess, either blocking with a 15-second limit on starting and
 * on finishing, or in the background with a callback when the program ends. One runner for the
 * whole process is created on first use and reached through Commands(). ReplaceCommandRunner swaps
 * it, so a substitute runner can take the place of real processes for every caller.
 */
#include "core/platform/CommandRunner.h"

#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

namespace tolvane::platform {

namespace {

constexpr int kTimeoutMs = 15000;

// The static is made on first call, and the returned reference lets ReplaceCommandRunner assign
// into it.
std::unique_ptr<CommandRunner>& Current() {
    static std::unique_ptr<CommandRunner> runner = std::make_unique<CommandRunner>();
    return runner;
}

}  // namespace

// findExecutable searches the PATH and returns an empty string when nothing is found.
bool CommandRunner::isAvailable(const QString& program) const {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

CommandResult CommandRunner::run(const QString& program, const QStringList& arguments) {
    CommandResult result;
    QProcess process;
    process.start(program, arguments);
    // A program that cannot start leaves started false and exitCode at -1.
    if (!process.waitForStarted(kTimeoutMs)) return result;
    result.started = true;
    // Closing input lets a program that reads standard input see its end instead of waiting until
    // the time runs out.
    process.closeWriteChannel();
    if (!process.waitForFinished(kTimeoutMs)) {
        // A program still running after the limit is killed and given up to a second to end;
        // exitCode stays -1.
        process.kill();
        process.waitForFinished(1000);
        result.errors = QStringLiteral("%1 did not answer").arg(program);
        return result;
    }
    // A crash gives -1 instead of the exit code QProcess reports for it.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    result.errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return result;
}

void CommandRunner::start(const QString& program, const QStringList& arguments, QObject* context,
                          std::function<void(const CommandResult&)> finished) {
    // The process is not a child of `context`: closing the window must not kill a viewer
    // that is still starting. Its output goes nowhere, so nothing blocks on a full pipe.
    auto* process = new QProcess;
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->setStandardInputFile(QProcess::nullDevice());
    // The QPointer becomes null once context is destroyed, so the callbacks below skip `finished`
    // without touching a dead object.
    QPointer<QObject> guard(context);
    QObject::connect(process, &QProcess::finished, process,
                     [process, guard, finished](int exitCode, QProcess::ExitStatus status) {
                         CommandResult result;
                         result.started = true;
                         result.exitCode = status == QProcess::NormalExit ? exitCode : -1;
                         if (guard) finished(result);
                         // The process deletes itself whether or not the callback ran.
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, guard, finished](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart) return;  // a crash is reported through finished()
                         // QProcess does not follow FailedToStart with finished, so this branch
                         // reports it, with started false, and frees the process itself.
                         if (guard) finished(CommandResult{});
                         process->deleteLater();
                     });
    process->start(program, arguments);
}

CommandRunner& Commands() { return *Current(); }

std::unique_ptr<CommandRunner> ReplaceCommandRunner(std::unique_ptr<CommandRunner> runner) {
    std::unique_ptr<CommandRunner> previous = std::move(Current());
    // Null installs a new real runner, so Commands() always has a runner to return.
    Current() = runner ? std::move(runner) : std::make_unique<CommandRunner>();
    return previous;
}

}  // namespace tolvane::platform
