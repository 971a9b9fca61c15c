// GIF decoding through giflib: the first frame, drawn at its offset onto a canvas of the
// logical screen size filled with the background colour, as an 8-bit palette image.
// A file without any frame is an error, never an empty or stale image.

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/imaging/codecs/Codecs.h"

namespace tolvane::imaging {

namespace {

// The bytes giflib reads from, and the cursor each read advances.
struct Input {
    Bytes data;
    size_t position = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
    auto* input = static_cast<Input*>(gif->UserData);
    if (length <= 0) return 0;
    // A read never goes past the end: it returns fewer bytes than asked near the end, and 0 once
    // all bytes are consumed.
    const size_t count = std::min(static_cast<size_t>(length), input->data.size() - input->position);
    std::memcpy(out, input->data.data() + input->position, count);
    input->position += count;
    return static_cast<int>(count);
}

std::string Describe(int error) {
    const char* text = GifErrorString(error);
    // giflib's text is appended only when it provides one for the code.
    return text ? std::string("the GIF data is damaged or cut short (giflib: ") + text + ")"
                : std::string("the GIF data is damaged or cut short");
}

// Closes the giflib handle on every exit, including throws from Fail. Fail reads gif->Error, so it
// is only called once the handle is open.
struct GifReader {
    GifFileType* gif = nullptr;
    ~GifReader() {
        int ignored = 0;
        if (gif) DGifCloseFile(gif, &ignored);
    }
    [[noreturn]] void Fail() const { throw CodecError(Describe(gif->Error)); }
};

// Skips extension blocks up to the first image descriptor and reads it.
void SeekFirstFrame(GifReader& reader) {
    // Extension records are skipped and the first image descriptor is read. Any other record type,
    // such as the trailer, means there is no frame.
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(reader.gif, &type) == GIF_ERROR) reader.Fail();
        if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(reader.gif) == GIF_ERROR) reader.Fail();
            return;
        }
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(reader.gif, &code, &block) == GIF_ERROR) reader.Fail();
            // All sub-blocks of an extension must be drained, until giflib returns a null block,
            // before the next record type can be read.
            while (block)
                if (DGifGetExtensionNext(reader.gif, &block) == GIF_ERROR) reader.Fail();
            continue;
        }
        throw CodecError("the GIF file holds no image");
    }
}

QVector<QRgb> TableOf(const ColorMapObject* map) {
    QVector<QRgb> table;
    if (!map) {  // no colour table at all: show the indexes as grey levels
        for (int i = 0; i < 256; ++i) table.append(qRgb(i, i, i));
        return table;
    }
    for (int i = 0; i < map->ColorCount; ++i)
        table.append(qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
    return table;
}

}  // namespace

void DecodeGif(Bytes data, QImage& target, const DecodeLimits& limits) {
    Input input{data};
    GifReader reader;
    int error = 0;
    reader.gif = DGifOpen(&input, ReadFromMemory, &error);
    if (!reader.gif)
        throw CodecError(error == D_GIF_ERR_NOT_GIF_FILE ? std::string("not a GIF file") : Describe(error));
    SeekFirstFrame(reader);
    GifFileType* gif = reader.gif;
    const GifImageDesc& frame = gif->Image;
    // The frame is checked against the limits before anything is allocated.
    if (frame.Width <= 0 || frame.Height <= 0) throw CodecError("the GIF frame has no size");
    CheckDimensions(frame.Width, frame.Height, limits);
    // A screen of 0 x 0 occurs in the wild; the frame's extent serves instead.
    int width = gif->SWidth, height = gif->SHeight;
    if (width <= 0 || height <= 0) {
        // Example: a 0 x 0 screen with a 20 x 30 frame at (10, 5) gives a 30 x 35 canvas.
        width = frame.Left + frame.Width;
        height = frame.Top + frame.Height;
    }
    PrepareImage(target, width, height, QImage::Format_Indexed8, limits);
    try {
        const std::uint8_t background =
            gif->SColorMap ? static_cast<std::uint8_t>(gif->SBackGroundColor) : std::uint8_t(0);
        // The whole canvas is filled so that areas outside the frame show the background.
        for (int y = 0; y < height; ++y) std::memset(target.scanLine(y), background, static_cast<size_t>(width));

        std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
        const int visibleLeft = std::min(frame.Left, width);
        // Clips the frame to the canvas. On a 100-wide canvas, a frame at Left 90 of width 20
        // gives visibleLeft 90 and visibleWidth 10; a frame left of 120 gives width 0.
        const int visibleWidth = std::max(0, std::min(frame.Left + frame.Width, width) - visibleLeft);
        auto readRow = [&](int frameRow) {
            // Every row is still read from giflib even when it is off the canvas, so the decoder
            // stays in step.
            if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) reader.Fail();
            const int y = frame.Top + frameRow;
            if (y < height && visibleWidth > 0)
                std::memcpy(target.scanLine(y) + visibleLeft, line.data(), static_cast<size_t>(visibleWidth));
        };
        if (frame.Interlace) {
            // The four interlace passes store rows 0, 8, 16…, then 4, 12…, then 2, 6…, then 1, 3,
            // 5…. Each row read is placed at its frame row.
            static constexpr int kStart[] = {0, 4, 2, 1};
            static constexpr int kStep[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int row = kStart[pass]; row < frame.Height; row += kStep[pass]) readRow(row);
        } else {
            for (int row = 0; row < frame.Height; ++row) readRow(row);
        }

        // A local colour table takes precedence over the global one.
        QVector<QRgb> table = TableOf(frame.ColorMap ? frame.ColorMap : gif->SColorMap);
        // Indexes beyond a short table must still name a colour.
        int highest = 0;
        // Finds the highest index on the canvas, stopping early once 255 is seen. With a 4-entry
        // table and a highest index of 9, six black entries are appended.
        for (int y = 0; y < height && highest < 255; ++y) {
            const std::uint8_t* row = target.constScanLine(y);
            highest = std::max<int>(highest, *std::max_element(row, row + width));
        }
        while (table.size() <= highest) table.append(qRgb(0, 0, 0));
        target.setColorTable(table);
    } catch (...) {
        // On any failure, the target is left as a null image instead of a partial one, and the
        // error is rethrown.
        target = QImage();
        throw;
    }
}

ImageInfo ProbeGif(Bytes head) {
    // The six-byte signature comes first; shorter input asks the caller for more.
    if (head.size() < 6) throw NeedMoreData();
    if (std::memcmp(head.data(), "GIF87a", 6) != 0 && std::memcmp(head.data(), "GIF89a", 6) != 0)
        throw CodecError("not a GIF file");
    auto need = [&](size_t end) {
        if (end > head.size()) throw NeedMoreData();
    };
    auto u16 = [&](size_t at) { return int(head[at]) | (int(head[at + 1]) << 8); };
    need(13);
    // Screen width and height are little-endian 16-bit values at offsets 6 and 8.
    const int width = u16(6), height = u16(8);
    if (width > 0 && height > 0) return ImageInfo{width, height, 8};
    // No screen size: the decoder uses the first frame's extent, so find it.
    size_t at = 13;
    // Bit 0x80 flags a global colour table of 3 * 2^(n+1) bytes, where n is the low three bits.
    // For example, n = 7 skips 768 bytes.
    if (head[10] & 0x80) at += 3u * (2u << (head[10] & 7));
    for (;;) {
        need(at + 1);
        const std::uint8_t introducer = head[at];
        // An image descriptor holds left, top, width and height at +1, +3, +5 and +7. The reported
        // size is its right and bottom edge, matching the decoder's fallback canvas.
        if (introducer == ',') {
            need(at + 9);
            const int right = u16(at + 1) + u16(at + 5), bottom = u16(at + 3) + u16(at + 7);
            if (u16(at + 5) == 0 || u16(at + 7) == 0) throw CodecError("the GIF frame has no size");
            return ImageInfo{right, bottom, 8};
        }
        if (introducer != '!') throw CodecError("the GIF file holds no image");
        // Skips the '!' introducer and the extension label byte.
        at += 2;
        for (;;) {  // sub-blocks up to the terminator
            need(at + 1);
            const size_t length = head[at];
            // Each sub-block is a length byte followed by that many data bytes; a length of 0 ends
            // the extension.
            at += 1 + length;
            if (length == 0) break;
        }
    }
}

}  // namespace tolvane::imaging
