/*
 * Runs the pack and unpack operations from request to final message. Each run first takes the
 * process-wide RunGuard, then checks its request in a fixed order, refusing through the host at
 * the first failure, before it touches any file. RunPack scans the folder, creates the package and
 * adds a thumbnail and the image for each file found. RunUnpack checks the package and the output
 * folder, asks for a password when the package has one, and extracts. ProgressHider hides progress
 * when a run's scope ends, also when an Error propagates.
 */
#include "core/package/PackageRuns.h"

#include <atomic>

#include "core/common/Error.h"
#include "core/common/FileSystem.h"
#include "core/imaging/FileNames.h"
#include "core/imaging/FormatTable.h"
#include "core/imaging/ops/Thumbnail.h"
#include "core/package/PackageFile.h"
#include "core/package/PackagePassword.h"

namespace tolvane::package {

namespace {

// One package run at a time in a process: a second one asked for while the first is in
// progress (the window stays responsive) must not touch the first one's files.
std::atomic<bool> runInProgress{false};

class RunGuard {
public:
    // exchange returns the earlier value, so only the caller that found it false acquires; a
    // refused guard must not clear the flag the running one holds, hence the check in the
    // destructor.
    RunGuard() : acquired_(!runInProgress.exchange(true)) {}
    ~RunGuard() {
        if (acquired_) runInProgress = false;
    }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;
    bool acquired() const { return acquired_; }

private:
    bool acquired_;
};

// The folder part of a path: everything before the file name, without a trailing separator
// except for the root; empty when the text names no folder.
QString FolderPartOf(const QString& path) {
    // "/a/b.orb" gives "/a", "/b.orb" gives "/" (the root keeps its separator), and "b.orb" gives
    // an empty string, which RunPack refuses.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return {};
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString ThumbnailFailureMessage(const QString& imagePath) {
    // A JPEG name gets its path, a carriage return and the common tail; any other packable name
    // gets one fixed message without the path.
    if (imaging::IsPackableJpegName(imagePath))
        return messages::kJpegThumbnailFailed + imagePath + QLatin1Char('\r') + messages::kThumbnailFailedTail;
    return messages::kOtherThumbnailFailed;
}

QImage BlankThumbnail() {
    // Stands in for a thumbnail that could not be made, so the package still gets one thumbnail
    // per image.
    QImage thumbnail(imaging::ops::kThumbnailSize, imaging::ops::kThumbnailSize, QImage::Format_BGR888);
    thumbnail.fill(QColor(0xF0, 0xF0, 0xF0));
    return thumbnail;
}

// The busy cursor is set on construction and cleared, with progress hidden, on destruction, so
// every exit from a run, a thrown Error included, restores the window.
class ProgressHider {
public:
    explicit ProgressHider(PackageHost& host, bool busy) : host_(host), busy_(busy) {
        if (busy_) host_.SetBusy(true);
    }
    ~ProgressHider() {
        host_.HideProgress();
        if (busy_) host_.SetBusy(false);
    }
    ProgressHider(const ProgressHider&) = delete;
    ProgressHider& operator=(const ProgressHider&) = delete;

private:
    PackageHost& host_;
    bool busy_;
};

// A stored name as it can be shown: control characters (a terminal would act on them) as
// \xNN escapes.
QString ShowableName(const QString& name) {
    QString shown;
    for (const QChar c : name) {
        // Codes below 0x20 and 0x7F become escapes: a tab (0x09) shows as \x09.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

}  // namespace

QString UnpackDoneMessage(const QList<SkippedElement>& skipped, const QList<RenamedElement>& renamed) {
    QString message = messages::kUnpackDone;
    // The count line takes the singular or plural wording; each element then gets its own quoted
    // line.
    if (!skipped.isEmpty()) {
        message += skipped.size() == 1 ? QStringLiteral("\n1 element was skipped:")
                                       : QStringLiteral("\n%1 elements were skipped:").arg(skipped.size());
        for (const SkippedElement& element : skipped)
            message += QStringLiteral("\n\"%1\": %2").arg(ShowableName(element.name), element.reason);
    }
    if (!renamed.isEmpty()) {
        message += renamed.size() == 1
                       ? QStringLiteral("\n1 image has the name of another one and was written under a new name:")
                       : QStringLiteral("\n%1 images have the name of another one and were written under new names:")
                             .arg(renamed.size());
        for (const RenamedElement& element : renamed)
            message +=
                QStringLiteral("\n\"%1\" as \"%2\"").arg(ShowableName(element.name), ShowableName(element.writtenAs));
    }
    return message;
}

QStringList ScanImageFolder(const QString& folder) {
    QString prefix = folder;
    // The trailing separator is dropped so each join has one slash: for "/" the prefix becomes
    // empty and results read "/x.jpg". An empty folder is scanned as the root with that same empty
    // prefix.
    if (prefix.endsWith(QLatin1Char('/'))) prefix.chop(1);
    QStringList found;
    // Regular files only: a subfolder named like an image is no image, and a pipe would wait.
    for (const QString& name : FolderEntries(folder.isEmpty() ? QStringLiteral("/") : folder, true)) {
        if (imaging::IsPackableName(name)) found << prefix + QLatin1Char('/') + name;
    }
    return found;
}

PackResult RunPack(const PackRequest& request, PackageHost& host) {
    PackResult result;
    result.packagePath = request.packagePath;
    // Taken after packagePath is filled, so even a Busy result reports the requested path.
    const RunGuard guard;
    if (!guard.acquired()) {
        result.outcome = RunOutcome::Busy;
        return result;
    }
    // Each check below ends the run in one line: message shown, outcome Refused, a copy of result
    // returned.
    auto refuse = [&](const QString& message) {
        host.ShowMessage(message);
        result.outcome = RunOutcome::Refused;
        return result;
    };
    // Checks stop at the first failure: matching passwords (compared after TrimControls), the
    // source folder, the package's folder, then a non-blank password when one is enabled.
    if (TrimControls(request.password) != TrimControls(request.confirmation)) return refuse(messages::kPasswordsDiffer);
    if (!IsFolder(request.folder)) return refuse(messages::kFolderMissing);
    const QString packageFolder = FolderPartOf(request.packagePath);
    if (packageFolder.isEmpty() || !IsFolder(packageFolder)) return refuse(messages::kFolderMissing);
    if (request.passwordEnabled && TrimControls(request.confirmation).isEmpty())
        return refuse(messages::kPasswordBlank);

    // Only a differing extension appends: "pics.ORB" stays, "pics.zip" becomes "pics.zip.orb".
    if (imaging::LowerExtensionOf(request.packagePath) != QLatin1String(".orb"))
        result.packagePath += QStringLiteral(".orb");
    const QString password = request.passwordEnabled ? request.confirmation : kNoPasswordSentinel;
    const QStringList found = ScanImageFolder(request.folder);
    if (found.isEmpty()) return refuse(messages::kNoImage);
    result.imageCount = int(found.size());

    // Created before the ProgressHider exists, so a failure here leaves progress and cursor
    // untouched.
    CreatePackage(result.packagePath, password, result.imageCount);
    const ProgressHider hider(host, true);
    // With three images the bar shows 0, 1, 2 of 2; one image gives 0 of 0.
    const int maximum = result.imageCount - 1;
    host.ShowProgress(0, maximum);
    PackageWriter writer(result.packagePath);
    for (int i = 0; i < result.imageCount; ++i) {
        const QString& imagePath = found[i];
        QImage thumbnail;
        try {
            thumbnail = imaging::ops::MakeThumbnail(imagePath);
        } catch (const Error&) {
            host.ShowMessage(ThumbnailFailureMessage(imagePath));
            thumbnail = BlankThumbnail();
        }
        writer.AddThumbnail(imaging::FileNamePart(imagePath), thumbnail);
        writer.AddImage(imagePath);
        host.ShowProgress(i, maximum);
    }
    host.ShowMessage(messages::kPackDone);
    result.outcome = RunOutcome::Completed;
    return result;
}

UnpackResult RunUnpack(const UnpackRequest& request, PackageHost& host) {
    UnpackResult result;
    const RunGuard guard;
    if (!guard.acquired()) {
        result.outcome = RunOutcome::Busy;
        return result;
    }
    if (!IsRegularFile(request.packagePath)) {
        host.ShowMessage(messages::kFileMissing);
        return result;
    }
    if (!IsFolder(request.outputFolder)) {
        // No ends the run as Cancelled; the failures below keep the default Refused outcome.
        if (!host.AskYesNo(messages::kFolderMissing)) {
            result.outcome = RunOutcome::Cancelled;
            return result;
        }
        // One level only: the parent folder must exist.
        if (request.outputFolder.isEmpty() || !MakeFolder(request.outputFolder)) {
            host.ShowMessage(messages::kCannotCreateFolder);
            return result;
        }
    }
    if (PackageHasPassword(request.packagePath)) {
        const std::optional<QString> entered = host.AskPassword();
        if (!entered) {
            result.outcome = RunOutcome::Cancelled;
            return result;
        }
        if (!PackagePasswordMatches(request.packagePath, *entered)) {
            host.ShowMessage(messages::kWrongPassword);
            return result;
        }
    }
    const int maximum = ReadFileCount(request.packagePath);
    {
        const ProgressHider hider(host, false);
        host.ShowProgress(0, maximum);
        const ExtractResult extracted = ExtractImages(request.packagePath, request.outputFolder,
                                                      [&](int position) { host.ShowProgress(position, maximum); });
        result.written = extracted.written;
        result.skipped = extracted.skipped;
        result.renamed = extracted.renamed;
    }
    host.ShowMessage(UnpackDoneMessage(result.skipped, result.renamed));
    result.outcome = RunOutcome::Completed;
    return result;
}

std::optional<QString> PrepareUnpackFolder(const QString& packagePath, PackageHost& host) {
    const QString name = imaging::FileNamePart(packagePath);
    // "trip.v2.orb" gives base "trip"; a name without a dot, or starting with one, gives an empty
    // base, reported as failure.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? QString() : name.left(dot);
    const QString folder = FolderOf(packagePath) + QLatin1Char('/') + base;
    if (base.isEmpty() || !MakeFolder(folder)) {
        host.ShowMessage(messages::kPrepareFolderFailed);
        return std::nullopt;
    }
    return folder;
}

}  // namespace tolvane::package
