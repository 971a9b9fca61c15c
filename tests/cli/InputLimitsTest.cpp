// tolvane-cli against the files an attacker or a huge scan brings: kinds of file that are
// refused, the pixel limit (option and settings key), and the memory a tall, narrow PNG
// takes.

#include <gtest/gtest.h>
#include <zlib.h>

#include <QDir>

#include "core/imaging/ImageFiles.h"
#include "support/ChildProcess.h"
#include "support/TemporaryHome.h"
#include "support/TestFiles.h"

namespace tolvane::cli {
namespace {

using tolvane::test::RunCli;
using tolvane::test::WriteBytes;

// The 62-byte script that used to take the program down inside the ImageMagick reader.
const QByteArray kScript = "<?xml version=\"1.0\"?><image><read filename=\"x.png\" /></image>\n";

class InputLimits : public tolvane::test::TemporaryHomeTest {
protected:
    void SetUp() override { QDir(root_).mkpath("in"); }
    QString in(const QString& name) const { return root_ + "/in/" + name; }
    QString out() const { return root_ + "/out"; }
};

TEST_F(InputLimits, AScriptFileFailsItselfNotTheProgram) {
    WriteBytes(in("x.msl"), kScript);
    ASSERT_EQ(kScript.size(), 62);
    imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(8, 8), in("a.png"));
    QByteArray out, err;
    EXPECT_EQ(RunCli({"info", in("x.msl")}, &out, &err), 1);
    EXPECT_EQ(err, (in("x.msl") + ": this kind of file cannot be read\n").toUtf8());

    const int status = RunCli({"convert", "--format", ".bmp", "-o", this->out(), "--overwrite", "overwrite",
                               "--keep-going", "--quiet", in("x.msl"), in("a.png")},
                              &out, &err);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts),
              QStringList({"Failed\t" + in("x.msl") + "\t", "Done\t" + in("a.png") + "\t" + this->out() + "/a.bmp",
                           "1 done, 0 skipped, 1 failed, 0 not reached"}));
    EXPECT_TRUE(err.contains((in("x.msl") + ": this kind of file cannot be read").toUtf8())) << err.toStdString();
}

TEST_F(InputLimits, PixelLimitComesFromTheOptionElseTheSettingsFile) {
    imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(20, 10), in("a.png"));  // 200 pixels
    struct Case {
        const char* settings;
        QStringList options;
        int status;
    };
    const Case cases[] = {
        {"", {}, 0},
        {"", {"--max-pixels", "199"}, 1},
        {"", {"--max-pixels", "200"}, 0},
        {"[Limits]\nMaxPixels=150\n", {}, 1},
        {"[Limits]\nMaxPixels=150\n", {"--max-pixels", "1000"}, 0},
        {"[Limits]\nMaxPixels=0\n", {}, 0},  // 0: the built-in limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + c.options.join(' ').toStdString());
        WriteBytes(root_ + "/options.ini", c.settings);
        QByteArray err;
        const int status = RunCli(QStringList{"mirror", "--settings", root_ + "/options.ini", "-o", out(),
                                              "--overwrite", "overwrite", "--quiet", in("a.png")} +
                                      c.options,
                                  nullptr, &err);
        EXPECT_EQ(status, c.status) << err.toStdString();
        if (c.status == 1) {
            EXPECT_TRUE(err.contains("is more than the limit of 1")) << err.toStdString();
        }
    }
    for (const char* bad : {"0", "-5", "many"}) {
        QByteArray err;
        EXPECT_EQ(RunCli({"mirror", "--max-pixels", bad, "-o", out(), in("a.png")}, nullptr, &err), 2) << bad;
        EXPECT_TRUE(err.contains("--max-pixels")) << err.toStdString();
    }
}

// A 1-bit grey PNG of 1 x `height` pixels, every row black, built with zlib alone.
QByteArray TallPng(quint32 height) {
    QByteArray raw(qsizetype(height) * 2, '\0');  // filter byte, one byte of pixels
    uLongf packedSize = compressBound(uLong(raw.size()));
    QByteArray packed(qsizetype(packedSize), '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.constData()),
              uLong(raw.size()), 9);
    packed.truncate(qsizetype(packedSize));
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    auto chunk = [&](const char* type, const QByteArray& data) {
        const quint32 n = quint32(data.size());
        png.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
        const QByteArray body = QByteArray(type, 4) + data;
        png.append(body);
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
        png.append(char(crc >> 24)).append(char(crc >> 16)).append(char(crc >> 8)).append(char(crc));
    };
    QByteArray header("\0\0\0\1", 4);
    header.append(char(height >> 24)).append(char(height >> 16)).append(char(height >> 8)).append(char(height));
    header.append("\x01\x00\x00\x00\x00", 5);  // 1 bit, grey, no interlace
    chunk("IHDR", header);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return png;
}

// Runs tolvane-cli and returns its peak resident memory in KiB, or -1 when it failed.
long PeakKiB(const QStringList& arguments) {
    const tolvane::test::ChildResult run = tolvane::test::RunCliChild(arguments);
    return run.exitedWith(0) ? run.peakKiB : -1;
}

TEST_F(InputLimits, TallNarrowPngTakesAboutItsOwnSizeInMemory) {
    if (tolvane::test::kSanitized) GTEST_SKIP() << "a sanitizer's shadow memory hides the figure";
    constexpr quint32 kHeight = 16u << 20;
    WriteBytes(in("tall.png"), TallPng(kHeight));
    WriteBytes(in("small.png"), TallPng(16));
    // Converted, and mirrored (which needs no second frame).
    for (const QStringList& work : {QStringList{"convert", "--format", ".png"}, QStringList{"mirror", "--vertical"}}) {
        SCOPED_TRACE(work.first().toStdString());
        const QStringList run = work + QStringList{"-o", out(), "--overwrite", "overwrite", "--quiet", "--jobs", "1"};
        const long small = PeakKiB(run + QStringList{in("small.png")});
        const long tall = PeakKiB(run + QStringList{in("tall.png")});
        ASSERT_GT(small, 0);
        ASSERT_GT(tall, 0);
        // The decoded image holds 4 bytes a row (64 MiB). Row pointer arrays in the reader and
        // the writer would add 8 bytes a row each.
        constexpr long kImageKiB = long(kHeight) * 4 / 1024;
        EXPECT_LT(tall - small, 2 * kImageKiB) << "peak " << tall << " KiB against " << small << " KiB";
        EXPECT_EQ(imaging::ReadImageInfo(out() + "/tall.png").height, int(kHeight));
    }
}

}  // namespace
}  // namespace tolvane::cli
