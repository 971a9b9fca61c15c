// info FILE...: one line per file with its size and depth as read from its header.

#include "cli/CliCommand.h"
#include "core/common/Error.h"
#include "core/imaging/ImageFiles.h"

#include <QTextStream>

namespace tolvane::cli {

namespace {

int RunInfo(const Arguments& arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    int status = 0;
    for (const QString& path : arguments.files()) {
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

const CliRegistration kInfo({"info", "print width, height and bits per pixel of files", false, RunInfo, "FILE...",
                             "Prints PATH<TAB>WIDTH<TAB>HEIGHT<TAB>BITS for each file, BITS being 1, 8, 16 or 24.",
                             [] { return OptionTable{}; }});

}  // namespace

}  // namespace tolvane::cli
