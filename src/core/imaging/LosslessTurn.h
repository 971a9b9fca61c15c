#pragma once
// Quarter turns and mirrors of a JPEG done on its DCT coefficients (libjpeg-turbo's
// transformer), without decoding and encoding again: no generation loss, and the file keeps
// its own quality and chroma layout.

#include <QByteArray>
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

// `jpeg` turned in the DCT domain, with no marker segments copied (as a re-encoded output
// has none). nullopt when the data is not a colour (YCbCr) or grey JPEG, is larger than the
// limits, cannot be read, or the turn is not exact for its size (partial edge blocks that
// would have to move) and `partial` refuses that. `trimmed`, when given, says whether edge
// blocks were cut off. Each thread keeps its transformer and output buffer.
std::optional<QByteArray> TurnJpegLosslessly(Bytes jpeg, Turn turn, const DecodeLimits& limits,
                                             PartialBlocks partial = PartialBlocks::Refuse, bool* trimmed = nullptr);

}  // namespace tolvane::imaging
