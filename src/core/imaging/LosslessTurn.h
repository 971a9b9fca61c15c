#pragma once
// Quarter turns and mirrors of a JPEG done on its DCT coefficients (libjpeg-turbo's
// transformer), without decoding and encoding again: no generation loss, and the file keeps
// its own quality and chroma layout.

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

#include "core/imaging/codecs/Codec.h"

namespace tolvane::imaging {

// The eight ways to turn and mirror a picture onto itself.
enum class Turn {
    None,
    MirrorHorizontal,  // pixel (x, y) goes to (W - 1 - x, y)
    MirrorVertical,    // pixel (x, y) goes to (x, H - 1 - y)
    Transpose,         // across the top-left to bottom-right diagonal
    Transverse,        // across the top-right to bottom-left diagonal
    Clockwise,         // a quarter turn clockwise
    Half,
    Anticlockwise,  // a quarter turn anticlockwise
};

// `first`, then `then`, as one turn.
Turn Compose(Turn first, Turn then);

// The turn that stands a photo with this EXIF orientation upright (None for 1 or out of range).
Turn UprightTurn(int orientation);

// A rotation by a multiple of 90 degrees (anticlockwise, any sign) as a turn; nullopt for
// any other angle.
std::optional<Turn> QuarterTurnOf(double anticlockwiseDegrees);

// What a turn that is not exact for the picture's size does with the partial edge blocks.
enum class PartialBlocks {
    Refuse,  // no lossless turn: the caller re-encodes the pixels
    Trim,    // the partial blocks are cut off (the picture loses up to 15 pixels per side)
};

// The part of the turned picture to keep, given its size: what a crop step would cut from the
// pixels. Empty (a null QRect) keeps the whole picture.
using CropFor = std::function<QRect(QSize turned)>;

// `jpeg` turned in the DCT domain, with no marker segments copied (as a re-encoded output
// has none). nullopt when the data is not a colour (YCbCr) or grey JPEG, is larger than the
// limits, cannot be read, or the turn is not exact for its size (partial edge blocks that
// would have to move) and `partial` refuses that. `trimmed`, when given, says whether edge
// blocks were cut off. Each thread keeps its transformer and output buffer.
std::optional<QByteArray> TurnJpegLosslessly(Bytes jpeg, Turn turn, const DecodeLimits& limits,
                                             PartialBlocks partial = PartialBlocks::Refuse, bool* trimmed = nullptr);

// Why a crop could not be done in the DCT domain.
enum class CropMiss {
    None,
    OffGrid,  // the part's left or top edge does not lie on the block grid
    Other,    // not a JPEG the transformer takes, an inexact turn, a damaged file
};

// `jpeg` turned exactly (never trimmed) and then cut to `crop(turned size)` in the DCT
// domain, like jpegtran -perfect -crop: the part's left and top edges must lie on the
// turned picture's block grid (8 or 16 pixels); its right and bottom edges may lie anywhere.
// nullopt otherwise, with `miss` (when given) saying why. An exception thrown by `crop`
// passes through. `gridSize`, when given, receives the block grid of the turned picture.
std::optional<QByteArray> CropJpegLosslessly(Bytes jpeg, Turn turn, const CropFor& crop, const DecodeLimits& limits,
                                             CropMiss* miss = nullptr, QSize* gridSize = nullptr);

}  // namespace tolvane::imaging
