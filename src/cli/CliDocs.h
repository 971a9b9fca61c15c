#pragma once
// Everything written about the command line is made from the commands' option tables: each
// command's --help, the program's --help, the bash and zsh completions and the man page.

#include <QList>
#include <QString>

#include "cli/CliCommand.h"

namespace tolvane::cli {

QString ProgramHelp(const QList<CliCommand>& commands);
QString CommandHelp(const CliCommand& command);
QString BashCompletion(const QList<CliCommand>& commands);
QString ZshCompletion(const QList<CliCommand>& commands);
QString ManPage(const QList<CliCommand>& commands, const QString& version);

}  // namespace tolvane::cli
