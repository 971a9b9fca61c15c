// A photo's metadata in the outputs, read back with exiftool: EXIF, XMP, IPTC and the ICC
// profile kept where the format can hold them and mended for the written pixels (upright
// orientation, pixel sizes, a thumbnail drawn again); gone with --strip and in formats that
// hold none; a profile that no longer fits the pixels is left out.

#include <gtest/gtest.h>
#include <lcms2.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/imaging/ImageFiles.h"
#include "support/TemporaryHome.h"
#include "support/TestFiles.h"

namespace tolvane::cli {
namespace {

using tolvane::test::RunCli;
using tolvane::test::RunProgram;

// LittleCMS's sRGB profile; `space`, when given, overwrites the colour space its header names.
QByteArray SrgbProfile(const char* space = nullptr) {
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    if (space) bytes.replace(16, 4, space);
    return bytes;
}

// Every tag exiftool reads from `file`, by group and name ("EXIF:Make"), numbers as numbers.
QJsonObject TagsOf(const QString& file) {
    QByteArray out;
    RunProgram("exiftool", {"-j", "-n", "-G0", file}, &out);
    const QJsonDocument document = QJsonDocument::fromJson(out);
    return document.isArray() && !document.array().isEmpty() ? document.array().at(0).toObject() : QJsonObject();
}

QSize ThumbnailSize(const QString& file) {
    QByteArray thumbnail;
    RunProgram("exiftool", {"-b", "-ThumbnailImage", file}, &thumbnail);
    return QImage::fromData(thumbnail).size();
}

class Metadata : public tolvane::test::TemporaryHomeTest {
protected:
    // A 64 x 48 JPEG (or `name`'s kind) tagged "turn clockwise to view", with a camera's EXIF
    // and thumbnail, XMP, IPTC and an ICC profile.
    QString makePhoto(const QByteArray& profile = SrgbProfile(), const QString& name = "photo.jpg") {
        const QString photo = root_ + "/" + name;
        imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(64, 48, 5), photo);
        const QString thumbnail = root_ + "/thumbnail.jpg";
        imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(160, 120, 6), thumbnail);
        const QString icc = root_ + "/profile.icc";
        tolvane::test::WriteBytes(icc, profile);
        QByteArray err;
        EXPECT_EQ(
            RunProgram("exiftool",
                       {"-n", "-Orientation=6", "-Make=Harbour Optics", "-ExifImageWidth=64", "-ExifImageHeight=48",
                        "-XMP-tiff:Orientation=6", "-XMP-xmp:Rating=4", "-IPTC:Keywords=harbour",
                        "-ThumbnailImage<=" + thumbnail, "-ICC_Profile<=" + icc, "-overwrite_original", photo},
                       nullptr, &err),
            0)
            << err.toStdString();
        return photo;
    }

    // Runs `arguments` on the photo into a folder of its own; returns the output's path.
    QString run(const QStringList& arguments, const QString& source, const QString& outputName) {
        const QString folder = root_ + QStringLiteral("/out%1").arg(++runs_);
        QDir().mkpath(folder);
        QByteArray err;
        EXPECT_EQ(RunCli(arguments + QStringList{"-o", folder, "--quiet", source}, nullptr, &err), 0)
            << err.toStdString();
        return folder + "/" + outputName;
    }

    int runs_ = 0;
};

TEST_F(Metadata, KeptAndMendedWhereTheFormatHoldsIt) {
    const QString photo = makePhoto();
    const struct {
        QStringList arguments;
        const char* output;
        bool kept;
        int orientation;  // of the output; 0 where none is written
        QSize size;       // the output's, as its EXIF and XMP must say
        QSize thumbnail;  // empty where none is expected
    } cases[] = {
        // Read upright and written so: nothing left to turn, a portrait thumbnail.
        {{"convert", "--format", ".jpg"}, "photo.jpg", true, 1, {48, 64}, {120, 160}},
        {{"resize", "--percent", "50"}, "photo.jpg", true, 1, {24, 32}, {120, 160}},
        {{"resize", "--percent", "50", "--filter", "smooth"}, "photo.jpg", true, 1, {24, 32}, {120, 160}},
        // Turned without re-encoding: upright, then a quarter turn anticlockwise.
        {{"rotate", "--angle", "90"}, "photo.jpg", true, 1, {64, 48}, {160, 120}},
        {{"convert", "--format", ".png"}, "photo.png", true, 1, {48, 64}, {120, 160}},
        {{"convert", "--format", ".tif"}, "photo.tif", true, 1, {48, 64}, {}},
        // Kept as stored: the tag still says how to show it.
        {{"convert", "--format", ".jpg", "--no-auto-orient"}, "photo.jpg", true, 6, {64, 48}, {160, 120}},
        {{"convert", "--format", ".jpg", "--strip"}, "photo.jpg", false, 0, {48, 64}, {}},
        {{"convert", "--format", ".bmp"}, "photo.bmp", false, 0, {48, 64}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const QString output = run(c.arguments, photo, c.output);
        const QImage written = imaging::LoadImageByExtension(output, imaging::ReadOptions{false});
        EXPECT_EQ(written.size(), c.size);
        // Writing the metadata into a lossless file leaves its pixels as they were.
        if (output.endsWith(".png") || output.endsWith(".tif")) {
            EXPECT_EQ(written, imaging::LoadImageByExtension(photo));
        }
        const QJsonObject tags = TagsOf(output);
        if (!c.kept) {
            for (const char* tag : {"EXIF:Make", "XMP:Rating", "IPTC:Keywords", "ICC_Profile:ProfileDescription"})
                EXPECT_FALSE(tags.contains(tag)) << tag;
            continue;
        }
        EXPECT_EQ(tags["EXIF:Make"].toString(), "Harbour Optics");
        EXPECT_EQ(tags["EXIF:Orientation"].toInt(), c.orientation);
        EXPECT_EQ(tags["XMP:Orientation"].toInt(), c.orientation);
        EXPECT_EQ(tags["EXIF:ExifImageWidth"].toInt(), c.size.width());
        EXPECT_EQ(tags["EXIF:ExifImageHeight"].toInt(), c.size.height());
        EXPECT_EQ(tags["XMP:Rating"].toInt(), 4);
        EXPECT_EQ(tags["IPTC:Keywords"].toString(), "harbour");
        EXPECT_TRUE(tags.contains("ICC_Profile:ProfileDescription")) << QJsonDocument(tags).toJson().toStdString();
        if (output.endsWith(".jpg")) {
            EXPECT_EQ(ThumbnailSize(output), c.thumbnail);
        }
        if (output.endsWith(".png")) {  // in an eXIf chunk ahead of the pixels, where readers look
            const QByteArray bytes = tolvane::test::ReadBytes(output);
            EXPECT_GE(bytes.indexOf("eXIf"), 0);
            EXPECT_LT(bytes.indexOf("eXIf"), bytes.indexOf("IDAT"));
        }
    }
}

// The thumbnail shows the output, not the source: its picture is the written one reduced.
TEST_F(Metadata, TheThumbnailIsDrawnFromTheOutput) {
    const QString photo = makePhoto();
    const QString output = run({"convert", "--format", ".jpg"}, photo, "photo.jpg");
    QByteArray bytes;
    RunProgram("exiftool", {"-b", "-ThumbnailImage", output}, &bytes);
    const QImage thumbnail = QImage::fromData(bytes).convertToFormat(QImage::Format_RGB888);
    const QImage expected = imaging::LoadImageByExtension(output)
                                .convertToFormat(QImage::Format_RGB888)
                                .scaled(thumbnail.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    ASSERT_FALSE(thumbnail.isNull());
    long long difference = 0;
    for (int y = 0; y < thumbnail.height(); ++y)
        for (int x = 0; x < thumbnail.width(); ++x) {
            const QRgb a = thumbnail.pixel(x, y), b = expected.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    EXPECT_LT(double(difference) / (thumbnail.width() * thumbnail.height() * 3), 12.0);
}

// A PNG keeps its EXIF in an eXIf chunk and its profile in iCCP: both reach a JPEG.
TEST_F(Metadata, APngSourceCarriesItsMetadata) {
    const QString photo = makePhoto(SrgbProfile(), "photo.png");
    const QString output = run({"convert", "--format", ".jpg"}, photo, "photo.jpg");
    EXPECT_EQ(imaging::LoadImageByExtension(output).size(), QSize(48, 64));
    const QJsonObject tags = TagsOf(output);
    EXPECT_EQ(tags["EXIF:Make"].toString(), "Harbour Optics");
    EXPECT_EQ(tags["EXIF:Orientation"].toInt(), 1);
    EXPECT_EQ(tags["XMP:Rating"].toInt(), 4);
    EXPECT_TRUE(tags.contains("ICC_Profile:ProfileDescription"));
}

// A CMYK profile describes pixels the reader has turned into sRGB: it is not carried over.
TEST_F(Metadata, AProfileThatNoLongerFitsIsLeftOut) {
    const QString photo = makePhoto(SrgbProfile("CMYK"));
    const QJsonObject tags = TagsOf(run({"convert", "--format", ".jpg"}, photo, "photo.jpg"));
    EXPECT_EQ(tags["EXIF:Make"].toString(), "Harbour Optics");
    EXPECT_FALSE(tags.contains("ICC_Profile:ProfileDescription"));
}

}  // namespace
}  // namespace tolvane::cli
