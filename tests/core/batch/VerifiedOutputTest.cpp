// Verified runs: every output is read back before it replaces anything.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>

#include "ScriptedHost.h"
#include "core/batch/RunEngine.h"
#include "core/imaging/ImageFiles.h"
#include "support/TestFiles.h"

namespace tolvane::batch {
namespace {

using test::ScriptedHost;
using tolvane::test::FilesIn;
using tolvane::test::ReadBytes;

class VerifiedOutput : public testing::Test {
protected:
    void SetUp() override {
        root_ = dir_.path();
        plan_.sources << root_ + "/a.png";
        imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(20, 12, 1), plan_.sources[0]);
        plan_.outputFolder = root_ + "/out";
        QDir(root_).mkpath("out");
        plan_.policy = settings::OverwritePolicy::Overwrite;
        plan_.readPoint = ReadPoint::WhenWriting;
        plan_.verify = true;
    }
    QStringList run() {
        ScriptedHost host(root_);
        RunControl control;
        RunBatch(plan_, control, host);
        messages_ = host.messages;
        return host.statuses;
    }

    QTemporaryDir dir_;
    QString root_;
    RunPlan plan_;
    QStringList messages_;
};

// Every writer's output reads back through the reader chosen for it, also where the name has
// no reader of its own (.ico, .scr and no extension are written as Windows bitmaps).
TEST_F(VerifiedOutput, EveryWriterReadsBack) {
    for (const char* extension : {".bmp", ".jpg", ".gif", ".tif", ".pcx", ".png", ".pbm", ".pgm", ".ppm", ".targa",
                                  ".ico", ".scr", ".fax", ""}) {
        SCOPED_TRACE(extension);
        plan_.fixedExtension = QString::fromLatin1(extension);
        EXPECT_EQ(run(), QStringList({"Done"})) << messages_.join('\n').toStdString();
    }
}

// A writer that leaves a broken file: the row fails, the file already at the target keeps
// its bytes and no temporary is left. Without the check the same file would have replaced it.
TEST_F(VerifiedOutput, AFileThatDoesNotReadBackLeavesTheTargetAlone) {
    plan_.fixedExtension = QStringLiteral(".png");
    const QString target = root_ + "/out/a.png";
    imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(8, 8, 5), target);
    const QByteArray before = ReadBytes(target);
    plan_.afterEncode = [](std::FILE* temporary) {
        std::fflush(temporary);
        ASSERT_EQ(::ftruncate(::fileno(temporary), 40), 0);
    };
    EXPECT_EQ(run(), QStringList({"Failed"}));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith(target + ": the written file does not read back"))
        << messages_[0].toStdString();
    EXPECT_EQ(ReadBytes(target), before);
    EXPECT_EQ(FilesIn(root_ + "/out"), QStringList({"a.png"}));

    plan_.verify = false;
    EXPECT_EQ(run(), QStringList({"Done"}));
    EXPECT_NE(ReadBytes(target), before);
}

// A file that decodes but holds another size (a writer that dropped rows) fails too.
TEST_F(VerifiedOutput, AFileOfAnotherSizeFails) {
    plan_.fixedExtension = QStringLiteral(".pgm");
    plan_.afterEncode = [](std::FILE* temporary) {
        // Rewrite the header's height; the pixels that remain are more than enough.
        std::rewind(temporary);
        std::fputs("P5\n20 11\n255\n", temporary);
        std::fflush(temporary);
    };
    EXPECT_EQ(run(), QStringList({"Failed"}));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains("holds 20 x 11 pixels, not 20 x 12")) << messages_[0].toStdString();
}

}  // namespace
}  // namespace tolvane::batch
