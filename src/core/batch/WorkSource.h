#pragma once
// Which file the image that work is being done on was read from. Most work needs only the
// pixels; a stamp of the photo's own date needs the file too. The run engine (and a
// preview) names the file for the time the work runs on that thread, so ImageWork keeps
// its one-argument form.

#include <QString>

namespace tolvane::batch {

class WorkSourceScope {
public:
    explicit WorkSourceScope(const QString& source);
    ~WorkSourceScope();
    WorkSourceScope(const WorkSourceScope&) = delete;
    WorkSourceScope& operator=(const WorkSourceScope&) = delete;

private:
    QString previous_;
};

// The source named on this thread by the innermost live WorkSourceScope; empty outside one.
QString CurrentWorkSource();

}  // namespace tolvane::batch
