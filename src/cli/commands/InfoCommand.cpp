// info FILE...: one line per file with its size and depth as read from its header, upright
// for a photo that a run would turn (unless --no-auto-orient or the settings file says not to).

#include <QJsonObject>

#include "cli/CliCommand.h"
#include "cli/run/RowLines.h"
#include "cli/run/TextOutput.h"
#include "core/common/Error.h"
#include "core/imaging/ImageFiles.h"
#include "core/imaging/PhotoFacts.h"
#include "core/platform/ProgramFolder.h"
#include "core/settings/IniFile.h"
#include "core/settings/PhotoSettings.h"

namespace tolvane::cli {

namespace {

// One JSON object: the columns of the text line, and what the photo's EXIF says.
QString JsonInfo(const QString& path, const imaging::ImageInfo& info) {
    // The EXIF facts come from their own read of the path, separate from ReadImageInfo, and only
    // when JSON is asked for.
    const imaging::PhotoFacts facts = imaging::ReadPhotoFacts(path);
    // orientation is always present, 0 when the photo has none by the help text. taken, takenFrom
    // and the camera fields are added only when known, so a reader of this output must treat them
    // as optional.
    QJsonObject object{{"path", path},          {"width", info.width},
                       {"height", info.height}, {"bits", info.bitsPerPixel},
                       {"frames", info.frames}, {"orientation", facts.orientation}};
    if (facts.taken.isValid()) {
        object.insert("taken", facts.taken.toString(Qt::ISODate));
        // takenFrom tells whether the time came from the EXIF or from the file itself.
        object.insert("takenFrom", facts.takenFromExif ? "exif" : "file");
    }
    if (!facts.cameraMake.isEmpty()) object.insert("cameraMake", facts.cameraMake);
    if (!facts.cameraModel.isEmpty()) object.insert("cameraModel", facts.cameraModel);
    if (!facts.lens.isEmpty()) object.insert("lens", facts.lens);
    return JsonLine(object);
}

// The read options start from the settings file's photo options, so auto-orientation follows that
// file unless --no-auto-orient is given. The flag can only switch it off, never on.
int RunInfo(const Arguments& arguments) {
    const bool json = arguments.flag(QStringLiteral("--json"));
    imaging::ReadOptions read = settings::LoadPhotoOptions(settings::IniFile(platform::SettingsFilePath())).read;
    if (arguments.flag(QStringLiteral("--no-auto-orient"))) read.autoOrient = false;
    int status = 0;
    // Each file is handled on its own. An Error reading one prints its message to stderr, sets the
    // status to 1 and moves on. For example, three files with the second unreadable print two
    // lines to stdout and one to stderr, and return 1.
    for (const QString& path : arguments.files()) {
        try {
            const imaging::ImageInfo info = imaging::ReadImageInfo(path, read);
            if (json) {
                WriteText(stdout, JsonInfo(path, info));
                // The JSON object replaces the text line entirely, so the text-line code below is
                // skipped.
                continue;
            }
            QString line = QStringLiteral("%1\t%2\t%3\t%4")
                               .arg(path, QString::number(info.width), QString::number(info.height),
                                    QString::number(info.bitsPerPixel));
            // An animation is read as its first frame; the line says so after the usual columns.
            if (info.frames > 1) line += QStringLiteral("\tanimated, first frame read");
            WriteText(stdout, line + QLatin1Char('\n'));
        } catch (const Error& e) {
            WriteText(stderr, e.message() + QLatin1Char('\n'));
            status = 1;
        }
    }
    // The status is 0 only when every file was read, including when no file is given.
    return status;
}

// The help text lists the keys JsonInfo writes, and the two are only kept in step by hand.
// Orientation here decides whether the reported size is upright.
const CliRegistration kInfo({"info", "print width, height and bits per pixel of files", false, RunInfo, "FILE...",
                             "Prints PATH<TAB>WIDTH<TAB>HEIGHT<TAB>BITS for each file, BITS being 1, 8, 16 or 24; an "
                             "animation's line adds a column saying that its first frame is read.\n"
                             "With --json, one object per file: path, width, height, bits, frames, orientation "
                             "(EXIF 1-8, 0 for none), taken (ISO date and time) with takenFrom (exif, or file "
                             "for its modification time), and cameraMake, cameraModel and lens where the "
                             "EXIF has them.",
                             [] {
                                 return OptionTable{{{"no-auto-orient"},
                                                     {},
                                                     "the size as stored, not upright by the photo's EXIF "
                                                     "orientation (default: the settings file's Photo/AutoOrient)",
                                                     {}},
                                                    {{"json"}, {}, "one JSON object per line with the EXIF facts", {}}};
                             }});

}  // namespace

}  // namespace tolvane::cli
