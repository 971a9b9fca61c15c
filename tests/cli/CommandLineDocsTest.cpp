// The command line's help, completions and man page, all made from the commands' option
// tables: every command answers --help and refuses an option it does not have, the bash
// completion completes commands, options and their values, and the man page is clean roff.

#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "support/TestFiles.h"

namespace tolvane::cli {
namespace {

using tolvane::test::RunCli;
using tolvane::test::RunProgram;
using tolvane::test::WriteBytes;

QStringList CommandNames() {
    QByteArray out;
    RunCli({"--help"}, &out);
    QStringList names;
    bool inList = false;
    for (const QString& line : QString::fromUtf8(out).split('\n')) {
        if (inList && line.startsWith("  ")) names << line.trimmed().section(' ', 0, 0);
        inList = inList || line == "Commands:";
    }
    return names;
}

TEST(CommandLineDocs, EveryCommandHasHelpAndRefusesUnknownOptions) {
    const QStringList names = CommandNames();
    ASSERT_EQ(names.size(), 16);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QByteArray out, err;
        EXPECT_EQ(RunCli({name, "--help"}, &out), 0);
        EXPECT_TRUE(out.startsWith("Usage: tolvane-cli " + name.toUtf8())) << out.toStdString();
        EXPECT_TRUE(out.contains("\n  -h, --help ")) << out.toStdString();
        EXPECT_EQ(RunCli({name, "--no-such-option", "x"}, &out, &err), 2);
        EXPECT_TRUE(err.contains("Unknown option 'no-such-option'")) << err.toStdString();
    }
}

// Completes in a real bash: the words typed so far in, the candidates out.
TEST(CommandLineDocs, BashCompletesCommandsOptionsAndValues) {
    QTemporaryDir dir;
    QByteArray script;
    ASSERT_EQ(RunCli({"--completion", "bash"}, &script), 0);
    WriteBytes(dir.path() + "/tolvane-cli.bash", script);
    // A file and a folder of like names: an output folder completes to the folder alone.
    WriteBytes(dir.path() + "/photo.jpg", "x");
    QDir(dir.path()).mkdir("photos");
    struct Case {
        const char* words;
        const char* expected;
    };
    const Case cases[] = {
        {"tolvane-cli conv", "convert"},
        {"tolvane-cli convert --ove", "--overwrite"},
        {"tolvane-cli convert --overwrite r", "rename"},
        {"tolvane-cli process --mirror ''", "horizontal vertical"},
        {"tolvane-cli unpack --pass", "--password"},
        {"tolvane-cli convert --format jp", "jpg jpeg jpe jp2 jpc"},
        {"tolvane-cli resize --default-format web", "webp"},
        {"tolvane-cli convert -o pho", "photos"},
        {"tolvane-cli convert pho", "photo.jpg photos"},
        {"tolvane-cli resize --width ''", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        const QString program =
            QStringLiteral(
                "cd '%1'; source '%1/tolvane-cli.bash'; COMP_WORDS=(%2); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
                "_tolvane_cli; echo \"${COMPREPLY[*]}\"")
                .arg(dir.path(), c.words);
        QByteArray out, err;
        ASSERT_EQ(RunProgram("bash", {"-c", program}, &out, &err), 0) << err.toStdString();
        EXPECT_EQ(out.trimmed(), QByteArray(c.expected));
    }
}

TEST(CommandLineDocs, TheManPageIsCleanRoffAndNamesEveryCommand) {
    QTemporaryDir dir;
    QByteArray page;
    ASSERT_EQ(RunCli({"--man"}, &page), 0);
    for (const QString& name : CommandNames())
        EXPECT_TRUE(page.contains(".SS \"" + name.toUtf8() + " ")) << name.toStdString();
    if (QStandardPaths::findExecutable("groff").isEmpty()) GTEST_SKIP() << "groff is not installed";
    WriteBytes(dir.path() + "/tolvane-cli.1", page);
    QByteArray out, err;
    EXPECT_EQ(RunProgram("groff", {"-man", "-Tutf8", "-ww", "-z", dir.path() + "/tolvane-cli.1"}, &out, &err), 0);
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
}

}  // namespace
}  // namespace tolvane::cli
