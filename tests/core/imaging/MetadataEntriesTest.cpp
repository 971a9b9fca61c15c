// A source's damaged EXIF entries against a TIFF output: only well-formed entries are
// carried into the output's own directory, and checking a written TIFF reads its directory
// as strict readers do.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>
#include <map>

#include "core/common/Error.h"
#include "core/imaging/ImageFiles.h"
#include "core/imaging/Metadata.h"
#include "core/imaging/ReadBack.h"
#include "support/TestFiles.h"

namespace tolvane::imaging {
namespace {

QByteArray Le16(int v) { return QByteArray(1, char(v & 0xff)) + char((v >> 8) & 0xff); }
QByteArray Le32(quint32 v) { return Le16(int(v & 0xffff)) + Le16(int(v >> 16)); }
QByteArray Entry(int tag, int type, quint32 count, quint32 value) {
    return Le16(tag) + Le16(type) + Le32(count) + Le32(value);
}

// A little-endian TIFF directory block (EXIF's layout) holding `entries` in its first IFD.
QByteArray TiffBlock(const QList<QByteArray>& entries) {
    QByteArray block = "II" + Le16(42) + Le32(8) + Le16(int(entries.size()));
    for (const QByteArray& entry : entries) block += entry;
    return block + Le32(0);
}

// tag -> (type, count) of the first directory of a little-endian TIFF.
std::map<int, std::pair<int, quint32>> FirstDirectory(const QByteArray& tiff) {
    const auto u16 = [&](qsizetype at) { return int(qFromLittleEndian<quint16>(tiff.constData() + at)); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(tiff.constData() + at); };
    std::map<int, std::pair<int, quint32>> entries;
    const qsizetype ifd = u32(4);
    for (int i = 0; i < u16(ifd); ++i) {
        const qsizetype at = ifd + 2 + 12 * i;
        entries[u16(at)] = {u16(at + 2), u32(at + 4)};
    }
    return entries;
}

TEST(MetadataEntries, OnlyWellFormedEntriesReachATiffsDirectory) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("photo.jpg"));
    SaveImageByExtension(test::MakeTestPicture(16, 16), source);
    // Make of a type no reader knows, Orientation with two values, a sound Model.
    const QByteArray exif =
        "Exif" + QByteArray(2, '\0') +
        TiffBlock({Entry(0x010F, 0, 4, 0x41414141), Entry(0x0110, 2, 4, 0x00424242), Entry(0x0112, 3, 2, 0x00010001)});
    QByteArray jpeg = test::ReadBytes(source);
    jpeg.insert(2, "\xFF\xE1" + QByteArray(1, char((exif.size() + 2) >> 8)) + char((exif.size() + 2) & 0xff) + exif);
    test::WriteBytes(source, jpeg);

    SourceMetadata metadata;
    const QImage image = [&] {
        QImage read;
        LoadImageByExtension(source, read, {}, &metadata);
        return read;
    }();
    ASSERT_TRUE(metadata);
    const QString target = dir.filePath(QStringLiteral("photo.tif"));
    std::FILE* out = std::fopen(target.toLocal8Bit().constData(), "w+b");
    ASSERT_TRUE(out);
    EncodeImageByExtension(image, target, out, {}, metadata);
    EXPECT_NO_THROW(CheckWrittenImage(image, target, out));
    std::fclose(out);

    const auto entries = FirstDirectory(test::ReadBytes(target));
    for (const auto& [tag, typeAndCount] : entries) {
        EXPECT_GE(typeAndCount.first, 1) << tag;
        EXPECT_LE(typeAndCount.first, 12) << tag;
    }
    EXPECT_EQ(entries.count(0x010F), 0u);
    ASSERT_EQ(entries.count(0x0110), 1u);  // the sound one stays
    if (entries.count(0x0112)) {
        EXPECT_EQ(entries.at(0x0112).second, 1u);
    }
}

TEST(MetadataEntries, ReadBackOfATiffRefusesADamagedDirectoryEntry) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("grey.tif"));
    // 2 x 2 grey pixels, then a directory with an entry of type 99 besides the sound ones.
    QByteArray tiff = "II" + Le16(42) + Le32(12) + QByteArray("\x10\x40\x80\xC0", 4);
    const QList<QByteArray> entries{Entry(256, 3, 1, 2), Entry(257, 3, 1, 2),
                                    Entry(258, 3, 1, 8), Entry(259, 3, 1, 1),
                                    Entry(262, 3, 1, 1), Entry(273, 4, 1, 8),
                                    Entry(277, 3, 1, 1), Entry(278, 3, 1, 2),
                                    Entry(279, 4, 1, 4), Entry(0x010F, 99, 4, 0x41414141)};
    tiff += Le16(int(entries.size()));
    for (const QByteArray& entry : entries) tiff += entry;
    tiff += Le32(0);
    std::FILE* out = std::fopen(target.toLocal8Bit().constData(), "w+b");
    ASSERT_TRUE(out);
    ASSERT_EQ(std::fwrite(tiff.constData(), 1, size_t(tiff.size()), out), size_t(tiff.size()));
    try {
        CheckWrittenImage(QImage(2, 2, QImage::Format_Grayscale8), target, out);
        ADD_FAILURE() << "the damaged entry passed";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.reason().contains(QStringLiteral("directory entry is damaged"))) << e.reason().toStdString();
    }
    std::fclose(out);
}

}  // namespace
}  // namespace tolvane::imaging
