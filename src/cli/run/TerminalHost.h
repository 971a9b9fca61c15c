#pragma once
// The command line's side of a run: a line per file on stdout as soon as its fate is known,
// errors on stderr, a progress line on stderr while it is a terminal (never on stdout, which
// scripts read), and the run's questions asked on the terminal (stdin). Without a terminal a
// question is never read from stdin: it is answered Cancel with a message.

#include <QHash>
#include <QString>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "cli/run/RowLines.h"
#include "core/batch/RunHost.h"

namespace tolvane::batch {
class RunControl;
}

namespace tolvane::cli {

class TerminalHost : public batch::RunHost {
public:
    TerminalHost(QString command, QStringList sources, QString settingsPath, bool showProgress, bool json,
                 batch::RunControl& control);
    ~TerminalHost() override;

    batch::FormatAnswer askOutputFormat(int row, const QString& source, const QString& label) override;
    batch::OverwriteAnswer askOverwrite(int row, const QString& outputPath) override;
    void rowNoted(int row, const QString& note) override;
    void rowHandled(int row, batch::RowStatus status, const QString& outputPath) override;
    void progressChanged(int finished, int percent) override;
    void fileFailed(int row, const QString& message) override;
    void runEnded(const batch::RunSummary& summary) override;

    // Prints the "Ready" rows and the summary line; returns the exit status.
    int finish(const batch::RunSummary& summary);

private:
    // A line typed on the terminal; nullopt at end of input or when the run is stopped.
    std::optional<QString> readAnswer(const QString& prompt);
    // With mutex_ held. At most one redraw a tenth of a second unless `force`.
    void drawBar(bool force = false);
    void clearBar();  // with mutex_ held
    void tickLoop();

    QString command_;
    QStringList sources_;
    QString settingsPath_;
    bool showProgress_;
    bool stdoutIsTerminal_;  // rows then share the screen with the progress line
    RowLines lines_;
    batch::RunControl& control_;
    int handledRows_ = 0;
    QString lastError_;  // of the row being failed, for its JSON line
    QString lastNote_;   // of the row being handled, for its JSON line
    // The format chosen for each source extension (lower case) this run: asked once per kind.
    QHash<QString, batch::FormatAnswer> formatByExtension_;

    std::mutex mutex_;
    std::condition_variable quit_;
    bool quitting_ = false;
    bool barShown_ = false;
    bool asking_ = false;
    int finished_ = 0;
    int percent_ = 0;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
    std::thread ticker_;
};

// The overwrite question's reply: y(es), n(o), a(ll) = yes to this and every later file, N or
// none = no to all; nullopt for anything else (asked again).
std::optional<batch::OverwriteAnswer> ParseOverwriteReply(const QString& reply);

// True when stdin is a terminal the run can ask on.
bool CanAskOnTerminal();

// The progress line: "12/40  30%  4.2 images/s  elapsed 0:0:7  left 0:0:14". The rate and the
// time left are known once a file is finished.
QString ProgressLineText(int finished, int total, int percent, double elapsedSeconds);

}  // namespace tolvane::cli
