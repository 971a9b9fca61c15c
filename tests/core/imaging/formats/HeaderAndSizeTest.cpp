// What a header read says against what a decode does: the same reader decides a TIFF's size
// for both, and the check that refuses files claiming more pixels than their bytes could
// hold never refuses a real file, however flat its picture.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtEndian>

#include "core/common/Error.h"
#include "core/imaging/ImageFiles.h"
#include "support/TestFiles.h"

namespace tolvane::imaging {
namespace {

QByteArray Le16(int v) { return QByteArray(1, char(v & 0xff)) + char((v >> 8) & 0xff); }
QByteArray Le32(quint32 v) { return Le16(int(v & 0xffff)) + Le16(int(v >> 16)); }

// A 2 x 2 grey TIFF whose directory, after the pixels, holds `extra` entries besides its own.
QByteArray GreyTiff(const QByteArray& extraEntries, int extraCount) {
    QByteArray tiff = "II" + Le16(42) + Le32(12) + QByteArray("\x10\x40\x80\xC0", 4);
    auto entry = [](int tag, int type, quint32 count, quint32 value) {
        return Le16(tag) + Le16(type) + Le32(count) + Le32(value);
    };
    QByteArray entries = entry(256, 3, 1, 2) + entry(257, 3, 1, 2) + entry(258, 3, 1, 8) + entry(259, 3, 1, 1) +
                         entry(262, 3, 1, 1) + entry(273, 4, 1, 8) + entry(277, 3, 1, 1) + entry(278, 3, 1, 2) +
                         entry(279, 4, 1, 4);
    tiff += Le16(9 + extraCount) + entries + extraEntries + Le32(0);
    return tiff;
}

TEST(HeaderAndSize, TiffInfoAgreesWithItsDecode) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("odd.tif"));
    // A text tag whose value lies far beyond the file, and one of an unknown type: a decode
    // passes them by, and so must a header read.
    const QByteArray extra =
        Le16(305) + Le16(2) + Le32(40) + Le32(0x7FFFFF00) + Le16(306) + Le16(99) + Le32(20) + Le32(0x7FFFFF00);
    test::WriteBytes(file, GreyTiff(extra, 2));
    QImage image;
    ASSERT_NO_THROW(image = LoadImageByExtension(file));
    EXPECT_EQ(image.size(), QSize(2, 2));
    ImageInfo info;
    ASSERT_NO_THROW(info = ReadImageInfo(file));
    EXPECT_EQ(QSize(info.width, info.height), QSize(2, 2));
    EXPECT_EQ(info.bitsPerPixel, 8);
}

TEST(HeaderAndSize, FlatPicturesOfEveryWriterStillRead) {
    QTemporaryDir dir;
    QImage colour(4000, 3000, QImage::Format_BGR888);
    colour.fill(Qt::black);
    QImage bilevel(4000, 3000, QImage::Format_Mono);
    bilevel.fill(0);
    for (const char* extension : {".png", ".gif", ".bmp", ".tif", ".pcx", ".tga", ".pbm", ".jpg"}) {
        for (const QImage& picture : {colour, bilevel}) {
            SCOPED_TRACE(std::string(extension) + (picture.depth() == 1 ? " bilevel" : " colour"));
            const QString file = dir.filePath(QStringLiteral("flat") + QLatin1String(extension));
            SaveImageByExtension(picture, file);
            QImage back;
            EXPECT_NO_THROW(back = LoadImageByExtension(file));
            EXPECT_EQ(back.size(), picture.size());
        }
    }
}

}  // namespace
}  // namespace tolvane::imaging
