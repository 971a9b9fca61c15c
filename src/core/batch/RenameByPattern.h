#pragma once
// Giving every task-list file a new numbered name in its own folder. The pattern's first
// "(*)" marks where the number goes ("(*3)": at least three digits, 001); the text after it
// loses its last extension, and every file keeps its own extension as spelled. The text may
// hold the tokens of NameTokens.h (<date:yyyyMMdd>, <camera>, ...). Default pattern:
// "Image(*).(Extension)".

#include <QString>
#include <QStringList>
#include <functional>

#include "core/batch/RunHost.h"
#include "core/batch/RunState.h"
#include "core/settings/OperationParameters.h"

namespace tolvane::batch {

class RunJournal;

inline constexpr const char* kDefaultRenamePattern = settings::parameters::kRenamePattern.defaultText;

struct RenamePatternParts {
    QString prefix;  // text before the first "(*)"
    QString suffix;  // text after it, without its last extension
    int digits = 1;  // the number's least width, padded with zeros: "(*3)" gives 3
};

// A pattern without "(*)" has an empty prefix and the whole pattern as its rest, so the
// number comes first ("Photo.(Extension)" names the first file 1Photo.jpg).
RenamePatternParts SplitRenamePattern(const QString& pattern);

// Folder of `source` + prefix + (index + 1) + suffix + the source's own extension, the
// prefix's and suffix's tokens filled in from the source.
QString RenamedPath(const QString& source, int index, const QString& pattern);

// The three examples the Rename page shows: prefix + n + suffix + the first file's extension.
QStringList RenameExamples(const QString& pattern, const QString& firstFileName);

// Renames `from` to `to` unless a file of that name exists (never replacing one, even when
// it appears at the same moment). Returns false when `to` exists; throws FileError naming
// `from` for any other refusal.
bool RenameWithoutReplacing(const QString& from, const QString& to);

struct RenamePlan {
    QStringList sources;
    // Read for every file, on the run's thread: it must not read a window's controls (the
    // window and the command line give the pattern as it stood when the run began).
    std::function<QString()> pattern;
    bool keepGoing = false;
    RunJournal* journal = nullptr;  // set: every rename is recorded there

    // The pattern as it stands now (the default when none is given).
    QString currentPattern() const { return pattern ? pattern() : QString::fromLatin1(kDefaultRenamePattern); }
};

// A pattern whose names would lie in another folder ("../x(*)"): the message that refuses it.
// Empty for a pattern that keeps every file in its folder.
QString RenamePatternProblem(const QString& pattern);

// Renames the files in list order through the host: rows become "Done", or "Skipped" when
// the new name exists already (the file keeps its name) and "Done" when it already has it.
// Pause and Stop act between files; a rename the system refuses, or a pattern that names
// another folder, fails the file.
RunSummary RunRename(const RenamePlan& plan, RunControl& control, RunHost& host);

}  // namespace tolvane::batch
