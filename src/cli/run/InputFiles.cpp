/*
 * Builds a run's source list from the positional arguments, followed by the paths of a
 * --files-from list. Folders given with -r are expanded through batch::ListFolderTree, using the
 * include and exclude masks. Alongside each source a subfolder is recorded; the subfolder list is
 * cleared unless --keep-tree is given, so when kept it has the same length as the sources. Missing
 * inputs are collected and reported together, and a list that ends up empty is refused.
 */
#include "cli/run/InputFiles.h"

#include <unistd.h>

#include <QFile>

#include "cli/CliCommand.h"
#include "core/batch/FolderTree.h"
#include "core/common/FileSystem.h"
#include "core/common/NativeName.h"
#include "core/imaging/FileNames.h"
#include "core/imaging/FormatTable.h"

namespace tolvane::cli {

namespace {

// The paths of a --files-from list: one a line, or NUL-separated with -0 (names may then hold
// newlines). Names keep their bytes (see NativeName.h); empty entries are ignored.
QStringList ReadPathList(const QString& from, bool nulSeparated) {
    // '-' opens standard input by its descriptor; any other name goes through OpenForReading.
    QFile file;
    const bool opened =
        from == QLatin1String("-") ? file.open(STDIN_FILENO, QIODevice::ReadOnly) : OpenForReading(file, from);
    if (!opened) throw UsageError(QStringLiteral("--files-from: %1 cannot be read").arg(ShownName(from)).toStdString());
    const QByteArray bytes = file.readAll();
    // A read error after a successful open is reported with the same message as a failed open.
    if (file.error() != QFileDevice::NoError)
        throw UsageError(QStringLiteral("--files-from: %1 cannot be read").arg(ShownName(from)).toStdString());
    QStringList paths;
    // Splitting on the separator keeps each entry's bytes. Empty entries, such as the one after a
    // trailing newline, are dropped.
    for (const QByteArray& entry : bytes.split(nulSeparated ? '\0' : '\n'))
        if (!entry.isEmpty()) paths << NameFromNative(entry);
    return paths;
}

// The folder of `path` relative to the current folder, for a file named below it; "" for a
// file elsewhere, whose output then goes to the top of the output folder.
QString FolderBelowCurrent(const QString& path) {
    // Both folders get a trailing separator, so the prefix test cannot match a sibling folder that
    // merely starts with the same letters. For example, with here /w/ and file /w/x/y/f.jpg, the
    // folder /w/x/y/ becomes "x/y/" and is chopped to "x/y". A file in /w itself gives "", with
    // nothing chopped.
    const QString here = imaging::EnsureTrailingSeparator(AbsolutePath(QString()));
    const QString folder = imaging::EnsureTrailingSeparator(FolderOf(path));
    if (!folder.startsWith(here)) return QString();
    return folder.mid(here.size()).chopped(folder.size() > here.size() ? 1 : 0);
}

// The masks -r takes files by: --include (default: every extension the program reads), less
// --exclude.
QStringList IncludeMasks(const Arguments& arguments) {
    QStringList masks;
    for (const QString& value : arguments.values(QStringLiteral("--include")))
        masks += value.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Values from repeated options and from comma lists are joined together; when none is given,
    // the program's read masks apply.
    return masks.isEmpty() ? imaging::ReadFilterMasks(0) : masks;
}

QStringList ExcludeMasks(const Arguments& arguments) {
    QStringList masks;
    for (const QString& value : arguments.values(QStringLiteral("--exclude")))
        masks += value.split(QLatin1Char(','), Qt::SkipEmptyParts);
    return masks;
}

}  // namespace

RunInputs ReadRunInputs(const Arguments& arguments) {
    const bool recursive = arguments.flag(QStringLiteral("--recursive"));
    // keep-tree counts only for commands whose option table has it; for any other command the
    // subfolders are always cleared.
    const bool keepTree =
        arguments.hasOption(QStringLiteral("keep-tree")) && arguments.flag(QStringLiteral("--keep-tree"));
    QStringList given = arguments.positional();
    // Paths from --files-from come after the positional ones. --null on its own is a UsageError,
    // because it only changes how that list is split.
    if (const std::optional<QString> from = arguments.value(QStringLiteral("--files-from")))
        given += ReadPathList(*from, arguments.flag(QStringLiteral("--null")));
    else if (arguments.flag(QStringLiteral("--null")))
        throw UsageError("-0 goes with --files-from");
    if (given.isEmpty()) throw UsageError("no file given");

    const QStringList include = IncludeMasks(arguments);
    const QStringList exclude = ExcludeMasks(arguments);
    RunInputs inputs;
    QStringList missing;
    for (const QString& path : given) {
        // A folder given without -r is an immediate UsageError, thrown before any later missing
        // file is noted.
        if (IsFolder(path)) {
            if (!recursive)
                throw UsageError(
                    QStringLiteral("%1 is a folder: give -r to take the images in it and in its subfolders")
                        .arg(ShownName(path))
                        .toStdString());
            for (batch::TreeFile& file : batch::ListFolderTree(path, include, exclude)) {
                inputs.sources << std::move(file.path);
                inputs.subfolders << std::move(file.subfolder);
            }
        } else if (PathExists(path)) {
            // A named file gets its folder relative to the current folder, or an empty subfolder
            // when it lies outside it.
            inputs.sources << path;
            inputs.subfolders << FolderBelowCurrent(path);
        } else {
            missing << ShownName(path);
        }
    }
    // Told before anything else is looked at, the output folder included: a mistyped input
    // is the likelier mistake.
    if (!missing.isEmpty())
        throw UsageError(QStringLiteral("no such file: %1").arg(missing.join(QStringLiteral(", "))).toStdString());
    // Reached only when every given path was a folder whose walk found no matching file.
    if (inputs.sources.isEmpty()) throw UsageError("the folders given hold no file to work on");
    if (!keepTree) inputs.subfolders.clear();
    return inputs;
}

OptionTable InputOptionTable(bool withKeepTree) {
    OptionTable table{
        {{"recursive", "r"},
         {},
         "take the files of every folder given, and of its subfolders (hidden ones left out)",
         {}},
        {{"include"},
         "GLOB",
         "with -r, take only files whose names match (e.g. '*.jpg'; letter case ignored; may be given more than "
         "once or comma-separated; default: every extension the program reads)",
         {}},
        {{"exclude"}, "GLOB", "with -r, leave out files whose names match", {}},
        {{"files-from"},
         "FILE",
         "read more paths from FILE, one a line ('-' for standard input); they follow the files and folders "
         "given as arguments",
         {}},
        {{"null", "0"}, {}, "the --files-from list is separated by NUL bytes (find -print0), not lines", {}},
    };
    // ReadRunInputs checks hasOption, so a table built with false also makes --keep-tree have no
    // effect.
    if (withKeepTree)
        table.push_back(
            {{"keep-tree"},
             {},
             "write each output in the same folder below the output folder as its source below the folder given "
             "with -r (or below the current folder)",
             {}});
    return table;
}

}  // namespace tolvane::cli
