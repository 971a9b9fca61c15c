// tolvane-cli: everything the windows do to files, for scripts and terminals.

#include <malloc.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "cli/CliCommand.h"
#include "cli/CliDocs.h"
#include "core/common/Error.h"
#include "core/common/NativeName.h"
#include "core/imaging/FormatTable.h"
#include "core/platform/ProgramFolder.h"

namespace tolvane::cli {

namespace {

QList<CliCommand>& Commands() {
    static QList<CliCommand> commands;
    return commands;
}

// Without a display the text-drawing commands still work: Qt's offscreen platform serves.
void ChooseOffscreenPlatformWhenHeadless() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Qt's own notes (a runtime folder it had to choose, a font it fell back from) are not the
// user's business on a terminal and would mix with the rows a script reads; the program itself
// reports through its own lines. Only Qt's errors are shown.
void ShowOnlyQtErrors(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
    const QByteArray line = "tolvane-cli: " + message.toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
}

}  // namespace

CliRegistration::CliRegistration(CliCommand command) { Commands().append(std::move(command)); }

const QList<CliCommand>& RegisteredCommands() { return Commands(); }

}  // namespace tolvane::cli

int main(int argc, char** argv) {
    using namespace tolvane::cli;
    // Keep freed frame buffers in the process: touching fresh pages costs far more than
    // reusing memory, and a batch allocates one full frame per file.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);

    qInstallMessageHandler(ShowOnlyQtErrors);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments;
    // Arguments are mostly file names, which keep bytes that are not UTF-8 (see NativeName.h).
    for (int i = 1; i < argc; ++i) arguments << tolvane::NameFromNative(argv[i]);

    if (arguments.isEmpty() || arguments.first() == QLatin1String("--help") ||
        arguments.first() == QLatin1String("-h")) {
        out << ProgramHelp(RegisteredCommands());
        out << "\nSettings file: " << tolvane::platform::SettingsFilePath() << "\n";
        return arguments.isEmpty() ? 2 : 0;
    }
    if (arguments.first() == QLatin1String("--version")) {
        out << "tolvane-cli " << TOLVANE_VERSION << "\n";
        return 0;
    }
    if (arguments.first() == QLatin1String("--man")) {
        out << ManPage(RegisteredCommands(), QStringLiteral(TOLVANE_VERSION));
        return 0;
    }
    if (arguments.first() == QLatin1String("--mime-types")) {
        // For the build: the launcher's list of what the program opens.
        out << tolvane::imaging::ReadableMimeTypes().join(QLatin1Char(';')) << "\n";
        return 0;
    }
    if (arguments.first() == QLatin1String("--completion")) {
        const QString shell = arguments.value(1);
        if (shell == QLatin1String("bash") || shell == QLatin1String("zsh")) {
            out << (shell == QLatin1String("bash") ? BashCompletion(RegisteredCommands())
                                                   : ZshCompletion(RegisteredCommands()));
            return 0;
        }
        err << "tolvane-cli: --completion takes bash or zsh\nTry 'tolvane-cli --help'.\n";
        return 2;
    }
    const QString name = arguments.takeFirst();
    const auto& commands = RegisteredCommands();
    const auto found =
        std::find_if(commands.begin(), commands.end(), [&](const CliCommand& c) { return c.name == name; });
    if (found == commands.end()) {
        err << "tolvane-cli: unknown command \"" << name << "\"\nTry 'tolvane-cli --help'.\n";
        return 2;
    }

    std::unique_ptr<QCoreApplication> app;
    if (found->needsGui) {
        ChooseOffscreenPlatformWhenHeadless();
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    try {
        const Arguments parsed(arguments, found->options ? found->options() : OptionTable{});
        if (parsed.wantsHelp()) {
            out << CommandHelp(*found);
            return 0;
        }
        return found->run(parsed);
    } catch (const UsageError& e) {
        err << "tolvane-cli " << name << ": " << e.what() << "\nTry 'tolvane-cli " << name << " --help'.\n";
        return 2;
    } catch (const tolvane::Error& e) {
        err << "tolvane-cli " << name << ": " << e.message() << "\n";
        return 1;
    }
}
