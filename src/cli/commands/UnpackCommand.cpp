// unpack PACKAGE FOLDER [--password PW]: a package's images into a folder.

#include <QTextStream>

#include "cli/CliCommand.h"
#include "cli/commands/PackageCliHost.h"
#include "core/common/FileSystem.h"

namespace tolvane::cli {

namespace {

int RunUnpackCommand(const Arguments& arguments) {
    // Yields the package path, the folder and the optional password from the command line.
    const PackageArguments parsed = ParsePackageArguments(arguments);
    package::UnpackRequest request;
    // Both paths are made absolute before the request is built.
    request.packagePath = AbsolutePath(parsed.first);
    request.outputFolder = AbsolutePath(parsed.second);
    // The host carries the password given on the command line.
    PackageCliHost host(parsed.password);
    // The outcome of the unpack is mapped to the process exit status by the host class.
    return PackageCliHost::ExitStatus(package::RunUnpack(request, host).outcome);
}

const CliRegistration kUnpack({"unpack", "unpack a package's images into a folder", false, RunUnpackCommand,
                               "PACKAGE FOLDER [--password PW]",
                               "Writes the package's images into FOLDER (created when missing and its parent\n"
                               "exists). A locked package needs PW, or asks for it on a terminal.",
                               PackageOptionTable});

}  // namespace

}  // namespace tolvane::cli
