#pragma once
// Reading a command's options: "--name value", "--name=value" and flags, in any order
// among the files; "--" ends the options. Whatever is left must be files.

#include <QString>
#include <QStringList>
#include <optional>

namespace tolvane::cli {

class Arguments {
public:
    explicit Arguments(QStringList arguments);

    bool wantsHelp() const;
    // Takes a flag; true when it was given.
    bool flag(const QString& name);
    // Takes an option's value (the last one given wins); UsageError when its value is missing.
    std::optional<QString> value(const QString& name, const QString& shortName = QString());
    std::optional<int> integer(const QString& name);
    std::optional<double> number(const QString& name);
    // The files: every argument left. UsageError for an unknown option or for no file.
    QStringList files();

private:
    QStringList options_;  // before "--"
    QStringList afterDashes_;
};

// A whole number, else UsageError naming the option.
int ParseInteger(const QString& option, const QString& text);
double ParseNumber(const QString& option, const QString& text);

}  // namespace tolvane::cli
