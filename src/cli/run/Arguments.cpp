#include "cli/run/Arguments.h"

#include "cli/CliCommand.h"

#include <cmath>

namespace tolvane::cli {

Arguments::Arguments(QStringList arguments) {
    const qsizetype dashes = arguments.indexOf(QStringLiteral("--"));
    if (dashes >= 0) {
        afterDashes_ = arguments.mid(dashes + 1);
        arguments = arguments.mid(0, dashes);
    }
    options_ = std::move(arguments);
}

bool Arguments::wantsHelp() const {
    return options_.contains(QStringLiteral("--help")) || options_.contains(QStringLiteral("-h"));
}

bool Arguments::flag(const QString& name) {
    return options_.removeAll(name) > 0;
}

std::optional<QString> Arguments::value(const QString& name, const QString& shortName) {
    std::optional<QString> found;
    const QString withEquals = name + QLatin1Char('=');
    for (qsizetype i = 0; i < options_.size();) {
        const QString& argument = options_[i];
        if (argument == name || (!shortName.isEmpty() && argument == shortName)) {
            if (i + 1 >= options_.size())
                throw UsageError(QStringLiteral("option %1 needs a value").arg(argument).toStdString());
            found = options_[i + 1];
            options_.remove(i, 2);
        } else if (argument.startsWith(withEquals)) {
            found = argument.mid(withEquals.size());
            options_.remove(i);
        } else {
            ++i;
        }
    }
    return found;
}

int ParseInteger(const QString& option, const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw UsageError(QStringLiteral("%1 needs a whole number, not \"%2\"").arg(option, text).toStdString());
    return value;
}

double ParseNumber(const QString& option, const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw UsageError(QStringLiteral("%1 needs a number, not \"%2\"").arg(option, text).toStdString());
    return value;
}

std::optional<int> Arguments::integer(const QString& name) {
    const std::optional<QString> text = value(name);
    if (!text)
        return std::nullopt;
    return ParseInteger(name, *text);
}

std::optional<double> Arguments::number(const QString& name) {
    const std::optional<QString> text = value(name);
    if (!text)
        return std::nullopt;
    return ParseNumber(name, *text);
}

QStringList Arguments::files() {
    QStringList files;
    for (const QString& argument : options_) {
        if (argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-"))
            throw UsageError(QStringLiteral("unknown option %1").arg(argument).toStdString());
        files << argument;
    }
    files << afterDashes_;
    if (files.isEmpty())
        throw UsageError("no file given");
    return files;
}

}  // namespace tolvane::cli
