// Bad files through LoadImageByExtension: each a FileError naming the file, the target left
// empty; and failed writes that must leave the old file and no temporary behind.

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <QDir>
#include <QTemporaryDir>
#include <functional>

#include "core/common/AtomicFile.h"
#include "core/common/Error.h"
#include "core/imaging/ImageFiles.h"
#include "support/TestFiles.h"

namespace tolvane::imaging {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// Writes v as two big-endian bytes at at; b must already be long enough, because indexing does not
// grow the array.
void PutU16BE(QByteArray& b, int at, int v) {
    b[at] = char(v >> 8);
    b[at + 1] = char(v);
}
// The same for four bytes, most significant first: 0x12345678 is stored as 12 34 56 78.
void PutU32BE(QByteArray& b, int at, quint32 v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (24 - 8 * i));
}

// Header patches that claim a picture of billions of pixels.
QByteArray HugeJpeg(QByteArray b) {
    // The first baseline SOF marker is followed by its length and precision, so its height and
    // width sit 5 and 7 bytes after the marker; both become 65000.
    const int sof = b.indexOf("\xFF\xC0");
    PutU16BE(b, sof + 5, 65000);
    PutU16BE(b, sof + 7, 65000);
    return b;
}
QByteArray HugePng(QByteArray b) {
    // After the 8-byte signature, the IHDR chunk's length and type, width and height sit at
    // offsets 16 and 20.
    PutU32BE(b, 16, 200000);
    PutU32BE(b, 20, 200000);
    // The CRC covers the chunk type and the 13 data bytes, 17 bytes from offset 12, and is stored
    // at 29, so the patched header still passes its checksum and only the size is left to refuse.
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(b.constData() + 12), 17));
    PutU32BE(b, 29, crc);
    return b;
}
QByteArray HugeGif(QByteArray b) {
    // Bytes 6 to 9 hold the logical screen width and height after the 6-byte signature; each
    // becomes 0xFFFF.
    for (int i = 6; i < 10; ++i) b[i] = char(0xFF);
    return b;
}
// Ignores the written file and builds a new one: a header pointing at offset 8, then an 8-entry
// directory.
QByteArray HugeTiff(const QByteArray&) {
    // A grey page of 100000 x 100000 pixels, little-endian, one entry per line below.
    QByteArray b("II*\0\x08\0\0\0", 8);
    auto u16 = [&](int v) { b.append(char(v)).append(char(v >> 8)); };
    auto u32 = [&](quint32 v) {
        u16(int(v & 0xFFFF));
        u16(int(v >> 16));
    };
    auto entry = [&](int tag, int type, quint32 value) {
        u16(tag);
        u16(type);
        u32(1);
        // A SHORT value (type 3) fills the 4-byte value field with two bytes and zero padding; a
        // LONG takes all four.
        type == 3 ? (u16(int(value)), u16(0)) : u32(value);
    };
    u16(8);
    entry(256, 4, 100000);
    entry(257, 4, 100000);
    entry(258, 3, 8);
    entry(259, 3, 1);
    entry(262, 3, 1);
    entry(273, 4, 8);
    entry(278, 4, 1);
    entry(279, 4, 100000);
    // A next-directory offset of 0 ends the chain after this one directory.
    u32(0);
    return b;
}

struct Format {
    const char* ext;
    std::function<QByteArray(const QByteArray&)> huge;
};

TEST(BadInput, EveryBadFileIsAFileErrorNamingIt) {
    QTemporaryDir dir;
    const QImage picture = test::MakeTestPicture(64, 48);
    const Format formats[] = {{".jpg", HugeJpeg}, {".png", HugePng}, {".tif", HugeTiff}, {".gif", HugeGif}};
    for (const Format& format : formats) {
        const QString ext = QLatin1String(format.ext);
        const QString good = dir.filePath(QStringLiteral("good") + ext);
        SaveImageByExtension(picture, good);
        const QByteArray bytes = ReadBytes(good);
        QByteArray corrupt = bytes.left(8);
        // Keeps the 8 header bytes so the file still starts like its format, then adds 300 bytes
        // of a repeating pattern.
        for (int i = 0; i < 300; ++i) corrupt.append(char(i * 37 + 11));

        struct Case {
            const char* name;
            const char* content;  // nullptr: the file does not exist
            QByteArray bytes;
            bool headerReadable;  // ReadImageInfo may succeed
        };
        // Truncated, corrupt and oversized files may still give header info, so only the missing
        // and empty ones must also fail ReadImageInfo.
        const Case cases[] = {
            {"missing", nullptr, {}, false},
            {"empty", "", {}, false},
            {"truncated", "x", bytes.left(bytes.size() / 2), true},
            {"corrupt", "x", corrupt, true},
            {"absurd size", "x", format.huge(bytes), true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(format.ext) + " " + c.name);
            const QString file = dir.filePath(QLatin1String(c.name) + ext);
            if (c.content) WriteBytes(file, c.bytes);
            // The target starts as a valid picture so the test can see a failed read clear it.
            QImage target = picture;
            try {
                LoadImageByExtension(file, target);
                ADD_FAILURE() << "no error";
            } catch (const FileError& e) {
                EXPECT_TRUE(e.message().contains(file)) << e.message().toStdString();
                if (std::string(c.name) == "absurd size") {
                    EXPECT_TRUE(e.reason().contains(QLatin1String("too large"))) << e.reason().toStdString();
                }
            }
            EXPECT_TRUE(target.isNull()) << "a failed read, even of a missing file, leaves no picture behind";
            if (!c.headerReadable) {
                EXPECT_THROW(ReadImageInfo(file), FileError);
            }
        }
    }
}

TEST(BadInput, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    QTemporaryDir dir;
    // Wider than JPEG and GIF allow: the encoder fails after the temporary exists.
    QImage tooWide(70000, 1, QImage::Format_BGR888);
    tooWide.fill(Qt::red);
    for (const char* name : {"keep.jpg", "keep.gif"}) {
        SCOPED_TRACE(name);
        const QString target = dir.filePath(QLatin1String(name));
        WriteBytes(target, "old content");
        EXPECT_THROW(SaveImageByExtension(tooWide, target), FileError);
        EXPECT_EQ(ReadBytes(target), QByteArray("old content"));
    }
    // Only the two old files remain, so no temporary from the failed encodes was left behind.
    EXPECT_EQ(test::FilesIn(dir.path()), QStringList({"keep.gif", "keep.jpg"}));

    const QString inMissingFolder = dir.filePath(QStringLiteral("no-such-folder/out.png"));
    try {
        SaveImageByExtension(test::MakeTestPicture(8, 8), inMissingFolder);
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.message().contains(inMissingFolder));
    }
}

TEST(BadInput, WriteIntoReadOnlyFolderFailsCleanly) {
    // root writes despite directory permissions, so no failure could be seen.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("old.png"));
    WriteBytes(target, "old content");
    // Without write permission on the folder no new file, such as a temporary beside the target,
    // can be made there.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_THROW(SaveImageByExtension(test::MakeTestPicture(8, 8), target), FileError);
    // Write permission comes back before the checks, so the temporary folder can still be removed
    // at the end.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(ReadBytes(target), QByteArray("old content"));
    EXPECT_EQ(test::FilesIn(dir.path()), QStringList({"old.png"}));
}

}  // namespace
}  // namespace tolvane::imaging
