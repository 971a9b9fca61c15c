#include "core/imaging/LosslessTurn.h"

#include <turbojpeg.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace tolvane::imaging {

namespace {

// A turn as the 2 x 2 matrix it applies to coordinates about the centre, y pointing down:
// (x, y) -> (a x + b y, c x + d y).
struct Matrix {
    int a, b, c, d;
    bool operator==(const Matrix&) const = default;
};

constexpr Matrix kMatrices[] = {
    {1, 0, 0, 1},    // None
    {-1, 0, 0, 1},   // MirrorHorizontal
    {1, 0, 0, -1},   // MirrorVertical
    {0, 1, 1, 0},    // Transpose
    {0, -1, -1, 0},  // Transverse
    {0, -1, 1, 0},   // Clockwise: right (1, 0) goes down (0, 1)
    {-1, 0, 0, -1},  // Half
    {0, 1, -1, 0},   // Anticlockwise
};

Matrix MatrixOf(Turn turn) { return kMatrices[static_cast<int>(turn)]; }

int TransformOp(Turn turn) {
    switch (turn) {
        case Turn::None:
            return TJXOP_NONE;
        case Turn::MirrorHorizontal:
            return TJXOP_HFLIP;
        case Turn::MirrorVertical:
            return TJXOP_VFLIP;
        case Turn::Transpose:
            return TJXOP_TRANSPOSE;
        case Turn::Transverse:
            return TJXOP_TRANSVERSE;
        case Turn::Clockwise:
            return TJXOP_ROT90;
        case Turn::Half:
            return TJXOP_ROT180;
        case Turn::Anticlockwise:
            return TJXOP_ROT270;
    }
    return TJXOP_NONE;
}

// Whether the turn moves no partial edge block (one cut by the right or bottom edge of a
// size that is not a whole number of blocks) to where a block must be whole: the test of
// libjpeg's own "perfect" option, made before any coefficient is read.
bool IsExact(Turn turn, int width, int height, int subsampling) {
    if (subsampling < 0 || subsampling >= TJ_NUMSAMP) return false;
    const bool wholeColumns = width % tjMCUWidth[subsampling] == 0;
    const bool wholeRows = height % tjMCUHeight[subsampling] == 0;
    switch (turn) {
        case Turn::None:
        case Turn::Transpose:
            return true;
        case Turn::MirrorHorizontal:
        case Turn::Anticlockwise:
            return wholeColumns;
        case Turn::MirrorVertical:
        case Turn::Clockwise:
            return wholeRows;
        case Turn::Transverse:
        case Turn::Half:
            return wholeColumns && wholeRows;
    }
    return false;
}

// The thread's transformer and the buffer it writes into, grown as needed and kept: a
// fresh buffer for every 12-megapixel photo would cost more in first-touch page faults
// than the transform saves.
struct Transformer {
    tjhandle handle = tjInitTransform();
    unsigned char* buffer = nullptr;
    unsigned long capacity = 0;
    ~Transformer() {
        tjFree(buffer);
        if (handle) tjDestroy(handle);
    }
};

}  // namespace

Turn Compose(Turn first, Turn then) {
    const Matrix f = MatrixOf(first), t = MatrixOf(then);
    const Matrix product{t.a * f.a + t.b * f.c, t.a * f.b + t.b * f.d, t.c * f.a + t.d * f.c, t.c * f.b + t.d * f.d};
    for (int i = 0; i < 8; ++i)
        if (kMatrices[i] == product) return static_cast<Turn>(i);
    return Turn::None;  // unreachable: the eight form a group
}

Turn UprightTurn(int orientation) {
    switch (orientation) {
        case 2:
            return Turn::MirrorHorizontal;
        case 3:
            return Turn::Half;
        case 4:
            return Turn::MirrorVertical;
        case 5:
            return Turn::Transpose;
        case 6:
            return Turn::Clockwise;
        case 7:
            return Turn::Transverse;
        case 8:
            return Turn::Anticlockwise;
        default:
            return Turn::None;
    }
}

std::optional<Turn> QuarterTurnOf(double anticlockwiseDegrees) {
    const double turn = std::fmod(anticlockwiseDegrees, 360.0);
    const double normal = turn < 0 ? turn + 360.0 : turn;
    if (normal == 0.0) return Turn::None;
    if (normal == 90.0) return Turn::Anticlockwise;
    if (normal == 180.0) return Turn::Half;
    if (normal == 270.0) return Turn::Clockwise;
    return std::nullopt;
}

namespace {

struct Header {
    int width = 0, height = 0, subsampling = 0;
};

// The transformer of this thread and the header of `jpeg`; nullopt when the transformer
// cannot take the data (not a colour or grey JPEG, larger than the limits, unreadable).
std::optional<Header> ReadHeader(Transformer& t, Bytes jpeg, const DecodeLimits& limits) {
    if (!t.handle) return std::nullopt;
    Header header;
    int colorspace = 0;
    if (tjDecompressHeader3(t.handle, jpeg.data(), static_cast<unsigned long>(jpeg.size()), &header.width,
                            &header.height, &header.subsampling, &colorspace) != 0)
        return std::nullopt;
    if (colorspace != TJCS_YCbCr && colorspace != TJCS_GRAY)
        return std::nullopt;  // CMYK is turned into RGB by the pixel path; keep outputs alike
    if (header.subsampling < 0 || header.subsampling >= TJ_NUMSAMP) return std::nullopt;
    try {
        CheckDimensions(header.width, header.height, limits);
    } catch (const CodecError&) {
        return std::nullopt;  // the pixel path reports it
    }
    return header;
}

// Runs one transform into the thread's buffer; nullopt when the library refuses it.
std::optional<QByteArray> RunTransform(Transformer& t, Bytes jpeg, const Header& header, tjtransform transform) {
    // The largest output this image can give (its sides swapped or not), so the library
    // need not grow the buffer. Pages are touched only as they are written.
    const int side = std::max(header.width, header.height);
    const unsigned long needed = tjBufSize(side, side, header.subsampling);
    if (needed != static_cast<unsigned long>(-1) && t.capacity < needed) {
        tjFree(t.buffer);
        t.buffer = tjAlloc(static_cast<int>(std::min<unsigned long>(needed, INT_MAX)));
        t.capacity = t.buffer ? needed : 0;
        if (!t.buffer) return std::nullopt;
    }
    unsigned char* given = t.buffer;
    unsigned long size = t.capacity;
    // Without TJFLAG_NOREALLOC the library would still grow the buffer when needed; it then
    // hands back a new one and leaves ours to us.
    const int status =
        tjTransform(t.handle, jpeg.data(), static_cast<unsigned long>(jpeg.size()), 1, &t.buffer, &size, &transform, 0);
    if (t.buffer != given) {
        tjFree(given);
        t.capacity = size;
        if (status != 0) {  // the size of a failed output says nothing of the buffer's
            tjFree(t.buffer);
            t.buffer = nullptr;
            t.capacity = 0;
        }
    }
    if (status != 0 || !t.buffer) return std::nullopt;  // not exact for this size, or damaged: the pixel path decides
    return QByteArray(reinterpret_cast<const char*>(t.buffer), static_cast<qsizetype>(size));
}

bool SwapsSides(Turn turn) {
    return turn == Turn::Transpose || turn == Turn::Transverse || turn == Turn::Clockwise ||
           turn == Turn::Anticlockwise;
}

Transformer& ThreadTransformer() {
    thread_local Transformer t;
    return t;
}

}  // namespace

std::optional<QByteArray> TurnJpegLosslessly(Bytes jpeg, Turn turn, const DecodeLimits& limits, PartialBlocks partial,
                                             bool* trimmed) {
    if (trimmed) *trimmed = false;
    Transformer& t = ThreadTransformer();
    const std::optional<Header> header = ReadHeader(t, jpeg, limits);
    if (!header) return std::nullopt;
    const int subsampling = header->subsampling;
    const bool exact = IsExact(turn, header->width, header->height, subsampling);
    if (!exact && partial == PartialBlocks::Refuse) return std::nullopt;
    // A side shorter than one block has nothing whole to keep: the transformer would move the
    // partial block instead of cutting it.
    if (!exact && (header->width < tjMCUWidth[subsampling] || header->height < tjMCUHeight[subsampling]))
        return std::nullopt;
    tjtransform transform{};
    transform.op = TransformOp(turn);
    transform.options = (exact ? TJXOPT_PERFECT : TJXOPT_TRIM) | TJXOPT_COPYNONE;
    std::optional<QByteArray> turned = RunTransform(t, jpeg, *header, transform);
    if (turned && trimmed) *trimmed = !exact;
    return turned;
}

std::optional<QByteArray> CropJpegLosslessly(Bytes jpeg, Turn turn, const CropFor& crop, const DecodeLimits& limits,
                                             CropMiss* miss, QSize* gridSize) {
    const auto missed = [miss](CropMiss why) -> std::optional<QByteArray> {
        if (miss) *miss = why;
        return std::nullopt;
    };
    if (miss) *miss = CropMiss::None;
    Transformer& t = ThreadTransformer();
    const std::optional<Header> header = ReadHeader(t, jpeg, limits);
    if (!header || !IsExact(turn, header->width, header->height, header->subsampling)) return missed(CropMiss::Other);
    const bool swaps = SwapsSides(turn);
    const QSize turned = swaps ? QSize(header->height, header->width) : QSize(header->width, header->height);
    const QRect whole(QPoint(0, 0), turned);
    const QRect part = crop ? crop(turned) : QRect();
    const int blockWidth = tjMCUWidth[header->subsampling], blockHeight = tjMCUHeight[header->subsampling];
    // The transformer checks the corner against the source's blocks while the coefficients
    // move in the turned picture's blocks: after a turn that swaps the sides the corner has to
    // lie on both grids (blocks are 8 or 16 pixels, so the larger one is both).
    const int larger = std::max(blockWidth, blockHeight);
    const QSize grid = swaps ? QSize(larger, larger) : QSize(blockWidth, blockHeight);
    if (gridSize) *gridSize = grid;
    tjtransform transform{};
    transform.op = TransformOp(turn);
    transform.options = TJXOPT_PERFECT | TJXOPT_COPYNONE;
    if (!part.isNull() && part != whole) {
        if (part.isEmpty() || !whole.contains(part)) return missed(CropMiss::Other);
        if (part.x() % grid.width() || part.y() % grid.height()) return missed(CropMiss::OffGrid);
        transform.options |= TJXOPT_CROP;
        transform.r = tjregion{part.x(), part.y(), part.width(), part.height()};
    }
    std::optional<QByteArray> result = RunTransform(t, jpeg, *header, transform);
    if (!result) return missed(CropMiss::Other);
    // The transformer rounds a corner off the grid down instead of failing: a result of another
    // size is not the part asked for.
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    const QSize wanted = part.isNull() ? turned : part.size();
    if (tjDecompressHeader3(t.handle, reinterpret_cast<const unsigned char*>(result->constData()),
                            static_cast<unsigned long>(result->size()), &width, &height, &subsampling,
                            &colorspace) != 0 ||
        QSize(width, height) != wanted)
        return missed(CropMiss::Other);
    return result;
}

}  // namespace tolvane::imaging
