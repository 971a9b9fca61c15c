/*
 * Implements the terminal host that the package runs call back into. Messages go to stdout or
 * stderr, every question is answered yes, the password comes from the constructor or from the
 * terminal, and progress is one line on stderr rewritten in place. Messages, prompts and progress
 * share stderr, so ShowMessage and AskPassword first erase a shown progress line through
 * HideProgress, which progressShown_ keeps track of. The option table and the two-argument parsing
 * shared by pack and unpack live here too.
 */
#include "cli/commands/PackageCliHost.h"

#include <termios.h>
#include <unistd.h>

#include <QTextStream>
#include <cstdio>
#include <string>

#include "cli/CliCommand.h"
#include "core/common/Error.h"

namespace tolvane::cli {

void PackageCliHost::ShowMessage(const QString& text) {
    HideProgress();
    // Only the pack and unpack completion messages go to stdout; every other message goes to
    // stderr.
    const bool success =
        text.startsWith(package::messages::kPackDone) || text.startsWith(package::messages::kUnpackDone);
    QTextStream stream(success ? stdout : stderr);
    QString line = text;
    // Carriage returns become newlines, so a message cannot overwrite part of its own line on the
    // terminal.
    line.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    stream << line << '\n';
}

bool PackageCliHost::AskYesNo(const QString&) { return true; }

std::optional<QString> PackageCliHost::AskPassword() {
    if (password_) return password_;
    // With no terminal on stdin no one can type a password. A locked package without --password
    // therefore fails with an Error instead of reading piped input.
    if (!::isatty(STDIN_FILENO))
        throw Error(QStringLiteral("The package is locked by a password: give it with --password."));
    HideProgress();
    std::fputs("Password: ", stderr);
    std::fflush(stderr);
    termios saved{};
    // Echo is turned off only when the terminal's settings could be read. The saved settings are
    // put back after reading, even when no line came.
    const bool canHide = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (canHide) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    int c;
    bool gotLine = false;
    while ((c = std::getchar()) != EOF) {
        gotLine = true;
        if (c == '\n') break;
        line.push_back(char(c));
    }
    if (canHide) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::fputs("\n", stderr);
    if (!gotLine) return std::nullopt;  // end of input: as Cancel
    return QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
}

void PackageCliHost::ShowProgress(int position, int maximum) {
    if (!::isatty(STDERR_FILENO)) return;
    // For example, position 3 of 8 prints 3/8 (37%). A maximum of 0 shows 0% instead of dividing
    // by zero, and the percentage is capped at 100.
    const int percent = maximum > 0 ? std::min(100, position * 100 / maximum) : 0;
    std::fprintf(stderr, "\r%d/%d (%d%%)", position, maximum, percent);
    std::fflush(stderr);
    progressShown_ = true;
}

void PackageCliHost::HideProgress() {
    if (!progressShown_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    progressShown_ = false;
}

int PackageCliHost::ExitStatus(package::RunOutcome outcome) {
    return outcome == package::RunOutcome::Completed ? 0 : 1;
}

OptionTable PackageOptionTable() { return {{{"password"}, "PW", "the package's password", {}}}; }

PackageArguments ParsePackageArguments(const Arguments& arguments) {
    const QStringList positional = arguments.positional();
    if (positional.size() != 2) throw UsageError("expected exactly two arguments");
    return {positional[0], positional[1], arguments.value(QStringLiteral("--password"))};
}

}  // namespace tolvane::cli
