// info FILE...: one line per file with its size and depth as read from its header.

#include "cli/CliCommand.h"
#include "core/common/Error.h"
#include "core/imaging/ImageFiles.h"

#include <QTextStream>

namespace tolvane::cli {

namespace {

int RunInfo(const QStringList& arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.contains(QLatin1String("--help"))) {
        out << "Usage: tolvane-cli info FILE...\n"
               "Prints PATH<TAB>WIDTH<TAB>HEIGHT<TAB>BITS for each file, BITS being 1, 8, 16 or 24.\n";
        return 0;
    }
    if (arguments.isEmpty())
        throw UsageError("no file given");
    int status = 0;
    for (const QString& path : arguments) {
        try {
            const imaging::ImageInfo info = imaging::ReadImageInfo(path);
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
