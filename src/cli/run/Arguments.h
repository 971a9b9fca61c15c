#pragma once
// A command's options, described once in a table (names, value, one line of help) from which
// the parser, the command's --help, the shell completions and the man page are all made.
// Parsing is QCommandLineParser's: "--name value", "--name=value", flags and files in any
// order; "--" ends the options.

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace tolvane::cli {

struct OptionSpec {
    QStringList names;    // long name first, then a one-letter short name if any ("output", "o")
    QString valueName;    // empty for a flag
    QString description;  // one line for --help and the man page
    QStringList choices;  // the values it takes, for completions (may be empty)
};
using OptionTable = std::vector<OptionSpec>;

class Arguments {
public:
    // Parses `arguments` against `table` (plus -h, --help). UsageError for an option the
    // table does not hold or a value that is missing.
    Arguments(const QStringList& arguments, OptionTable table);

    bool wantsHelp() const;
    // Whether a flag was given.
    bool flag(const QString& name) const;
    // Whether the command's table holds the option (without dashes).
    bool hasOption(const QString& name) const;
    // An option's value (the last one given wins). `name` may carry its dashes.
    std::optional<QString> value(const QString& name) const;
    // Every value of an option that may be given more than once, in order.
    QStringList values(const QString& name) const;
    std::optional<int> integer(const QString& name) const;
    std::optional<double> number(const QString& name) const;
    // The files: every argument that is no option. UsageError when there is none.
    QStringList files() const;
    QStringList positional() const;

private:
    QString checkedName(const QString& name) const;

    OptionTable table_;
    std::unique_ptr<QCommandLineParser> parser_;
};

// A whole number, else UsageError naming the option.
int ParseInteger(const QString& option, const QString& text);
double ParseNumber(const QString& option, const QString& text);

// `a` followed by `b`.
OptionTable Joined(OptionTable a, const OptionTable& b);

}  // namespace tolvane::cli
