#include "cli/run/TerminalHost.h"

#include "core/batch/RunState.h"
#include "core/imaging/OutputFormats.h"
#include "core/settings/IniFile.h"
#include "core/settings/RunDefaults.h"

#include <cerrno>
#include <cstdio>
#include <poll.h>
#include <unistd.h>

namespace tolvane::cli {

namespace {

void WriteText(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

constexpr int kBarWidth = 30;

}  // namespace

bool CanAskOnTerminal() { return ::isatty(STDIN_FILENO) == 1; }

TerminalHost::TerminalHost(QString command, QStringList sources, QString settingsPath, bool showProgress,
                           batch::RunControl& control)
    : command_(std::move(command)), sources_(std::move(sources)), settingsPath_(std::move(settingsPath)),
      showProgress_(showProgress && ::isatty(STDERR_FILENO) == 1), control_(control),
      start_(std::chrono::steady_clock::now()) {
    if (showProgress_)
        ticker_ = std::thread([this] { tickLoop(); });
}

TerminalHost::~TerminalHost() {
    {
        std::lock_guard lock(mutex_);
        quitting_ = true;
    }
    quit_.notify_all();
    if (ticker_.joinable())
        ticker_.join();
}

// The elapsed time goes on while a file takes long or the run waits.
void TerminalHost::tickLoop() {
    std::unique_lock lock(mutex_);
    while (!quit_.wait_for(lock, std::chrono::seconds(1), [this] { return quitting_; }))
        if (!asking_)
            drawBar();
}

void TerminalHost::drawBar() {
    if (!showProgress_)
        return;
    const long long seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start_).count();
    const int filled = percent_ * kBarWidth / 100;
    const QString bar = QStringLiteral("\r[%1%2] %3/%4 %5% %6")
                            .arg(QString(filled, QLatin1Char('#')), QString(kBarWidth - filled, QLatin1Char('.')))
                            .arg(finished_)
                            .arg(sources_.size())
                            .arg(percent_, 3)
                            .arg(batch::ElapsedTimeText(seconds));
    WriteText(stderr, bar + QStringLiteral("\033[K"));
    barShown_ = true;
}

void TerminalHost::clearBar() {
    if (barShown_) {
        WriteText(stderr, QStringLiteral("\r\033[K"));
        barShown_ = false;
    }
}

std::optional<QString> TerminalHost::readAnswer(const QString& prompt) {
    {
        std::lock_guard lock(mutex_);
        clearBar();
        WriteText(stderr, prompt);
    }
    QByteArray line;
    for (;;) {
        if (control_.state() == batch::rsStopped)
            return std::nullopt;
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&input, 1, 200);
        if (ready < 0 && errno != EINTR)
            return std::nullopt;
        if (ready <= 0)
            continue;
        char c = 0;
        const ssize_t got = ::read(STDIN_FILENO, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::nullopt;
        if (c == '\n')
            return QString::fromLocal8Bit(line).trimmed();
        line.append(c);
    }
}

batch::FormatAnswer TerminalHost::askOutputFormat(int, const QString& source, const QString& label) {
    {
        std::lock_guard lock(mutex_);
        asking_ = true;
    }
    QString list;
    const auto table = imaging::OutputFormatTable();
    for (size_t i = 0; i < table.size(); ++i)
        list += QStringLiteral("  %1  %2\n").arg(i + 1, 2).arg(QString::fromLatin1(table[i].label));
    batch::FormatAnswer answer;
    for (;;) {
        const std::optional<QString> choice = readAnswer(
            QStringLiteral("%1\n%2 is not an available output format. Please choose a format below\n%3"
                           "Output Format [1-%4, empty to cancel]: ")
                .arg(source, label, list)
                .arg(table.size()));
        if (!choice || choice->isEmpty())
            break;
        bool ok = false;
        const int index = choice->toInt(&ok) - 1;
        if (!ok || index < 0 || index >= static_cast<int>(table.size()))
            continue;
        const std::optional<QString> never = readAnswer(QStringLiteral("Never show this again. [y/N]: "));
        if (!never)
            break;
        answer.accepted = true;
        answer.extension = imaging::OutputExtensionAt(index);
        answer.neverAsk = never->toLower().startsWith(QLatin1Char('y'));
        settings::IniFile file(settingsPath_);
        settings::SaveQueryChoice(file, answer.neverAsk, answer.extension);
        break;
    }
    std::lock_guard lock(mutex_);
    asking_ = false;
    return answer;
}

batch::OverwriteAnswer TerminalHost::askOverwrite(int, const QString& outputPath) {
    {
        std::lock_guard lock(mutex_);
        asking_ = true;
    }
    batch::OverwriteAnswer answer = batch::OverwriteAnswer::Cancel;
    for (;;) {
        const std::optional<QString> reply = readAnswer(
            QStringLiteral("%1\nThe output file is existent. Do you want to overwrite it? [y/n]: ").arg(outputPath));
        if (!reply)
            break;
        const QString lower = reply->toLower();
        if (lower == QLatin1String("y") || lower == QLatin1String("yes")) {
            answer = batch::OverwriteAnswer::Yes;
            break;
        }
        if (lower == QLatin1String("n") || lower == QLatin1String("no")) {
            answer = batch::OverwriteAnswer::No;
            break;
        }
    }
    std::lock_guard lock(mutex_);
    asking_ = false;
    return answer;
}

void TerminalHost::rowHandled(int row, batch::RowStatus status, const QString& outputPath) {
    std::lock_guard lock(mutex_);
    clearBar();
    WriteText(stdout, QStringLiteral("%1\t%2\t%3\n").arg(batch::RowStatusText(status), sources_.value(row), outputPath));
    handledRows_ = row + 1;
}

void TerminalHost::progressChanged(int finished, int percent) {
    std::lock_guard lock(mutex_);
    finished_ = finished;
    percent_ = percent;
    drawBar();
}

void TerminalHost::fileFailed(int, const QString& message) {
    std::lock_guard lock(mutex_);
    clearBar();
    WriteText(stderr, QStringLiteral("tolvane-cli %1: %2\n").arg(command_, message));
}

void TerminalHost::runEnded(const batch::RunSummary&) {
    std::lock_guard lock(mutex_);
    clearBar();
    showProgress_ = false;
}

int TerminalHost::finish(const batch::RunSummary& summary) {
    std::lock_guard lock(mutex_);
    for (int row = handledRows_; row < sources_.size(); ++row)
        WriteText(stdout, QStringLiteral("Ready\t%1\t\n").arg(sources_[row]));
    WriteText(stdout, QStringLiteral("%1 done, %2 skipped, %3 failed, %4 not reached\n")
                          .arg(summary.done)
                          .arg(summary.skipped)
                          .arg(summary.failed)
                          .arg(summary.notReached));
    const bool clean = summary.failed == 0 && summary.end == batch::RunEnd::Completed;
    return clean ? 0 : 1;
}

}  // namespace tolvane::cli
