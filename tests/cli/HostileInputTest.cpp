// tolvane-cli against files made to hang it, exhaust its memory or fool its checks: named
// pipes with image names, interrupts during a run, a few bytes that claim a huge image or a
// huge text chunk.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <QDir>
#include <QtEndian>

#include "core/imaging/ImageFiles.h"
#include "support/ChildProcess.h"
#include "support/TemporaryHome.h"
#include "support/TestFiles.h"

namespace tolvane::cli {
namespace {

using tolvane::test::ChildResult;
using tolvane::test::RunCliChild;
using tolvane::test::WriteBytes;

class HostileInput : public tolvane::test::TemporaryHomeTest {
protected:
    void SetUp() override { QDir(root_).mkpath("in"); }
    QString in(const QString& name) const { return root_ + "/in/" + name; }
    QString out() const { return root_ + "/out"; }
    QStringList convert(const QStringList& files) const {
        return QStringList{"convert", "--format", ".bmp", "-o", out(), "--overwrite", "overwrite", "--keep-going"} +
               files;
    }
};

QByteArray Le16(int v) { return QByteArray(1, char(v & 0xff)) + char((v >> 8) & 0xff); }
QByteArray Le32(quint32 v) { return Le16(int(v & 0xffff)) + Le16(int(v >> 16)); }
QByteArray Be32(quint32 v) {
    QByteArray bytes(4, '\0');
    qToBigEndian(v, bytes.data());
    return bytes;
}

// An 8-bit RLE bitmap of 13377 x 13377 pixels whose data is only "end of bitmap": 64 bytes.
QByteArray RleBitmapBomb() {
    const QByteArray palette("\0\0\0\0\xff\xff\xff\0", 8);
    const QByteArray data("\0\1", 2);
    const quint32 offset = 14 + 40 + 8;
    return "BM" + Le32(offset + 2) + Le32(0) + Le32(offset) + Le32(40) + Le32(13377) + Le32(13377) + Le16(1) + Le16(8) +
           Le32(1) + Le32(2) + Le32(0) + Le32(0) + Le32(2) + Le32(0) + palette + data;
}

// A GIF whose screen is 13377 x 13377 pixels around one 1 x 1 frame: 35 bytes.
QByteArray GifScreenBomb() {
    return "GIF89a" + Le16(13377) + Le16(13377) + QByteArray("\x80\0\0\0\0\0\xff\xff\xff,", 10) + Le16(0) + Le16(0) +
           Le16(1) + Le16(1) + QByteArray("\0\2\2\x44\1\0;", 7);
}

// A 1 x 1 PNG whose tEXt chunk claims 2,000,000,000 bytes and holds a few: 49 bytes.
QByteArray TextChunkBomb() {
    QByteArray ihdr = "IHDR" + Be32(1) + Be32(1) + QByteArray("\x08\0\0\0\0", 5);
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(ihdr.constData()), uInt(ihdr.size())));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + Be32(13) + ihdr + Be32(crc) + Be32(2000000000) +
           QByteArray("tEXtComment\0", 12);
}

TEST_F(HostileInput, NamedPipeWithAnImageNameIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(in("x.jpg")).constData(), 0600), 0);
    const ChildResult info = RunCliChild({"info", in("x.jpg")}, 10000);
    EXPECT_TRUE(info.exitedWith(1)) << "finished " << info.finished;
    const ChildResult converted = RunCliChild(convert({in("x.jpg")}), 10000);
    EXPECT_TRUE(converted.exitedWith(1)) << "finished " << converted.finished;
    EXPECT_TRUE(converted.out.startsWith("Failed\t")) << converted.out.toStdString();
    QByteArray err;
    EXPECT_EQ(tolvane::test::RunCli({"info", in("x.jpg")}, nullptr, &err), 1);
    EXPECT_EQ(err, (in("x.jpg") + ": not a regular file\n").toUtf8());
}

// The first interrupt stops the run after the files in hand; a second one does not wait for
// them.
TEST_F(HostileInput, SecondInterruptEndsTheRunAtOnce) {
    const QByteArray picture = [&] {
        imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(1500, 1500), in("a.png"));
        return tolvane::test::ReadBytes(in("a.png"));
    }();
    QStringList files;
    for (int i = 0; i < 40; ++i) {
        files << in(QStringLiteral("%1.png").arg(i));
        WriteBytes(files.last(), picture);
    }
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        QDir(out()).removeRecursively();
        std::vector<QByteArray> arguments;
        for (const QString& argument : QStringList{"convert", "--format", ".png", "--png-level", "9", "--jobs", "1",
                                                   "-o", out(), "--overwrite", "overwrite"} +
                                           files)
            arguments.push_back(QFile::encodeName(argument));
        bool sent = false;
        const ChildResult run =
            tolvane::test::RunChild(TOLVANE_CLI_PATH, arguments, 60000, [&](pid_t pid, const QByteArray& soFar) {
                if (sent || !soFar.contains("Done\t")) return;
                sent = true;
                ::kill(pid, signal);
                ::usleep(20000);
                ::kill(pid, signal);
            });
        EXPECT_TRUE(sent);
        EXPECT_TRUE(run.killedBy(signal)) << "finished " << run.finished << " status " << run.waitStatus << "\n"
                                          << run.out.toStdString();
    }
}

// A name in another encoding than UTF-8 (here Latin-1 "caf\xE9.png") is a file like any
// other: read, converted under the same bytes, kept in the Trash and put back by undo, renamed
// and renamed back; the rows name it by its bytes.
TEST_F(HostileInput, NameThatIsNotUtf8IsProcessedByItsBytes) {
    const QByteArray folder = QFile::encodeName(root_);
    qputenv("XDG_DATA_HOME", folder + "/data");  // journals and Trash of this test alone
    const QByteArray source = folder + "/in/caf\xE9.png";
    const QByteArray output = folder + "/out/caf\xE9.bmp";
    imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(4, 4), in("a.png"));
    ASSERT_EQ(::rename(QFile::encodeName(in("a.png")).constData(), source.constData()), 0);
    const auto run = [&](std::vector<QByteArray> arguments) {
        return tolvane::test::RunChild(TOLVANE_CLI_PATH, std::move(arguments), 30000, {}, true);
    };
    const auto exists = [](const QByteArray& path) { return ::access(path.constData(), F_OK) == 0; };

    ChildResult info = run({"info", source});
    EXPECT_TRUE(info.exitedWith(0)) << info.out.toStdString();
    EXPECT_EQ(info.out, source + "\t4\t4\t24\n");

    const std::vector<QByteArray> convert{"convert",     "--format",  ".bmp",    "-o",  folder + "/out",
                                          "--overwrite", "overwrite", "--trash", source};
    ChildResult first = run(convert);
    EXPECT_TRUE(first.exitedWith(0)) << first.out.toStdString();
    EXPECT_TRUE(first.out.startsWith("Done\t" + source + "\t" + output + "\n")) << first.out.toStdString();
    ASSERT_TRUE(exists(output));

    // The second run replaces the output, keeping the first in the Trash; undo puts it back.
    ASSERT_TRUE(run(convert).exitedWith(0));
    ChildResult undo = run({"undo"});
    EXPECT_TRUE(undo.exitedWith(0)) << undo.out.toStdString();
    EXPECT_TRUE(undo.out.startsWith("Restored\t" + output)) << undo.out.toStdString();
    EXPECT_TRUE(exists(output));

    ChildResult renamed = run({"rename", "--pattern", "photo#", source});
    EXPECT_TRUE(renamed.exitedWith(0)) << renamed.out.toStdString();
    EXPECT_FALSE(exists(source));
    EXPECT_TRUE(run({"undo"}).exitedWith(0));
    EXPECT_TRUE(exists(source));
}

// A few bytes that would make a reader allocate hundreds of megabytes or gigabytes fail
// with a clear message, and the process stays small.
TEST_F(HostileInput, TinyFilesClaimingHugeImagesOrChunksFailSmall) {
    struct Case {
        const char* name;
        QByteArray bytes;
        int size;
        const char* message;
    };
    const Case cases[] = {
        {"bomb.bmp", RleBitmapBomb(), 64, "claims 13377 x 13377 pixels, far more than its 64 bytes can hold"},
        {"bomb.gif", GifScreenBomb(), 35, "claims 13377 x 13377 pixels, far more than its 35 bytes can hold"},
        {"text.png", TextChunkBomb(), 49, "the PNG data is damaged or cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.bytes.size(), c.size);
        WriteBytes(in(c.name), c.bytes);
        const ChildResult run = RunCliChild(convert({in(c.name)}), 60000);
        EXPECT_TRUE(run.exitedWith(1)) << run.out.toStdString();
        EXPECT_TRUE(run.out.startsWith("Failed\t")) << run.out.toStdString();
        if (!tolvane::test::kSanitized) {
            EXPECT_LT(run.peakKiB, 100 * 1024);
        }
        QByteArray err;
        tolvane::test::RunCli(convert({in(c.name)}), nullptr, &err);
        EXPECT_TRUE(err.contains(c.message)) << err.toStdString();
    }
}

}  // namespace
}  // namespace tolvane::cli
