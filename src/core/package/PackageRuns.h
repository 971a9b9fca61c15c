#pragma once
// The pack and unpack runs: their checks, messages and progress, without any window. The
// window (or the command line) gathers the fields, supplies a host for questions, messages
// and progress, and shows what the run reports. Errors while reading or writing a file end
// the run as an exception (tolvane::Error), which the caller shows.

#include <QString>
#include <QStringList>
#include <optional>

#include "core/package/PackageFile.h"

namespace tolvane::package {

class PackageHost {
public:
    virtual ~PackageHost() = default;
    // A notice or refusal (caption "Information", OK button).
    virtual void ShowMessage(const QString& text) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(const QString& text) = 0;
    // The password of a locked package; nothing when the user cancels.
    virtual std::optional<QString> AskPassword() = 0;
    // The progress bar shown at `position` of 0..maximum.
    virtual void ShowProgress(int position, int maximum) = 0;
    virtual void HideProgress() = 0;
    // The busy cursor of the pack run.
    virtual void SetBusy(bool /*busy*/) {}
};

enum class RunOutcome {
    Completed,  // the success message was shown
    Refused,    // a check failed and its message was shown
    Cancelled,  // the user said No or cancelled the password prompt
    Busy,       // another package run of this process is in progress; nothing was done
};

struct PackRequest {
    QString folder;       // folder to pack
    QString packagePath;  // package file; ".orb" is appended when its extension differs
    bool passwordEnabled = false;
    QString password;
    QString confirmation;
};

struct PackResult {
    RunOutcome outcome = RunOutcome::Refused;
    QString packagePath;  // the path used, with ".orb" appended when it was
    int imageCount = 0;
};

struct UnpackRequest {
    QString packagePath;
    QString outputFolder;
};

struct UnpackResult {
    RunOutcome outcome = RunOutcome::Refused;
    int written = 0;
    QList<SkippedElement> skipped;  // also named in the final message
    QList<RenamedElement> renamed;  // the same
};

// The folder's own .bmp, .jpg and .jpeg files (any letter case, hidden ones too), in the
// order the file system lists them; subfolders are neither searched nor taken.
QStringList ScanImageFolder(const QString& folder);

PackResult RunPack(const PackRequest& request, PackageHost& host);
UnpackResult RunUnpack(const UnpackRequest& request, PackageHost& host);

// For a package named on the command line: creates, one level deep, the folder beside it
// named by the package's file name up to its first dot, and returns that folder. Shows
// "Error occur when create the folder." and returns nothing when it cannot (also when it
// exists already).
std::optional<QString> PrepareUnpackFolder(const QString& packagePath, PackageHost& host);

// "UnPack successfully.", followed, when elements were skipped, by their count and one line
// per element with its name (control characters escaped) and the reason; then the same for
// elements written under another name, with the name written.
QString UnpackDoneMessage(const QList<SkippedElement>& skipped, const QList<RenamedElement>& renamed = {});

// The messages of the runs, for hosts and tests.
namespace messages {
inline const QString kPasswordsDiffer =
    QStringLiteral("The passwords you entered do not match. Please re-enter the password.");
inline const QString kFolderMissing = QStringLiteral("The folder you enter does not exist.");
inline const QString kPasswordBlank = QStringLiteral("The password can not be blank.");
inline const QString kNoImage = QStringLiteral("No image is found in the folder you enter.");
inline const QString kPackDone = QStringLiteral("Pack successfully.");
inline const QString kJpegThumbnailFailed = QStringLiteral("Error occur when load file\uFF1A");
inline const QString kThumbnailFailedTail = QStringLiteral("This is not a ORB File or the file is broken");
inline const QString kOtherThumbnailFailed =
    QStringLiteral("Error occur when load the file. This is not a ORB File or the file is broken");
inline const QString kFileMissing = QStringLiteral("The file you enter does not exist");
inline const QString kCannotCreateFolder = QStringLiteral("Error when create the folder you enter");
inline const QString kWrongPassword = QStringLiteral("You enter a wrong password. Please re-enter.");
inline const QString kUnpackDone = QStringLiteral("UnPack successfully.");
inline const QString kPrepareFolderFailed = QStringLiteral("Error occur when create the folder.");
}  // namespace messages

}  // namespace tolvane::package
