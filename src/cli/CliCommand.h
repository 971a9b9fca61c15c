#pragma once
// The commands of tolvane-cli. Each command lives in its own file under commands/ and
// registers itself with a static CliRegistration, so adding one touches no other file.

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

#include "cli/run/Arguments.h"

namespace tolvane::cli {

// A wrong command line: exit status 2 with the message and a --help hint.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CliCommand {
    QString name;
    QString summary;        // one line for the command list
    bool needsGui = false;  // true when the command draws text (needs QGuiApplication)
    // Runs with the arguments after the command name, parsed against `options`; returns the
    // exit status.
    std::function<int(const Arguments& arguments)> run;
    QString synopsis;                      // what follows the command name in its usage line
    QString description;                   // what --help and the man page say about it, a line or a few
    std::function<OptionTable()> options;  // its options; --help, completions and man page come from it
};

struct CliRegistration {
    explicit CliRegistration(CliCommand command);
};

const QList<CliCommand>& RegisteredCommands();

}  // namespace tolvane::cli
