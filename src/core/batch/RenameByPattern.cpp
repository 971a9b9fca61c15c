/*
 * Renames each source in its own folder to a name built from a pattern, numbering it by its row.
 * SplitRenamePattern cuts the pattern at its "(*)" or "(*N)" mark, and RenamedPath joins the
 * source folder, the expanded prefix, the zero-padded number, the expanded suffix and the source's
 * extension. RunRename walks the rows while honouring pause and stop, renames without replacing,
 * records each rename in the journal when one is given, and reports every row and the progress to
 * the host.
 */
#include "core/batch/RenameByPattern.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "core/batch/OutputPaths.h"
#include "core/batch/RunJournal.h"
#include "core/batch/SameFile.h"
#include "core/common/Error.h"
#include "core/common/FileSystem.h"
#include "core/common/NativeName.h"
#include "core/common/SystemReason.h"
#include "core/imaging/FileNames.h"
#include "core/imaging/NameTokens.h"

namespace tolvane::batch {

namespace {

// "(*)", or "(*N)" for a number of at least N digits. '*' is not allowed in the file names of
// the systems older patterns come from, so no older pattern holds "(*N)" as text.
const QRegularExpression& NumberMark() {
    // The optional single digit 1 to 9 is the least width, so "(*0)" and "(*12)" are not marks and
    // stay plain text.
    static const QRegularExpression mark(QStringLiteral("\\(\\*([1-9]?)\\)"));
    return mark;
}

QString Numbered(const RenamePatternParts& parts, int number) {
    // Pads with zeros to the least width without cutting longer numbers: 7 with 3 digits gives
    // "007", and 1234 gives "1234".
    return QStringLiteral("%1").arg(number, parts.digits, 10, QLatin1Char('0'));
}

QString SourceFolder(const QString& source) {
    const qsizetype slash = source.lastIndexOf(QLatin1Char('/'));
    // Keeps the trailing slash, so the folder and the new name join directly; a source without a
    // slash gets an empty folder.
    return slash < 0 ? QString() : source.left(slash + 1);
}

}  // namespace

RenamePatternParts SplitRenamePattern(const QString& pattern) {
    const QRegularExpressionMatch mark = NumberMark().match(pattern);
    // Without a mark the whole pattern, minus any extension, becomes the suffix, and the prefix is
    // empty.
    if (!mark.hasMatch()) return {QString(), imaging::StripExtension(pattern)};
    // "(*)" means at least 1 digit and "(*3)" at least 3.
    const int digits = mark.captured(1).isEmpty() ? 1 : mark.captured(1).toInt();
    // The extension is stripped from the suffix because RenamedPath always appends the source's
    // own extension.
    return {pattern.left(mark.capturedStart()), imaging::StripExtension(pattern.mid(mark.capturedEnd())), digits};
}

QString RenamedPath(const QString& source, int index, const QString& pattern) {
    const RenamePatternParts parts = SplitRenamePattern(pattern);
    // Rows count from 0, so the first file gets 1. For example, "/a/x.jpg" at row 0 with
    // "trip_(*3)" becomes "/a/trip_001.jpg".
    return SourceFolder(source) + imaging::ExpandNameTokens(parts.prefix, source) + Numbered(parts, index + 1) +
           imaging::ExpandNameTokens(parts.suffix, source) + imaging::ExtensionOf(source);
}

QStringList RenameExamples(const QString& pattern, const QString& firstFileName) {
    const RenamePatternParts parts = SplitRenamePattern(pattern);
    const QString extension = imaging::ExtensionOf(firstFileName);
    QStringList examples;
    // The examples use the raw prefix and suffix, so name tokens appear unexpanded.
    for (int n = 1; n <= 3; ++n) examples << parts.prefix + Numbered(parts, n) + parts.suffix + extension;
    return examples;
}

QString RenamePatternProblem(const QString& pattern) {
    if (!PatternNamesAFolder(pattern)) return {};
    return QStringLiteral("the pattern \"%1\" names another folder; files are renamed in their own folder")
        .arg(pattern);
}

bool RenameWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray fromName = NativeName(from);
    const QByteArray toName = NativeName(to);
    // RENAME_NOREPLACE makes the kernel refuse an existing target with EEXIST instead of replacing
    // it.
    if (::renameat2(AT_FDCWD, fromName.constData(), AT_FDCWD, toName.constData(), RENAME_NOREPLACE) == 0) return true;
    int error = errno;
    // Creating the link fails with EEXIST on an existing name. Only after it succeeds is the old
    // name removed.
    if (error == EINVAL || error == ENOSYS) {
        // A file system without RENAME_NOREPLACE: a hard link fails just as safely on an
        // existing name.
        if (::link(fromName.constData(), toName.constData()) == 0) {
            ::unlink(fromName.constData());
            return true;
        }
        error = errno;
    }
    // An existing target means the row is skipped; any other failure is thrown as a FileError with
    // the system's reason.
    if (error == EEXIST) return false;
    throw FileError(from, QStringLiteral("cannot rename to %1 (%2)").arg(to, SystemReason(error)));
}

RunSummary RunRename(const RenamePlan& plan, RunControl& control, RunHost& host) {
    control.beginRun();
    RunSummary summary;
    const int count = static_cast<int>(plan.sources.size());
    summary.end = RunEnd::Completed;
    for (int row = 0; row < count; ++row) {
        while (control.state() == rsPaused) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (control.stopped()) {
            summary.end = RunEnd::Stopped;
            break;
        }
        const QString& source = plan.sources[row];
        // The pattern is read again for each row, so a change made during the run applies to the
        // rows still to come.
        const QString pattern = plan.currentPattern();
        const QString target = RenamedPath(source, row, pattern);
        RowStatus status = RowStatus::Done;
        try {
            if (const QString problem = RenamePatternProblem(pattern); !problem.isEmpty())
                throw FileError(source, problem);
            // When the target already names the same file as the source, nothing is renamed and
            // the row counts as done, without a journal entry.
            if (!PathExists(target) || !IsSameFile(source, target)) {
                if (!RenameWithoutReplacing(source, target))
                    status = RowStatus::Skipped;
                else if (plan.journal)
                    plan.journal->renamed(source, target);
            }
        } catch (const Error& e) {
            host.fileFailed(row, e.message());
            host.rowHandled(row, RowStatus::Failed, QString());
            ++summary.failed;
            if (!plan.keepGoing) {
                summary.end = RunEnd::Failed;
                break;
            }
            // A failure still moves the progress on when the run keeps going.
            host.progressChanged(row + 1, ProgressPercent(row, count));
            continue;
        }
        if (status == RowStatus::Done)
            ++summary.done;
        else
            ++summary.skipped;
        host.rowHandled(row, status, status == RowStatus::Done ? target : QString());
        host.progressChanged(row + 1, ProgressPercent(row, count));
    }
    control.endRun();
    // Rows never reached after a stop or a failure break are the ones left over from done, skipped
    // and failed.
    summary.notReached = count - summary.done - summary.skipped - summary.failed;
    host.runEnded(summary);
    return summary;
}

}  // namespace tolvane::batch
