#pragma once
// The steps every batch run takes for a file before writing it: which extension the
// output gets, where it goes, and what the overwrite policy makes of an existing file.

#include <QString>
#include <functional>
#include <optional>

#include "core/settings/OverwritePolicy.h"

namespace tolvane::batch {

// The default output extension and whether to use it without asking.
struct FormatDefaults {
    QString defaultExtension;  // with its dot, or empty
    bool neverAsk = false;
};

// The output extension of a run that keeps each file's own format: the source's own
// extension as spelled when it is one of the output formats (letter case ignored), the
// default extension when never-ask is on, else nothing (the run must ask).
std::optional<QString> ResolveOutputExtension(const QString& source, const FormatDefaults& defaults);

// The text the format question shows for a source: a double quote, the source's extension
// in lower case (empty when it has none), a double quote.
QString FormatQueryLabel(const QString& source);

// Output folder (with a separator appended when missing) + the source's file name without
// its extension + `extension`.
QString ComposeOutputPath(const QString& outputFolder, const QString& source, const QString& extension);

// The collision pattern's prefix (text before its first '%') and suffix (text after its
// second '%', after the only one when there is one, the whole pattern when there is none).
struct CollisionAffixes {
    QString prefix;
    QString suffix;
};
CollisionAffixes SplitCollisionPattern(const QString& pattern);

// Output folder + prefix + base name + suffix + extension.
QString ComposeCollisionPath(const QString& outputFolder, const QString& source, const QString& extension,
                             const QString& collisionPattern);

// Whether a name pattern (the collision pattern, the rename pattern) holds a folder
// separator, so that the names it makes would lie in another folder ("../x", "sub/x").
// Such a pattern is refused before a run and never used by one.
bool PatternNamesAFolder(const QString& pattern);

struct OverwriteDecision {
    enum Kind { Write, Skip, Ask } kind = Write;
    QString path;  // where to write (Write), or the existing file asked about (Ask)
};

// Whether a path is taken: on disk, or written by an earlier row of the same run.
using PathTaken = std::function<bool(const QString& path)>;
bool PathExistsOnDisk(const QString& path);

// The policy applied to an output path: a free path is written; an existing one is asked
// about (Query), replaced (Overwrite, and a run without a chosen policy), written under the
// collision name (Rename), or skipped (Ignore). A collision name that is taken itself gets
// the pattern again ("a_New" -> "a_New_New"), so renaming never replaces a file; when no free
// name is found within a few tries (or the pattern names a folder) the row is skipped.
OverwriteDecision ApplyOverwritePolicy(settings::OverwritePolicy policy, const QString& collisionPattern,
                                       const QString& outputFolder, const QString& source, const QString& extension,
                                       bool outputExists, const PathTaken& taken = PathExistsOnDisk);

}  // namespace tolvane::batch
