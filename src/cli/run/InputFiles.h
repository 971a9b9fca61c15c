#pragma once
// Where a run command's task list comes from: files and folders on the command line, a list
// of paths read from a file or standard input, and folder trees walked with -r. The list is
// one, in the order given, so that a run numbers and checks it as a whole.

#include <QString>
#include <QStringList>

#include "cli/run/Arguments.h"

namespace tolvane::cli {

struct RunInputs {
    QStringList sources;
    // With --keep-tree, per source: the folder below the output folder its output goes to
    // (the file's folder relative to the folder given with -r, or to the current folder for a
    // file named by a relative path); empty otherwise.
    QStringList subfolders;
};

// The task list of `arguments`. UsageError when no file is given, when an input does not
// exist, when a folder is given without -r, or when the --files-from list cannot be read.
RunInputs ReadRunInputs(const Arguments& arguments);

// -r/--recursive, --include, --exclude, --files-from, -0/--null, and --keep-tree for the
// commands that write outputs.
OptionTable InputOptionTable(bool withKeepTree);

}  // namespace tolvane::cli
