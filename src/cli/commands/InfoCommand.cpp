// info FILE...: one line per file with its size and depth as read from its header, upright
// for a photo that a run would turn (unless --no-auto-orient or the settings file says not to).

#include "cli/CliCommand.h"
#include "core/common/Error.h"
#include "core/imaging/ImageFiles.h"
#include "core/platform/ProgramFolder.h"
#include "core/settings/IniFile.h"
#include "core/settings/PhotoSettings.h"

#include <QTextStream>

namespace tolvane::cli {

namespace {

int RunInfo(QStringList arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.contains(QLatin1String("--help"))) {
        out << "Usage: tolvane-cli info [--no-auto-orient] FILE...\n"
               "Prints PATH<TAB>WIDTH<TAB>HEIGHT<TAB>BITS for each file, BITS being 1, 8, 16 or 24.\n"
               "A photo's size is its upright size unless --no-auto-orient is given or AutoOrient\n"
               "in section Photo of Option.ini is 0.\n";
        return 0;
    }
    imaging::ReadOptions read = settings::LoadPhotoOptions(settings::IniFile(platform::SettingsFilePath())).read;
    if (arguments.removeAll(QStringLiteral("--no-auto-orient")) > 0)
        read.autoOrient = false;
    if (arguments.isEmpty())
        throw UsageError("no file given");
    int status = 0;
    for (const QString& path : arguments) {
        try {
            const imaging::ImageInfo info = imaging::ReadImageInfo(path, read);
            out << path << '\t' << info.width << '\t' << info.height << '\t' << info.bitsPerPixel << '\n';
        } catch (const Error& e) {
            out.flush();
            err << e.message() << '\n';
            err.flush();
            status = 1;
        }
    }
    return status;
}

const CliRegistration kInfo({QStringLiteral("info"), QStringLiteral("print width, height and bits per pixel of files"),
                             false, RunInfo});

}  // namespace

}  // namespace tolvane::cli
