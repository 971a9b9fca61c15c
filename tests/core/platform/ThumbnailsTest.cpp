// Browsing pictures: a camera's embedded picture stands in for the photo when it has the
// photo's shape and enough pixels (exiftool embeds them here), and a picture made once is
// made again only when its file changes (its time or its length).

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include "core/imaging/ImageFiles.h"
#include "core/platform/Thumbnails.h"
#include "support/TestFiles.h"

namespace tolvane::platform {
namespace {

using tolvane::test::RunProgram;

QImage Filled(int width, int height, Qt::GlobalColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

bool LooksLike(const QImage& picture, Qt::GlobalColor colour) {
    const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    const QColor wanted(colour);
    return std::abs(middle.red() - wanted.red()) < 40 && std::abs(middle.green() - wanted.green()) < 40 &&
           std::abs(middle.blue() - wanted.blue()) < 40;
}

class EmbeddedThumbnails : public testing::Test {
protected:
    // A red photo with a blue picture of `thumbnail` pixels embedded, tagged `orientation`.
    QString photo(const QString& name, QSize size, QSize thumbnail, int orientation = 1) {
        const QString path = dir_.filePath(name);
        imaging::SaveImageByExtension(Filled(size.width(), size.height(), Qt::red), path);
        const QString small = dir_.filePath(name + ".small.jpg");
        imaging::SaveImageByExtension(Filled(thumbnail.width(), thumbnail.height(), Qt::blue), small);
        const int status =
            RunProgram("exiftool", {"-n", "-ThumbnailImage<=" + small,
                                    QStringLiteral("-Orientation=%1").arg(orientation), "-overwrite_original", path});
        EXPECT_EQ(status, 0);
        return path;
    }

    QTemporaryDir dir_;
    const QSize box_{102, 70};
};

TEST_F(EmbeddedThumbnails, StandsInOnlyWhenItHasThePhotosShapeAndEnoughPixels) {
    struct Case {
        const char* what;
        QSize photo, thumbnail;
        int orientation;
        Qt::GlobalColor shown;
        QSize pictureSize, fullSize;
    };
    const Case cases[] = {
        {"same shape, enough pixels", {800, 600}, {160, 120}, 1, Qt::blue, {93, 70}, {800, 600}},
        {"turned upright with the photo", {800, 600}, {160, 120}, 6, Qt::blue, {52, 70}, {600, 800}},
        {"padded 4:3 for a 3:2 photo", {900, 600}, {160, 120}, 1, Qt::red, {102, 67}, {900, 600}},
        {"too small for the box", {800, 600}, {80, 60}, 1, Qt::red, {93, 70}, {800, 600}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Thumbnail made =
            LoadThumbnail(photo(QStringLiteral("p%1.jpg").arg(n++), c.photo, c.thumbnail, c.orientation), box_);
        EXPECT_TRUE(LooksLike(made.picture, c.shown));
        EXPECT_EQ(made.picture.size(), c.pictureSize);
        EXPECT_EQ(QSize(made.width, made.height), c.fullSize);
    }
}

TEST_F(EmbeddedThumbnails, AChangedFileIsReadAgain) {
    const QString path = photo("p.jpg", {800, 600}, {160, 120});
    EXPECT_TRUE(LooksLike(LoadThumbnail(path, box_).picture, Qt::blue));
    EXPECT_TRUE(LooksLike(LoadThumbnail(path, box_).picture, Qt::blue));
    QThread::msleep(20);  // a later modification time, even on a coarse clock
    imaging::SaveImageByExtension(Filled(400, 300, Qt::green), path);
    const Thumbnail changed = LoadThumbnail(path, box_);
    EXPECT_TRUE(LooksLike(changed.picture, Qt::green));
    EXPECT_EQ(changed.width, 400);
}

// An edit that keeps the file's length (a same-size BMP) is told by its modification time.
TEST_F(EmbeddedThumbnails, ATimeChangeAloneIsEnoughToReadAgain) {
    const QString path = dir_.filePath("same.bmp");
    imaging::SaveImageByExtension(Filled(40, 30, Qt::red), path);
    const qint64 length = QFileInfo(path).size();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QDateTime stamp = file.fileTime(QFileDevice::FileModificationTime);
    file.close();
    EXPECT_TRUE(LooksLike(LoadThumbnail(path, box_).picture, Qt::red));

    imaging::SaveImageByExtension(Filled(40, 30, Qt::green), path);
    ASSERT_EQ(QFileInfo(path).size(), length);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stamp.addSecs(5), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_TRUE(LooksLike(LoadThumbnail(path, box_).picture, Qt::green));
}

}  // namespace
}  // namespace tolvane::platform
