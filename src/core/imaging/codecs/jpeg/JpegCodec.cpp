// JPEG decoding and encoding through libjpeg-turbo.
//
// libjpeg reports fatal errors through a callback that must not return; ours longjmps back
// into a small function that holds no C++ objects, and the caller turns the saved message
// into a CodecError. The (de)compressor structs are kept per thread: setting them up again
// for every file of a batch is wasted work.

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

// libjpeg's headers need <cstdio> first.
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <QColorSpace>
#include <cstdlib>

#include "core/imaging/codecs/Codecs.h"
#include "core/imaging/codecs/jpeg/CmykToRgb.h"

namespace tolvane::imaging {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void FailWithMessage(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings are silent, except the ones that mean part of the picture is missing: libjpeg
// would fill the rest with grey and carry on, and the user would get a half-grey result.
void OnMessage(j_common_ptr info, int level) {
    if (level >= 0) return;
    const int code = info->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) FailWithMessage(info);
    info->err->num_warnings++;
}

void InstallErrorManager(j_common_ptr info, ErrorManager& errors) {
    info->err = jpeg_std_error(&errors.base);
    errors.base.error_exit = FailWithMessage;
    errors.base.emit_message = OnMessage;
    errors.message[0] = '\0';
}

struct Decompressor {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    Decompressor() {
        InstallErrorManager(reinterpret_cast<j_common_ptr>(&info), errors);
        jpeg_create_decompress(&info);
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
};

struct Compressor {
    jpeg_compress_struct info{};
    ErrorManager errors{};
    Compressor() {
        InstallErrorManager(reinterpret_cast<j_common_ptr>(&info), errors);
        jpeg_create_compress(&info);
    }
    ~Compressor() { jpeg_destroy_compress(&info); }
};

// Everything the decode steps share, kept outside the frames that setjmp guards.
struct DecodeJob {
    Bytes data;
    QImage* target = nullptr;
    const DecodeLimits* limits = nullptr;
    std::vector<std::uint8_t>* cmykRow = nullptr;
    CmykToRgb* cmykToRgb = nullptr;
    bool cmyk = false;
    bool invertedCmyk = false;  // Adobe applications store CMYK inverted (0 = full ink)
    // The embedded ICC profile of a CMYK file (malloc'd by libjpeg; the caller frees it).
    JOCTET* profile = nullptr;
    unsigned int profileSize = 0;
    // A preview decode: the output need only cover the image fitted into this box.
    bool reduced = false;
    int minWidth = 0;
    int minHeight = 0;
    QSize* fullSize = nullptr;  // receives the stored size when set
};

// The size of a width x height image fitted into box (boxWidth x boxHeight), keeping its
// aspect ratio; it may be larger than the image when the box is. Plain integers only: it
// runs under a jump point.
void FitInto(std::int64_t width, std::int64_t height, std::int64_t boxWidth, std::int64_t boxHeight,
             std::int64_t& fitWidth, std::int64_t& fitHeight) {
    if (width * boxHeight <= boxWidth * height) {  // limited by the box's height
        fitHeight = boxHeight;
        fitWidth = std::max<std::int64_t>(1, width * boxHeight / height);
    } else {
        fitWidth = boxWidth;
        fitHeight = std::max<std::int64_t>(1, height * boxWidth / width);
    }
}

// Picks the smallest DCT scale M/8 whose output still covers the image fitted into the
// job's box, so reducing the result to that box never enlarges it. Each candidate's size
// comes from libjpeg itself, so the test uses the decoder's own rounding.
void ChooseReducedScale(Decompressor& d, const DecodeJob& job) {
    std::int64_t fitWidth = 0, fitHeight = 0;
    FitInto(d.info.image_width, d.info.image_height, std::max(job.minWidth, 1), std::max(job.minHeight, 1), fitWidth,
            fitHeight);
    d.info.scale_denom = 8;
    for (unsigned eighths = 1; eighths <= 8; ++eighths) {
        d.info.scale_num = eighths;
        jpeg_calc_output_dimensions(&d.info);
        if (d.info.output_width >= fitWidth && d.info.output_height >= fitHeight) return;
    }
}

// Reads the header, chooses the output colour space (and, for a preview, the scale) and
// computes the output size. Returns false on a libjpeg error.
// No C++ object with a destructor lives in this frame (longjmp would skip it).
bool ReadHeader(Decompressor& d, DecodeJob& job) {
    if (setjmp(d.errors.jump)) return false;
    jpeg_mem_src(&d.info, job.data.data(), static_cast<unsigned long>(job.data.size()));
    // The ICC profile travels in APP2 segments; only a CMYK file's is used, but which kind
    // the file is shows only once the header is read.
    jpeg_save_markers(&d.info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&d.info, TRUE);
    switch (d.info.jpeg_color_space) {
        case JCS_GRAYSCALE:
            d.info.out_color_space = JCS_GRAYSCALE;
            break;
        case JCS_YCbCr:
        case JCS_RGB:
            d.info.out_color_space = JCS_EXT_BGR;
            break;
        case JCS_CMYK:
        case JCS_YCCK:
            d.info.out_color_space = JCS_CMYK;
            job.cmyk = true;
            job.invertedCmyk = d.info.saw_Adobe_marker;
            jpeg_read_icc_profile(&d.info, &job.profile, &job.profileSize);
            break;
        default:
            ERREXIT(&d.info, JERR_CONVERSION_NOTIMPL);
    }
    // jpeg_read_header has put every setting back to its default, so a full decode on this
    // thread never inherits a preview's scale. A preview keeps the default upsampling and
    // transform: at 1/8 libjpeg upsamples plainly and transforms only the DC term anyway,
    // and at 1/4 and 1/2 the faster ones saved nothing measurable on 12-megapixel photos,
    // where reading the entropy-coded data is the cost that remains.
    if (job.reduced) ChooseReducedScale(d, job);
    // May fail too, so it runs under this jump point (one whose frame has returned must
    // never be jumped to).
    jpeg_calc_output_dimensions(&d.info);
    return true;
}

bool DecodePixels(Decompressor& d, DecodeJob& job) {
    if (setjmp(d.errors.jump)) return false;
    jpeg_start_decompress(&d.info);
    QImage& target = *job.target;
    const int width = static_cast<int>(d.info.output_width);
    while (d.info.output_scanline < d.info.output_height) {
        const int y = static_cast<int>(d.info.output_scanline);
        if (job.cmyk) {
            JSAMPROW row = job.cmykRow->data();
            jpeg_read_scanlines(&d.info, &row, 1);
            job.cmykToRgb->convertRow(job.cmykRow->data(), target.scanLine(y), width);
            continue;
        }
        JSAMPROW rows[16];
        const int count = std::min<int>({16, d.info.rec_outbuf_height, static_cast<int>(d.info.output_height) - y});
        for (int i = 0; i < count; ++i) rows[i] = target.scanLine(y + i);
        jpeg_read_scanlines(&d.info, rows, static_cast<JDIMENSION>(count));
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

// Resets the thread's decompressor whatever way the decode ends.
struct AbortOnExit {
    jpeg_decompress_struct& info;
    ~AbortOnExit() { jpeg_abort_decompress(&info); }
};

// Both decoders: the job says whether the output is full size or a preview.
void Decode(DecodeJob& job) {
    thread_local Decompressor d;
    thread_local std::vector<std::uint8_t> cmykRow;
    thread_local CmykToRgb cmykToRgb;
    AbortOnExit reset{d.info};
    job.cmykRow = &cmykRow;
    job.cmykToRgb = &cmykToRgb;
    QImage& target = *job.target;
    const DecodeLimits& limits = *job.limits;
    const bool headerRead = ReadHeader(d, job);
    const std::unique_ptr<JOCTET, decltype(&std::free)> profile(job.profile, &std::free);
    if (!headerRead)
        throw CodecError(std::string("the JPEG data is damaged or cut short (libjpeg: ") + d.errors.message + ")");
    // The stored size is checked, not the output's, even for a preview: libjpeg's working
    // memory follows it (a progressive file keeps every coefficient), and a file too large
    // to open is not shown as if it could be. The output is never larger.
    CheckDimensions(d.info.image_width, d.info.image_height, limits);
    if (job.fullSize)
        *job.fullSize = QSize(static_cast<int>(d.info.image_width), static_cast<int>(d.info.image_height));
    const int width = static_cast<int>(d.info.output_width);
    const int height = static_cast<int>(d.info.output_height);
    PrepareImage(target, width, height,
                 d.info.out_color_space == JCS_GRAYSCALE ? QImage::Format_Grayscale8 : QImage::Format_BGR888, limits);
    if (job.cmyk) {
        cmykRow.resize(static_cast<size_t>(width) * 4);
        cmykToRgb.prepare({job.profile, job.profile ? job.profileSize : 0u}, job.invertedCmyk);
        // Pixels converted through the file's profile are sRGB now, and say so, so that
        // nothing downstream pairs them with the CMYK profile again.
        if (cmykToRgb.throughProfile()) target.setColorSpace(QColorSpace::SRgb);
    }
    if (!DecodePixels(d, job)) {
        target = QImage();
        throw CodecError(std::string("the JPEG data is damaged or cut short (libjpeg: ") + d.errors.message + ")");
    }
}

}  // namespace

void DecodeJpeg(Bytes data, QImage& target, const DecodeLimits& limits) {
    DecodeJob job{data, &target, &limits};
    Decode(job);
}

void DecodeJpegScaled(Bytes data, QImage& target, const DecodeLimits& limits, int minWidth, int minHeight,
                      QSize* fullSize) {
    DecodeJob job{data, &target, &limits};
    job.fullSize = fullSize;
    job.reduced = true;
    job.minWidth = minWidth;
    job.minHeight = minHeight;
    Decode(job);
}

namespace {

struct EncodeJob {
    const QImage* image = nullptr;
    std::FILE* out = nullptr;
    int quality = 75;
    bool progressive = false;
};

bool CompressPixels(Compressor& c, EncodeJob& job) {
    if (setjmp(c.errors.jump)) return false;
    const QImage& image = *job.image;
    jpeg_stdio_dest(&c.info, job.out);
    c.info.image_width = static_cast<JDIMENSION>(image.width());
    c.info.image_height = static_cast<JDIMENSION>(image.height());
    c.info.input_components = 3;
    c.info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&c.info);  // 4:2:0, integer DCT, standard tables, baseline
    jpeg_set_quality(&c.info, job.quality, TRUE);
    if (job.progressive) jpeg_simple_progression(&c.info);
    jpeg_start_compress(&c.info, TRUE);
    while (c.info.next_scanline < c.info.image_height) {
        JSAMPROW rows[16];
        const int y = static_cast<int>(c.info.next_scanline);
        const int count = std::min(16, image.height() - y);
        for (int i = 0; i < count; ++i) rows[i] = const_cast<JSAMPROW>(image.constScanLine(y + i));
        jpeg_write_scanlines(&c.info, rows, static_cast<JDIMENSION>(count));
    }
    jpeg_finish_compress(&c.info);
    return true;
}

}  // namespace

void EncodeJpeg(const QImage& image, std::FILE* out, int quality, bool progressive) {
    if (image.width() > JPEG_MAX_DIMENSION || image.height() > JPEG_MAX_DIMENSION)
        throw CodecError("the image is too large for JPEG (at most 65500 pixels a side)");
    // JPEG has no bilevel or palette form: every image is written as 24-bit colour.
    const QImage bgr = BilevelOrBgr24(image, false);
    thread_local Compressor c;
    EncodeJob job{&bgr, out, std::clamp(quality, 1, 100), progressive};
    const bool ok = CompressPixels(c, job);
    if (!ok) {
        jpeg_abort_compress(&c.info);
        throw CodecError(std::string("libjpeg could not write the image (") + c.errors.message + ")");
    }
}

}  // namespace tolvane::imaging
