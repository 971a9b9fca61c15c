// pack FOLDER PACKAGE [--password PW]: the folder's BMP and JPEG images into a package.

#include <QTextStream>

#include "cli/CliCommand.h"
#include "cli/commands/PackageCliHost.h"
#include "core/common/FileSystem.h"

namespace tolvane::cli {

namespace {

int RunPackCommand(const Arguments& arguments) {
    const PackageArguments parsed = ParsePackageArguments(arguments);
    package::PackRequest request;
    // Paths are taken relative to the working folder, so a bare package name means "here".
    request.folder = AbsolutePath(parsed.first);
    request.packagePath = AbsolutePath(parsed.second);
    request.passwordEnabled = parsed.password.has_value();
    request.password = parsed.password.value_or(QString());
    request.confirmation = request.password;
    PackageCliHost host;
    return PackageCliHost::ExitStatus(package::RunPack(request, host).outcome);
}

const CliRegistration kPack({"pack", "pack a folder's BMP and JPEG images into a package", false, RunPackCommand,
                             "FOLDER PACKAGE [--password PW]",
                             "Packs the folder's own .bmp, .jpg and .jpeg files into PACKAGE (\".orb\" is\n"
                             "appended when PACKAGE has another extension), locked by PW when given.",
                             PackageOptionTable});

}  // namespace

}  // namespace tolvane::cli
