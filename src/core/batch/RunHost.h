#pragma once
// How a batch run talks to whoever shows it (a window, the terminal). Every call is made on
// the thread that runs RunBatch or RunRename; a window runs them off its own thread and gets
// the calls forwarded there (see QueuedRunHost.h).

#include <QString>

#include "core/batch/RunProgress.h"

namespace tolvane::batch {

// The format question's answer. OK makes `extension` the default output extension and
// `neverAsk` the never-ask choice; the host stores both in the settings before returning.
struct FormatAnswer {
    bool accepted = false;  // false: Cancel (or the question closed by its frame)
    QString extension;      // with its dot; empty for the custom entry
    bool neverAsk = false;
};

// Cancel: the question was closed without an answer; the run ends as Stop would. YesToAll and
// NoToAll answer this row and every later one of the run, which are then not asked.
enum class OverwriteAnswer { Yes, No, Cancel, YesToAll, NoToAll };

enum class RunEnd {
    Completed,       // every row handled
    Stopped,         // Stop (or a question closed by its frame)
    QueryCancelled,  // Cancel in the format question
    Failed,          // a file could not be read or written
};

struct RunSummary {
    int done = 0;
    int skipped = 0;
    int failed = 0;
    int notReached = 0;         // rows left "Ready"
    qint64 peakImageBytes = 0;  // the most bytes of decoded images held at once
    RunEnd end = RunEnd::Completed;
};

class RunHost {
public:
    virtual ~RunHost() = default;

    // `label` is FormatQueryLabel of the row's source (e.g. ".psd" in double quotes). Asked
    // once per label in a run: the answer serves every later source of the same extension.
    virtual FormatAnswer askOutputFormat(int row, const QString& source, const QString& label) = 0;
    // "The output file is existent. Do you want to overwrite it?" for `outputPath`.
    virtual OverwriteAnswer askOverwrite(int row, const QString& outputPath) = 0;

    // Just before a Done row's rowHandled, when its file was written otherwise than the user
    // might expect (e.g. "re-encoded at quality 90, no lossless turn possible").
    virtual void rowNoted(int /*row*/, const QString& /*note*/) {}
    // A row's fate, in list order: Done (with the path written), Skipped or Failed.
    virtual void rowHandled(int row, RowStatus status, const QString& outputPath) = 0;
    // After each handled row: "Finished:" and the percentage.
    virtual void progressChanged(int finished, int percent) = 0;
    // A file could not be read or written; `message` names the file and the reason. `row` is
    // -1 when the run could not start (e.g. its watermark is unreadable).
    virtual void fileFailed(int row, const QString& message) = 0;
    // The run is over; rows not handled stay "Ready".
    virtual void runEnded(const RunSummary& summary) = 0;
};

}  // namespace tolvane::batch
