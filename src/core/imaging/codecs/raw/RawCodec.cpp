// Camera RAW through LibRaw. Opening a file reads its metadata only; a full decode develops
// the sensor data with the camera's white balance into 8-bit sRGB, turned as the camera
// recorded. The embedded preview (the camera's own JPEG, usually) is what headers and
// thumbnails use, so listing a folder never develops a picture.

#include <libraw/libraw.h>

#include <memory>
#include <string>

#include "core/imaging/Orientation.h"
#include "core/imaging/codecs/Codecs.h"
#include "core/imaging/codecs/RgbOrder.h"

namespace tolvane::imaging {

namespace {

std::unique_ptr<LibRaw> Open(Bytes data) {
    auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
    // LibRaw only reads the buffer, though its signature does not say so.
    const int result = raw->open_buffer(const_cast<std::uint8_t*>(data.data()), data.size());
    if (result != LIBRAW_SUCCESS)
        throw CodecError(std::string("not a camera RAW file LibRaw knows, or a damaged one (LibRaw: ") +
                         libraw_strerror(result) + ")");
    return raw;
}

void Check(int result, const char* what) {
    if (result != LIBRAW_SUCCESS) throw CodecError(std::string(what) + " (LibRaw: " + libraw_strerror(result) + ")");
}

// LibRaw's flip code as an EXIF orientation.
int OrientationOfFlip(int flip) {
    switch (flip) {
        case 3:
            return 3;
        case 5:
            return 8;
        case 6:
            return 6;
        default:
            return 1;
    }
}

struct ProcessedDeleter {
    void operator()(libraw_processed_image_t* image) const { LibRaw::dcraw_clear_mem(image); }
};

// An 8-bit RGB or grey bitmap from LibRaw into the working image.
void CopyBitmap(const libraw_processed_image_t& bitmap, QImage& target, const DecodeLimits& limits) {
    if (bitmap.type != LIBRAW_IMAGE_BITMAP || bitmap.bits != 8 || (bitmap.colors != 3 && bitmap.colors != 1))
        throw CodecError("LibRaw delivered an image of an unexpected layout");
    const int width = bitmap.width;
    const int height = bitmap.height;
    CheckDimensions(width, height, limits);
    if (std::uint64_t(width) * std::uint64_t(height) * std::uint64_t(bitmap.colors) > bitmap.data_size)
        throw CodecError("LibRaw delivered fewer pixels than its image holds");
    PrepareImage(target, width, height, QImage::Format_BGR888, limits);
    const std::size_t row = std::size_t(width) * std::size_t(bitmap.colors);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = bitmap.data + row * std::size_t(y);
        std::uint8_t* out = target.scanLine(y);
        if (bitmap.colors == 3) {
            SwapRedAndBlue(in, out, width);
        } else {
            for (int x = 0; x < width; ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = in[x];
        }
    }
}

}  // namespace

ImageInfo ProbeRaw(Bytes data) {
    const std::unique_ptr<LibRaw> raw = Open(data);
    const libraw_image_sizes_t& sizes = raw->imgdata.sizes;
    ImageInfo info{sizes.width, sizes.height, 24};
    if (sizes.flip & 4) std::swap(info.width, info.height);
    return info;
}

void DecodeRaw(Bytes data, QImage& target, const DecodeLimits& limits) {
    const std::unique_ptr<LibRaw> raw = Open(data);
    CheckDimensions(raw->imgdata.sizes.raw_width, raw->imgdata.sizes.raw_height, limits);
    CheckDimensions(raw->imgdata.sizes.width, raw->imgdata.sizes.height, limits);
    libraw_output_params_t& params = raw->imgdata.params;
    params.use_camera_wb = 1;
    params.output_color = 1;  // sRGB
    params.output_bps = 8;
    Check(raw->unpack(), "the RAW data is damaged or cut short");
    Check(raw->dcraw_process(), "the RAW data cannot be developed");
    int error = LIBRAW_SUCCESS;
    const std::unique_ptr<libraw_processed_image_t, ProcessedDeleter> image(raw->dcraw_make_mem_image(&error));
    if (!image) Check(error == LIBRAW_SUCCESS ? LIBRAW_UNSPECIFIED_ERROR : error, "the RAW image cannot be made");
    CopyBitmap(*image, target, limits);
}

bool DecodeRawPreview(Bytes data, QImage& target, const DecodeLimits& limits) {
    const std::unique_ptr<LibRaw> raw = Open(data);
    if (raw->unpack_thumb() != LIBRAW_SUCCESS) return false;
    int error = LIBRAW_SUCCESS;
    const std::unique_ptr<libraw_processed_image_t, ProcessedDeleter> thumb(raw->dcraw_make_mem_thumb(&error));
    if (!thumb) return false;
    if (thumb->type == LIBRAW_IMAGE_JPEG)
        DecodeJpeg(Bytes(thumb->data, thumb->data_size), target, limits);
    else
        CopyBitmap(*thumb, target, limits);
    if (const int orientation = OrientationOfFlip(raw->imgdata.sizes.flip); orientation != 1)
        target = TurnUpright(target, orientation);
    return true;
}

}  // namespace tolvane::imaging
