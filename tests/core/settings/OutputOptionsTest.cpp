/*
 * Tests OutputOptions, which holds the run defaults, the skin and the answer to the format
 * question in memory for one Option.ini path, and emits changed when they change. load replaces
 * what is in memory with the file's contents. setValues and setBatchDefaults only edit memory, and
 * save writes everything. answerFormatQuestion writes its two keys at once. When the file refuses
 * a write, SettingsWriteError is thrown, but the new answer is still kept in memory.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/settings/IniFile.h"
#include "core/settings/OutputOptions.h"
#include "support/TestFiles.h"

using namespace tolvane::settings;
using tolvane::test::ReadBytes;
using tolvane::test::WriteBytes;

namespace {

// Counts the changed signals, so each test can check how many edits really changed a value.
struct StoreFixture {
    QTemporaryDir dir;
    QString path = dir.filePath("Option.ini");
    OutputOptions options{path};
    int changes = 0;
    StoreFixture() {
        QObject::connect(&options, &OutputOptions::changed, [this] { ++changes; });
    }
};

}  // namespace

TEST(OutputOptions, EditsStayInMemoryUntilSavedAndLoadBringsTheFileBack) {
    StoreFixture f;
    WriteBytes(f.path,
               "[Interface]\nSkin=Blue\n[Default]\nOutputDir=/from/file\nRename=1\nNevershow=1\n"
               "DefaultExtname=.png\n");
    f.options.load();
    // One load emits a single changed signal, however many keys the file holds.
    EXPECT_EQ(f.changes, 1);
    EXPECT_EQ(f.options.currentSkin(), "Blue");
    EXPECT_TRUE(f.options.neverAsk());
    EXPECT_EQ(f.options.defaultOutputExtension(), ".png");
    EXPECT_EQ(f.options.batchDefaults(),
              (BatchOutputDefaults{"/from/file", OverwritePolicy::Rename, "%Name%_New", "", true}));

    // What a dialog closed by Cancel leaves behind: a batch window created now copies it,
    // the file does not see it, and the next load replaces it.
    const QByteArray before = ReadBytes(f.path);
    RunDefaults typed = f.options.values();
    typed.outputFolder = "/typed";
    typed.overwritePolicy = OverwritePolicy::None;
    f.options.setValues(typed);
    f.options.setValues(typed);  // the same values again: no change
    // The count is 2: one signal from load and one from the first setValues. The identical second
    // call emits nothing.
    EXPECT_EQ(f.changes, 2);
    EXPECT_EQ(f.options.batchDefaults().outputFolder, "/typed");
    EXPECT_EQ(f.options.batchDefaults().overwritePolicy, OverwritePolicy::None);
    // The edit has not reached the file; only save would write it.
    EXPECT_EQ(ReadBytes(f.path), before);
    f.options.load();
    EXPECT_EQ(f.options.batchDefaults().outputFolder, "/from/file");
    // Loading again throws away the unsaved edit and emits a third signal.
    EXPECT_EQ(f.changes, 3);
}

TEST(OutputOptions, BatchWindowWriteBackTouchesOnlyItsFiveOptions) {
    StoreFixture f;
    // The format answer is written to the file at once. A later save must keep that answer and not
    // overwrite it with older values.
    f.options.answerFormatQuestion(true, ".tif");
    f.options.setCurrentSkin("Dark");
    const BatchOutputDefaults mine{"/out", OverwritePolicy::Ignore, "%Name%-2", "/mark.png", false};
    f.options.setBatchDefaults(mine);
    f.options.save();

    EXPECT_EQ(f.options.batchDefaults(), mine);
    OutputOptions reread(f.path);
    reread.load();
    // A fresh object that loads the saved file gets back every value, so save wrote the batch
    // defaults, the skin and the format answer together.
    EXPECT_EQ(reread.values(), f.options.values());
    EXPECT_EQ(reread.currentSkin(), "Dark");
    EXPECT_TRUE(reread.neverAsk());
    EXPECT_EQ(reread.defaultOutputExtension(), ".tif");
}

TEST(OutputOptions, FormatAnswerWritesTwoKeysAndIsKeptWhenTheFileRefuses) {
    StoreFixture f;
    RunDefaults typed;
    typed.outputFolder = "/not/saved";
    f.options.setValues(typed);
    f.options.answerFormatQuestion(true, ".jpeg");
    // Only Nevershow and DefaultExtname reach the file. The folder typed earlier stays in memory
    // only.
    EXPECT_EQ(ReadBytes(f.path), QByteArray("[Default]\nNevershow=1\nDefaultExtname=.jpeg\n"));

    // Making the file read-only for its owner makes the next write fail.
    QFile::setPermissions(f.path, QFile::ReadOwner);
    const QByteArray before = ReadBytes(f.path);
    try {
        f.options.answerFormatQuestion(false, ".gif");
        ADD_FAILURE() << "a read-only file took the answer";
    } catch (const SettingsWriteError& error) {
        EXPECT_EQ(error.message(), "Unable to write to " + f.path);
    }
    EXPECT_FALSE(f.options.neverAsk());
    // Memory takes the answer false and .gif even though the write failed, as the lines above
    // show.
    EXPECT_EQ(f.options.defaultOutputExtension(), ".gif");
    EXPECT_THROW(f.options.save(), SettingsWriteError);
    // Neither the failed answer nor the failed save changed a byte of the file.
    EXPECT_EQ(ReadBytes(f.path), before);
    EXPECT_EQ(f.options.values().outputFolder, "/not/saved");
}
