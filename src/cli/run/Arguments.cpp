/*
 * Wraps QCommandLineParser around a command's OptionTable. The constructor registers every spec,
 * plus -h and --help, and parses at once; the accessors then only read the parser. flag, value,
 * values, integer and number go through checkedName, so asking for an option missing from the
 * table throws std::logic_error, while a bad command line throws UsageError. integer and number
 * convert the raw text with ParseInteger and ParseNumber, whose messages name the option.
 */
#include "cli/run/Arguments.h"

#include <cmath>
#include <stdexcept>

#include "cli/CliCommand.h"

namespace tolvane::cli {

namespace {

// Strips every leading dash, so "--width" and "width" both give "width", and "-" gives an empty
// name.
QString WithoutDashes(const QString& name) {
    qsizetype start = 0;
    while (start < name.size() && name[start] == QLatin1Char('-')) ++start;
    return name.mid(start);
}

}  // namespace

Arguments::Arguments(const QStringList& arguments, OptionTable table)
    : table_(std::move(table)), parser_(std::make_unique<QCommandLineParser>()) {
    // A single-dash word such as "-width" is read as the long option, not as a cluster of
    // one-letter flags.
    parser_->setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Options after files are still parsed, so "rotate a.jpg --angle 90" works.
    parser_->setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    parser_->addOption(QCommandLineOption(QStringList{QStringLiteral("help"), QStringLiteral("h")}));
    for (const OptionSpec& spec : table_)
        parser_->addOption(QCommandLineOption(spec.names, spec.description, spec.valueName));
    // The program name is put first because the parser skips the first element. A parse failure is
    // forgiven when help was asked for, so --help still prints even beside a bad option.
    if (!parser_->parse(QStringList{QStringLiteral("tolvane-cli")} + arguments) && !wantsHelp())
        throw UsageError(parser_->errorText().toStdString());
}

bool Arguments::wantsHelp() const { return parser_->isSet(QStringLiteral("help")); }

// Asking for an option the table does not describe is the program's own mistake.
QString Arguments::checkedName(const QString& name) const {
    const QString bare = WithoutDashes(name);
    for (const OptionSpec& spec : table_)
        if (spec.names.contains(bare)) return bare;
    // Thrown as std::logic_error rather than UsageError: it marks a mistake in the program, not in
    // the command line.
    throw std::logic_error("option --" + bare.toStdString() + " is not in the command's table");
}

// Takes the bare name and does not go through checkedName, so an unknown option yields false
// instead of throwing.
bool Arguments::hasOption(const QString& name) const {
    for (const OptionSpec& spec : table_)
        if (spec.names.contains(name)) return true;
    return false;
}

bool Arguments::flag(const QString& name) const { return parser_->isSet(checkedName(name)); }

std::optional<QString> Arguments::value(const QString& name) const {
    const QString bare = checkedName(name);
    // Testing isSet first separates an absent option (nullopt) from one given with an empty value,
    // such as "--pattern=", which yields an empty string.
    if (!parser_->isSet(bare)) return std::nullopt;
    return parser_->value(bare);
}

QStringList Arguments::values(const QString& name) const { return parser_->values(checkedName(name)); }

int ParseInteger(const QString& option, const QString& text) {
    bool ok = false;
    // Trimmed first, so " 12 " parses. toInt fails on "12.5" and on values outside the int range.
    const int value = text.trimmed().toInt(&ok);
    if (!ok) throw UsageError(QStringLiteral("%1 needs a whole number, not \"%2\"").arg(option, text).toStdString());
    return value;
}

double ParseNumber(const QString& option, const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // isfinite also refuses infinities and NaN, should the text conversion yield one.
    if (!ok || !std::isfinite(value))
        throw UsageError(QStringLiteral("%1 needs a number, not \"%2\"").arg(option, text).toStdString());
    return value;
}

std::optional<int> Arguments::integer(const QString& name) const {
    const std::optional<QString> text = value(name);
    if (!text) return std::nullopt;
    return ParseInteger(name, *text);
}

std::optional<double> Arguments::number(const QString& name) const {
    const std::optional<QString> text = value(name);
    if (!text) return std::nullopt;
    return ParseNumber(name, *text);
}

QStringList Arguments::positional() const { return parser_->positionalArguments(); }

QStringList Arguments::files() const {
    const QStringList files = positional();
    // Unlike positional(), an empty list here is a UsageError.
    if (files.isEmpty()) throw UsageError("no file given");
    return files;
}

// `a` is taken by value and `b` is appended to it, so a's options come first in --help.
OptionTable Joined(OptionTable a, const OptionTable& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace tolvane::cli
