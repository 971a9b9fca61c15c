/*
 * Reports a batch run on the command line: each handled row goes to stdout, and notes and errors
 * go to stderr. While stderr is a terminal, a one-line progress bar on stderr is redrawn by
 * progress updates and by a background ticker thread. One mutex guards all output and the bar's
 * state, so the ticker, the run's callbacks and the question prompts never write over one another.
 * Questions are read from stdin byte by byte between polls, so a stopped run ends a question still
 * waiting. Once the run is over, finish prints the rows never handled and the summary, and gives
 * the exit status.
 */
#include "cli/run/TerminalHost.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "cli/run/TextOutput.h"
#include "core/batch/RunState.h"
#include "core/imaging/OutputFormats.h"
#include "core/settings/IniFile.h"
#include "core/settings/RunDefaults.h"

namespace tolvane::cli {

namespace {

// A terminal is redrawn at most ten times a second, however fast the files go.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
// The elapsed time and the rate go on while one file takes long or the run waits.
constexpr auto kTickInterval = std::chrono::milliseconds(250);

}  // namespace

std::optional<batch::OverwriteAnswer> ParseOverwriteReply(const QString& reply) {
    // "N" (none) differs from "n" (no) by its case alone, as in the prompt; the words are
    // taken in any case.
    if (reply == QLatin1String("N") || reply.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return batch::OverwriteAnswer::NoToAll;
    // The reply is lowered only after "N" has been taken, since lowering first would turn it into
    // "n". Examples: "NONE" gives NoToAll, "Yes" gives Yes, and "" or "x" give nullopt.
    const QString lower = reply.toLower();
    if (lower == QLatin1String("y") || lower == QLatin1String("yes")) return batch::OverwriteAnswer::Yes;
    if (lower == QLatin1String("n") || lower == QLatin1String("no")) return batch::OverwriteAnswer::No;
    if (lower == QLatin1String("a") || lower == QLatin1String("all")) return batch::OverwriteAnswer::YesToAll;
    return std::nullopt;
}

bool CanAskOnTerminal() { return ::isatty(STDIN_FILENO) == 1; }

QString ProgressLineText(int finished, int total, int percent, double elapsedSeconds) {
    // Adding 0.5 before truncating rounds to the nearest second: 6.5 s shows as 7 s.
    const auto whole = [](double seconds) { return batch::ElapsedTimeText(static_cast<long long>(seconds + 0.5)); };
    // The percentage is padded to three places, so 5 shows as "  5%" and the line keeps its width.
    QString line = QStringLiteral("%1/%2 %3%").arg(finished).arg(total).arg(percent, 3);
    // The rate needs at least one finished file and some elapsed time, or it would divide by zero.
    // Example: 12 of 40 done in 2.9 s gives 4.1 images/s, and 28 / 4.14 = 6.77 s left, shown
    // rounded to 7 s.
    if (finished > 0 && elapsedSeconds > 0) {
        const double rate = finished / elapsedSeconds;
        line += QStringLiteral("  %1 images/s  elapsed %2  left %3")
                    .arg(rate, 0, 'f', 1)
                    .arg(whole(elapsedSeconds), whole((total - finished) / rate));
    } else {
        line += QStringLiteral("  elapsed %1").arg(whole(elapsedSeconds));
    }
    return line;
}

// Progress is drawn only when it was asked for and stderr is a terminal. start_ is taken here, so
// the elapsed time counts from the host's creation.
TerminalHost::TerminalHost(QString command, QStringList sources, QString settingsPath, bool showProgress, bool json,
                           batch::RunControl& control)
    : command_(std::move(command)),
      sources_(std::move(sources)),
      settingsPath_(std::move(settingsPath)),
      showProgress_(showProgress && ::isatty(STDERR_FILENO) == 1),
      stdoutIsTerminal_(::isatty(STDOUT_FILENO) == 1),
      lines_(json),
      control_(control),
      start_(std::chrono::steady_clock::now()) {
    // The ticker captures this; the destructor joins it before any member goes away.
    if (showProgress_) ticker_ = std::thread([this] { tickLoop(); });
}

TerminalHost::~TerminalHost() {
    {
        // quitting_ is set under the lock so the ticker's wait predicate cannot miss it between
        // its check and its wait.
        std::lock_guard lock(mutex_);
        quitting_ = true;
    }
    quit_.notify_all();
    if (ticker_.joinable()) ticker_.join();
}

// The ticker holds mutex_ except while it waits. wait_for returns false on each 250 ms timeout
// while quitting_ is unset, so the bar is redrawn every tick. A tick is skipped while a question
// is open so the prompt is not overwritten.
void TerminalHost::tickLoop() {
    std::unique_lock lock(mutex_);
    while (!quit_.wait_for(lock, kTickInterval, [this] { return quitting_; }))
        if (!asking_) drawBar();
}

// "\r" goes back to the start of the line and "\033[K" erases whatever a longer earlier line left
// behind. barShown_ tells clearBar that there is a line to wipe.
void TerminalHost::drawBar(bool force) {
    if (!showProgress_) return;
    const auto now = std::chrono::steady_clock::now();
    // Redraws that are not forced and come within 100 ms of the last one are dropped.
    if (!force && now - lastDraw_ < kRedrawInterval) return;
    lastDraw_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    WriteText(stderr, QStringLiteral("\r") +
                          ProgressLineText(finished_, static_cast<int>(sources_.size()), percent_, seconds) +
                          QStringLiteral("\033[K"));
    barShown_ = true;
}

void TerminalHost::clearBar() {
    if (barShown_) {
        WriteText(stderr, QStringLiteral("\r\033[K"));
        barShown_ = false;
    }
}

// The prompt is written under the lock, but the read runs without it, so the run's callbacks on
// other threads can still print while the person types.
std::optional<QString> TerminalHost::readAnswer(const QString& prompt) {
    {
        std::lock_guard lock(mutex_);
        clearBar();
        WriteText(stderr, prompt);
    }
    QByteArray line;
    for (;;) {
        // Polling with a 200 ms timeout means a stop is noticed within about that time even when
        // nothing is typed.
        if (control_.state() == batch::rsStopped) return std::nullopt;
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&input, 1, 200);
        if (ready < 0 && errno != EINTR) return std::nullopt;
        if (ready <= 0) continue;
        char c = 0;
        // One byte is read at a time so that nothing past the newline is taken from stdin.
        // Interrupted calls are retried; end of input or an error gives nullopt, and a partly
        // typed line is dropped.
        const ssize_t got = ::read(STDIN_FILENO, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        // trimmed() also removes a trailing carriage return left by a "\r\n" line end.
        if (c == '\n') return QString::fromLocal8Bit(line).trimmed();
        line.append(c);
    }
}

// A label answered before is served from the cache without asking again.
batch::FormatAnswer TerminalHost::askOutputFormat(int, const QString& source, const QString& label) {
    // The label is the source's extension in quotes: one answer serves every file of that kind.
    if (const auto known = formatByExtension_.constFind(label); known != formatByExtension_.cend()) return *known;
    if (!CanAskOnTerminal()) {
        // Row -1 keeps this message out of lastError_, so it goes to stderr only. A
        // default-constructed answer is returned.
        fileFailed(-1, QStringLiteral("%1: %2 is not an available output format, and there is no terminal to ask on")
                           .arg(source, label));
        return {};
    }
    {
        std::lock_guard lock(mutex_);
        // asking_ stops the ticker from drawing over the prompt until the question is over.
        asking_ = true;
    }
    // Every entry of the windows' format list in its order, numbered from 1 (the separator
    // between the original formats and the later ones takes no number).
    QString list;
    QList<int> listIndexes;
    // Indexes run from 0 until OutputFormatAt returns null, skipping the separator, so the shown
    // numbers have no gap. If the separator were at index 3, indexes 0–2 would show as 1–3 and
    // index 4 as 4. listIndexes maps number − 1 back to the format's index.
    for (int index = 0;; ++index) {
        if (index == imaging::kOutputSeparatorIndex) continue;
        const imaging::OutputFormat* format = imaging::OutputFormatAt(index);
        if (!format) break;
        listIndexes << index;
        list += QStringLiteral("  %1  %2\n").arg(listIndexes.size(), 2).arg(QString::fromLatin1(format->label));
    }
    batch::FormatAnswer answer;
    for (;;) {
        const std::optional<QString> choice =
            readAnswer(QStringLiteral("%1\n%2 is not an available output format. Please choose a format below\n%3"
                                      "Output Format [1-%4, empty to cancel]: ")
                           .arg(source, label, list)
                           .arg(listIndexes.size()));
        // An empty line, end of input or a stopped run cancels, leaving the answer unaccepted.
        if (!choice || choice->isEmpty()) break;
        bool ok = false;
        const int number = choice->toInt(&ok);
        // A reply that is not a number, or is out of range, shows the whole prompt again.
        if (!ok || number < 1 || number > listIndexes.size()) continue;
        const int index = listIndexes[number - 1];
        const std::optional<QString> never = readAnswer(QStringLiteral("Never show this again. [y/N]: "));
        if (!never) break;
        answer.accepted = true;
        answer.extension = imaging::OutputExtensionAt(index);
        // Any reply starting with y or Y sets neverAsk; an empty reply takes the default N.
        answer.neverAsk = never->toLower().startsWith(QLatin1Char('y'));
        settings::IniFile file(settingsPath_);
        settings::SaveQueryChoice(file, answer.neverAsk, answer.extension);
        // Only an accepted choice is cached, so after a cancel the next file of that kind asks
        // again.
        formatByExtension_.insert(label, answer);
        break;
    }
    // asking_ is cleared on every way out of the loop.
    std::lock_guard lock(mutex_);
    asking_ = false;
    return answer;
}

batch::OverwriteAnswer TerminalHost::askOverwrite(int, const QString& outputPath) {
    if (!CanAskOnTerminal()) {
        // Without a terminal the question is answered Cancel, with a message on stderr.
        fileFailed(-1,
                   QStringLiteral("%1: the output file exists, and there is no terminal to ask on").arg(outputPath));
        return batch::OverwriteAnswer::Cancel;
    }
    {
        std::lock_guard lock(mutex_);
        asking_ = true;
    }
    batch::OverwriteAnswer answer = batch::OverwriteAnswer::Cancel;
    for (;;) {
        const std::optional<QString> reply =
            readAnswer(QStringLiteral("%1\nThe output file is existent. Do you want to overwrite it? "
                                      "[y=yes, n=no, a=all, N=none]: ")
                           .arg(outputPath));
        // End of input or a stopped run gives Cancel; an unrecognised reply asks again.
        if (!reply) break;
        if (const std::optional<batch::OverwriteAnswer> parsed = ParseOverwriteReply(*reply)) {
            answer = *parsed;
            break;
        }
    }
    std::lock_guard lock(mutex_);
    asking_ = false;
    return answer;
}

// Said on stderr too, where a person reads it: the stdout line of a plain run has no room.
void TerminalHost::rowNoted(int row, const QString& note) {
    // The note is kept until rowHandled puts it into that row's line, then cleared. sources_.value
    // gives an empty string for a row out of range.
    std::lock_guard lock(mutex_);
    lastNote_ = note;
    clearBar();
    WriteText(stderr, QStringLiteral("tolvane-cli %1: %2: %3\n").arg(command_, sources_.value(row), note));
}

void TerminalHost::rowHandled(int row, batch::RowStatus status, const QString& outputPath) {
    std::lock_guard lock(mutex_);
    // The bar is cleared only when stdout shares the terminal. When stdout goes to a pipe, the bar
    // on stderr stays.
    if (stdoutIsTerminal_) clearBar();
    WriteText(stdout, lines_.row(row, batch::RowStatusText(status), sources_.value(row), outputPath,
                                 status == batch::RowStatus::Failed ? lastError_ : QString(), lastNote_));
    // Clearing both keeps one row's error or note from reaching the next row's line.
    lastError_.clear();
    lastNote_.clear();
    // finish prints every row from handledRows_ on as Ready.
    handledRows_ = row + 1;
}

void TerminalHost::progressChanged(int finished, int percent) {
    std::lock_guard lock(mutex_);
    finished_ = finished;
    percent_ = percent;
    // The draw is forced when every file is finished, so the final count, for example "40/40
    // 100%", shows despite the rate limit.
    drawBar(finished_ == static_cast<int>(sources_.size()));
}

void TerminalHost::fileFailed(int row, const QString& message) {
    std::lock_guard lock(mutex_);
    // Only a real row keeps its message for that row's line; row -1 comes from questions that
    // could not be asked.
    if (row >= 0) lastError_ = message;
    clearBar();
    WriteText(stderr, QStringLiteral("tolvane-cli %1: %2\n").arg(command_, message));
}

void TerminalHost::runEnded(const batch::RunSummary&) {
    std::lock_guard lock(mutex_);
    clearBar();
    // With showProgress_ off, later ticks and progress calls draw nothing.
    showProgress_ = false;
}

int TerminalHost::finish(const batch::RunSummary& summary) {
    std::lock_guard lock(mutex_);
    for (int row = handledRows_; row < sources_.size(); ++row)
        WriteText(stdout, lines_.row(row, batch::RowStatusText(batch::RowStatus::Ready), sources_[row], QString()));
    WriteText(stdout, lines_.summary(summary));
    // The exit status is 0 only when no file failed and the run completed: a stopped run with no
    // failures still gives 1.
    const bool clean = summary.failed == 0 && summary.end == batch::RunEnd::Completed;
    return clean ? 0 : 1;
}

}  // namespace tolvane::cli
