/*
 * Holds the current source name for each thread. Each scope saves the previous name and restores
 * it when destroyed, so scopes can nest.
 */
#include "core/batch/WorkSource.h"

namespace tolvane::batch {

namespace {

QString& Current() {
    thread_local QString source;
    return source;
}

}  // namespace

WorkSourceScope::WorkSourceScope(const QString& source) : previous_(Current()) { Current() = source; }

WorkSourceScope::~WorkSourceScope() { Current() = previous_; }

QString CurrentWorkSource() { return Current(); }

}  // namespace tolvane::batch
