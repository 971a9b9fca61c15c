// The date a photo was taken, for stamps: EXIF DateTimeOriginal (written here by exiftool)
// in JPEG, PNG and TIFF, else the file's modification time.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/imaging/ImageFiles.h"
#include "core/imaging/PhotoDate.h"
#include "support/TestFiles.h"

namespace tolvane::imaging {
namespace {

using tolvane::test::RunProgram;

// Sets the file's modification time to `time`.
void SetModified(const QString& path, const QDateTime& time) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

TEST(PhotoDate, TakenFromExifElseTheFileTime) {
    QTemporaryDir dir;
    const QDateTime fileTime(QDate(2020, 7, 8), QTime(9, 10, 11));
    const QDateTime taken(QDate(2011, 2, 3), QTime(16, 5, 6));
    struct Case {
        const char* file;
        const char* exifDate;  // nullptr: none written
        QDateTime expected;
    };
    const Case cases[] = {
        {"a.jpg", "2011:02:03 16:05:06", taken},
        {"b.png", "2011:02:03 16:05:06", taken},
        {"c.tif", "2011:02:03 16:05:06", taken},
        {"d.jpg", nullptr, fileTime},
        {"e.jpg", "0000:00:00 00:00:00", fileTime},  // cameras write zeros for "not set"
        {"f.bmp", nullptr, fileTime},                // no EXIF in this kind of file at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(c.file);
        SaveImageByExtension(tolvane::test::MakeTestPicture(16, 12), path);
        if (c.exifDate) {
            ASSERT_EQ(RunProgram("exiftool", {"-n", QStringLiteral("-DateTimeOriginal=%1").arg(c.exifDate),
                                              "-overwrite_original", path}),
                      0);
        }
        SetModified(path, fileTime);
        EXPECT_EQ(PhotoDateTime(path), c.expected);
    }
    EXPECT_FALSE(PhotoDateTime(dir.filePath("missing.jpg")).isValid());
}

TEST(PhotoDate, StampParamsTakeThePhotoDateOnlyWhenAsked) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.jpg");
    SaveImageByExtension(tolvane::test::MakeTestPicture(16, 12), path);
    ASSERT_EQ(RunProgram("exiftool", {"-DateTimeOriginal=2011:02:03 16:05:06", "-overwrite_original", path}), 0);
    ops::DateStampParams params;
    params.date = QStringLiteral("typed date");
    params.time = QStringLiteral("typed time");
    EXPECT_EQ(StampParamsFor(params, path).date, params.date);
    params.usePhotoDate = true;
    const ops::DateStampParams drawn = StampParamsFor(params, path);
    EXPECT_EQ(drawn.date, StampDateText(QDate(2011, 2, 3)));
    EXPECT_EQ(drawn.time, StampTimeText(QTime(16, 5, 6)));
    EXPECT_TRUE(drawn.time.contains(QStringLiteral("05")));
    // No source, or one that is gone: the texts as typed.
    EXPECT_EQ(StampParamsFor(params, QString()).date, params.date);
    EXPECT_EQ(StampParamsFor(params, dir.filePath("gone.jpg")).time, params.time);
}

}  // namespace
}  // namespace tolvane::imaging
