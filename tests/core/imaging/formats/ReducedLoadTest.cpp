// Loading for a preview: JPEG decoded at a reduced DCT scale that still covers the box,
// matching a full decode scaled down; other formats read in full; bad files a FileError.
// Loading for a smooth reduction: a reduced decode only from half on, close to a full one.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <optional>

#include "core/common/Error.h"
#include "core/imaging/ImageFiles.h"
#include "core/imaging/library_codecs/PixelCompare.h"
#include "core/imaging/ops/Resample.h"
#include "support/TestFiles.h"

namespace tolvane::imaging {
namespace {

using test::MakeTestPicture;
using test::ReadBytes;
using test::WriteBytes;

const QSize kThumbnailBox(102, 70);

// The test picture's gradients and edges drawn eight times coarser, as a photo's colours
// are: JPEG keeps colour at half resolution, and a decode at 1/8 takes each block's mean,
// so fine colour edges would measure JPEG's colour sampling rather than our decoding.
QImage PhotoLike(int width, int height) {
    return MakeTestPicture(std::max(1, width / 8), std::max(1, height / 8))
        .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_BGR888);
}

TEST(ReducedLoad, LargePhotoDecodesAtAnEighthAndMatchesAFullDecodeScaledDown) {
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    SaveImageByExtension(PhotoLike(4000, 3000), photo);

    QImage full;
    LoadImageByExtension(photo, full);
    QSize fullSize;
    const QImage reduced = LoadImageReduced(photo, kThumbnailBox, &fullSize);
    EXPECT_EQ(reduced.size(), QSize(500, 375));
    EXPECT_EQ(reduced.format(), QImage::Format_BGR888);
    EXPECT_EQ(fullSize, QSize(4000, 3000));

    const QImage expected = full.scaled(reduced.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(test::MeanChannelDifference(reduced, expected), 1.5);
    EXPECT_LT(test::MaxChannelDifference(reduced, expected), 48);

    // The decoder is reused on the thread: a full decode after a preview must not inherit
    // the preview's scale or its cheaper settings.
    const QImage again = LoadImageByExtension(photo);
    EXPECT_EQ(again, full);
}

TEST(ReducedLoad, ChoosesTheSmallestScaleThatCoversTheFittedImage) {
    QTemporaryDir dir;
    const QString baseline = dir.filePath(QStringLiteral("source.jpg"));
    struct Case {
        QSize stored;
        QSize expected;
        bool progressive;
    };
    const Case cases[] = {
        {{640, 480}, {160, 120}, false},    // 1/8 would give 80 x 60, short of 93 x 70
        {{300, 200}, {113, 75}, false},     // 3/8: 2/8 gives 75 x 50, short of 102 x 68
        {{3000, 4000}, {375, 500}, false},  // upright: fitted 52 x 70
        {{8000, 500}, {1000, 63}, false},   // a panorama limited by the box's width
        {{816, 560}, {102, 70}, false},     // 1/8 fits the box exactly
        {{50, 40}, {50, 40}, false},        // smaller than the box: never enlarged
        {{1600, 1200}, {200, 150}, true},   // progressive files scale as well
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored.width() << "x" << c.stored.height()
                                        << (c.progressive ? " progressive" : ""));
        const QString file = dir.filePath(QStringLiteral("case.jpg"));
        SaveImageByExtension(PhotoLike(c.stored.width(), c.stored.height()), c.progressive ? baseline : file);
        if (c.progressive) {
            ASSERT_EQ(test::RunProgram("gm", {"convert", baseline, "-interlace", "Line", file}), 0);
            ASSERT_TRUE(ReadBytes(file).contains("\xFF\xC2")) << "gm wrote no progressive frame";
        }
        QSize fullSize;
        const QImage reduced = LoadImageReduced(file, kThumbnailBox, &fullSize);
        EXPECT_EQ(reduced.size(), c.expected);
        EXPECT_EQ(fullSize, c.stored);
        const QImage expected =
            LoadImageByExtension(file).scaled(c.expected, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(test::MeanChannelDifference(reduced, expected), 4.0);
    }
}

TEST(ReducedLoad, OtherFormatsAreReadInFull) {
    QTemporaryDir dir;
    const QImage picture = MakeTestPicture(400, 300);
    const QString png = dir.filePath(QStringLiteral("picture.PNG"));
    SaveImageByExtension(picture, png);
    QSize fullSize;
    const QImage loaded = LoadImageReduced(png, kThumbnailBox, &fullSize);
    EXPECT_EQ(loaded, LoadImageByExtension(png));
    EXPECT_EQ(loaded.size(), QSize(400, 300));
    EXPECT_EQ(fullSize, QSize(400, 300));
}

TEST(ReducedLoad, BadFilesAreAFileErrorNamingTheFile) {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.jpg"));
    SaveImageByExtension(MakeTestPicture(640, 480), good);
    const QByteArray bytes = ReadBytes(good);
    QByteArray scrambled = bytes;
    for (qsizetype i = bytes.size() / 3; i < bytes.size() - 2; ++i) scrambled[i] = char(i * 37 + 11);
    QByteArray huge = bytes;  // a frame header claiming 65000 x 65000 pixels
    const qsizetype frame = huge.indexOf("\xFF\xC0");
    ASSERT_GT(frame, 0);
    for (int at : {5, 6, 7, 8}) huge[frame + at] = char(at % 2 ? 0xFD : 0xE8);

    struct Case {
        const char* name;
        bool exists;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"missing.jpg", false, {}},
        {"empty.jpg", true, {}},
        {"truncated.jpg", true, bytes.left(bytes.size() / 2)},
        {"scrambled.jpg", true, scrambled},
        {"not-a-jpeg.jpeg", true, QByteArray("GIF89a, not a JPEG at all")},
        {"absurd size.jpg", true, huge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QLatin1String(c.name));
        if (c.exists) WriteBytes(file, c.bytes);
        try {
            LoadImageReduced(file, kThumbnailBox);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_TRUE(e.message().contains(file)) << e.message().toStdString();
        }
        try {
            QImage image;
            LoadImageResized(file, image, [](QSize) { return QSize(10, 8); });
            ADD_FAILURE() << "no error from the resizing read";
        } catch (const FileError& e) {
            EXPECT_TRUE(e.message().contains(file)) << e.message().toStdString();
        }
    }
}

TEST(ReducedLoad, SmoothReductionDecodesReducedOnlyFromHalfOn) {
    struct Case {
        QSize stored;
        QSize size;
        std::optional<QSize> box;
    };
    const Case cases[] = {
        {{4000, 3000}, {800, 600}, QSize(1000, 750)},     // a quarter over the final size
        {{4000, 3000}, {800, 900}, QSize(1500, 1125)},    // the taller demand decides
        {{4000, 3000}, {2000, 1500}, QSize(2500, 1875)},  // just half
        {{4000, 3000}, {2001, 600}, std::nullopt},        // less than half across
        {{4000, 3000}, {800, 1501}, std::nullopt},       {{4000, 3000}, {4000, 3000}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReducedDecodeBox(c.stored, c.size), c.box) << c.size.width() << "x" << c.size.height();
}

TEST(ReducedLoad, SmoothReductionMatchesTheFullDecode) {
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    SaveImageByExtension(PhotoLike(4000, 3000), photo);
    const QImage full = LoadImageByExtension(photo);
    struct Case {
        QSize size;
        bool reduced;
    };
    // The size is asked for with the image's own size, so a percentage counts from the
    // stored image whatever scale the decoder takes.
    const Case cases[] = {{{800, 600}, true}, {{1000, 700}, true}, {{2500, 1875}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height());
        QImage image;
        LoadImageResized(photo, image, [&](QSize source) {
            EXPECT_EQ(source, QSize(4000, 3000));
            return c.size;
        });
        const QImage expected = ops::ResizeSmooth(full, c.size);
        ASSERT_EQ(image.size(), c.size);
        EXPECT_LT(test::MeanChannelDifference(image, expected), 1.0);
        EXPECT_EQ(image == expected, !c.reduced);  // only a full decode gives the same pixels
    }
}

TEST(ReducedLoad, SmoothReductionOfATurnedPhotoCountsUpright) {
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("turned.jpg"));
    SaveImageByExtension(PhotoLike(640, 480), photo);
    QByteArray err;
    if (test::RunProgram("exiftool", {"-n", "-Orientation=6", "-overwrite_original", photo}, nullptr, &err) != 0)
        GTEST_SKIP() << "exiftool could not tag the photo: " << err.toStdString();
    QImage image;
    LoadImageResized(photo, image, [](QSize source) {
        EXPECT_EQ(source, QSize(480, 640));
        return QSize(120, 160);
    });
    ASSERT_EQ(image.size(), QSize(120, 160));
    EXPECT_LT(test::MeanChannelDifference(image, ops::ResizeSmooth(LoadImageByExtension(photo), {120, 160})), 1.0);
}

}  // namespace
}  // namespace tolvane::imaging
