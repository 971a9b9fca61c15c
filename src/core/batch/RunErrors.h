#pragma once
// The text a run shows for whatever was thrown while it worked on a file.

#include <QString>

namespace tolvane::batch {

// Call inside a catch block. An Error gives its own message (it names the file); anything
// else is named after `source` (left out when empty), so that nothing thrown by a file's work
// ends the process.
QString CurrentErrorText(const QString& source);

}  // namespace tolvane::batch
