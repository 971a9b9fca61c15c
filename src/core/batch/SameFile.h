#pragma once
// When two paths name the same file. The task list lists a file once, the run engine sees
// that an earlier row writes a later row's source or target, and rename leaves a file that
// already has its new name alone: all three ask this one question.

#include <QString>

namespace tolvane::batch {

// A text that two spellings of the same file share: the canonical path (links, "." and ".."
// resolved) of a file that exists; for one that does not exist yet, the canonical folder and
// the file name; for a path whose folder does not exist either, the clean absolute path.
QString SameFileKey(const QString& path);

inline bool IsSameFile(const QString& a, const QString& b) { return SameFileKey(a) == SameFileKey(b); }

}  // namespace tolvane::batch
