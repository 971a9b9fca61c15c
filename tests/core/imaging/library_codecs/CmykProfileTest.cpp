// CMYK JPEGs with an embedded ICC profile come out as ImageMagick's profile-aware
// conversion into sRGB gives them. The profiles are made here with LittleCMS: a CMYK
// profile whose colours lie far from the plain ink formula, so a reader that ignores it fails.

#include <gtest/gtest.h>
#include <lcms2.h>

#include <QColorSpace>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <vector>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include "core/imaging/ImageFiles.h"
#include "core/imaging/library_codecs/PixelCompare.h"
#include "support/TestFiles.h"

namespace tolvane::imaging {
namespace {

using test::MaxChannelDifference;
using test::MeanChannelDifference;

struct SamplerState {
    cmsHTRANSFORM rgbToLab;
    double gamma;  // bends the ink formula's result, so the profile is not the formula
};

// CMYK (0..1 ink) -> the plain formula's RGB, bent by gamma -> Lab, as a 16-bit CLUT entry.
cmsInt32Number SampleCmyk(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
    const auto* state = static_cast<const SamplerState*>(cargo);
    const double k = 1.0 - in[3] / 65535.0;
    double rgb[3];
    for (int i = 0; i < 3; ++i) rgb[i] = std::pow((1.0 - in[i] / 65535.0) * k, state->gamma);
    cmsCIELab lab;
    cmsDoTransform(state->rgbToLab, rgb, &lab, 1);
    cmsFloat2LabEncoded(out, &lab);
    return TRUE;
}

// Writes a CMYK output profile (CMYK -> Lab table only) to `path`.
bool SaveCmykProfile(const QString& path, double gamma) {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    SamplerState state{cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0),
                       gamma};
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsMLU* description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "US", "test CMYK");
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsPipeline* toLab = cmsPipelineAlloc(nullptr, 4, 3);
    cmsStage* table = cmsStageAllocCLut16bit(nullptr, 9, 4, 3, nullptr);
    cmsStageSampleCLut16bit(table, SampleCmyk, &state, 0);
    // The lutAtoB form wants curves on both sides of the table; identity ones do.
    cmsPipelineInsertStage(toLab, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
    cmsPipelineInsertStage(toLab, cmsAT_END, table);
    cmsPipelineInsertStage(toLab, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    cmsWriteTag(profile, cmsSigAToB0Tag, toLab);
    const bool saved = cmsSaveProfileToFile(profile, path.toLocal8Bit().constData());
    cmsPipelineFree(toLab);
    cmsMLUfree(description);
    cmsCloseProfile(profile);
    cmsDeleteTransform(state.rgbToLab);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    return saved;
}

// Re-encodes the CMYK JPEG at `from` as YCCK (the colour transform Adobe applications use for
// CMYK) at `to`, keeping its ink values and embedding `profile`. No common tool writes YCCK,
// so libjpeg does it here.
bool SaveAsYcck(const QString& from, const QString& to, const QByteArray& profile) {
    const QByteArray source = test::ReadBytes(from);
    jpeg_error_mgr error;
    jpeg_decompress_struct in{};
    in.err = jpeg_std_error(&error);
    jpeg_create_decompress(&in);
    jpeg_mem_src(&in, reinterpret_cast<const unsigned char*>(source.constData()), source.size());
    jpeg_read_header(&in, TRUE);
    in.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&in);
    const int width = static_cast<int>(in.output_width), height = static_cast<int>(in.output_height);
    std::vector<unsigned char> inks(static_cast<size_t>(width) * height * 4);
    while (in.output_scanline < in.output_height) {
        unsigned char* row = inks.data() + static_cast<size_t>(in.output_scanline) * width * 4;
        jpeg_read_scanlines(&in, &row, 1);
    }
    jpeg_finish_decompress(&in);
    jpeg_destroy_decompress(&in);

    std::FILE* file = std::fopen(to.toLocal8Bit().constData(), "wb");
    if (!file) return false;
    jpeg_compress_struct out{};
    out.err = jpeg_std_error(&error);
    jpeg_create_compress(&out);
    jpeg_stdio_dest(&out, file);
    out.image_width = static_cast<JDIMENSION>(width);
    out.image_height = static_cast<JDIMENSION>(height);
    out.input_components = 4;
    out.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&out);
    jpeg_set_colorspace(&out, JCS_YCCK);  // writes the Adobe marker that names the transform
    jpeg_set_quality(&out, 95, TRUE);
    jpeg_start_compress(&out, TRUE);
    jpeg_write_icc_profile(&out, reinterpret_cast<const JOCTET*>(profile.constData()),
                           static_cast<unsigned int>(profile.size()));
    while (out.next_scanline < out.image_height) {
        unsigned char* row = inks.data() + static_cast<size_t>(out.next_scanline) * width * 4;
        jpeg_write_scanlines(&out, &row, 1);
    }
    jpeg_finish_compress(&out);
    jpeg_destroy_compress(&out);
    return std::fclose(file) == 0;
}

TEST(CmykProfile, ConvertsThroughTheEmbeddedProfileLikeImageMagick) {
    QTemporaryDir dir;
    const QString picture = dir.filePath("picture.ppm"), srgb = dir.filePath("srgb.icc");
    ASSERT_TRUE(test::MakeTestPicture(67, 45, 3).save(picture, "PPM"));
    cmsHPROFILE srgbProfile = cmsCreate_sRGBProfile();
    ASSERT_TRUE(cmsSaveProfileToFile(srgbProfile, srgb.toLocal8Bit().constData()));
    cmsCloseProfile(srgbProfile);

    // Two profiles read in turn (a, b, a again): each file is converted through its own,
    // never through the one a previous file left behind.
    struct Case {
        const char* name;
        double gamma;
    };
    const Case cases[] = {{"a", 0.6}, {"b", 1.8}, {"a", 0.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString profile = dir.filePath(QStringLiteral("%1.icc").arg(c.name));
        const QString cmyk = dir.filePath(QStringLiteral("%1.jpg").arg(c.name));
        const QString reference = dir.filePath(QStringLiteral("%1.ppm").arg(c.name));
        ASSERT_TRUE(SaveCmykProfile(profile, c.gamma));
        // The pixels become CMYK by ImageMagick's formula and the profile is attached as is.
        ASSERT_TRUE(
            test::RunImageMagick({picture, "-colorspace", "CMYK", "-profile", profile, "-quality", "95", cmyk}));
        ASSERT_TRUE(test::RunImageMagick({cmyk, "-profile", srgb, "-depth", "8", reference}));

        const QImage ours = LoadImageByExtension(cmyk);
        const QImage expected = QImage(reference).convertToFormat(QImage::Format_BGR888);
        ASSERT_FALSE(expected.isNull());
        // ImageMagick converts at 16 bits; at 8 bits a few pixels where the profile's curves
        // are steepest land some steps apart, the rest within a step.
        EXPECT_LE(MaxChannelDifference(ours, expected), 10);
        EXPECT_LT(MeanChannelDifference(ours, expected), 1.0);
        EXPECT_EQ(ours.colorSpace(), QColorSpace(QColorSpace::SRgb));
        // The plain formula is far off for these profiles: the test would see a reader that
        // ignored them.
        EXPECT_GT(MeanChannelDifference(test::DecodeWithGmAsRgb(cmyk), expected), 10.0);
    }
    // Inks stored as YCCK convert through the profile as ImageMagick converts them.
    const QString ycck = dir.filePath("ycck.jpg");
    ASSERT_TRUE(SaveAsYcck(dir.filePath("b.jpg"), ycck, test::ReadBytes(dir.filePath("b.icc"))));
    const QString ycckReference = dir.filePath("ycck.ppm");
    ASSERT_TRUE(test::RunImageMagick({ycck, "-profile", srgb, "-depth", "8", ycckReference}));
    const QImage fromYcck = LoadImageByExtension(ycck);
    const QImage expected = QImage(ycckReference).convertToFormat(QImage::Format_BGR888);
    EXPECT_EQ(fromYcck.colorSpace(), QColorSpace(QColorSpace::SRgb));
    EXPECT_LE(MaxChannelDifference(fromYcck, expected), 10);
    EXPECT_LT(MeanChannelDifference(fromYcck, expected), 1.0);

    // A file without a profile claims no colour space, even when read into the same frame.
    const QString plain = dir.filePath("plain.jpg");
    ASSERT_TRUE(test::RunImageMagick({picture, "-colorspace", "CMYK", plain}));
    QImage frame = LoadImageByExtension(dir.filePath("a.jpg"));
    LoadImageByExtension(plain, frame);
    EXPECT_FALSE(frame.colorSpace().isValid());
}

}  // namespace
}  // namespace tolvane::imaging
