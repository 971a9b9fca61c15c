#pragma once
// What became of a JPEG that a run only turns (or crops): turned without loss, turned with its partial
// edge blocks trimmed, or re-encoded from its pixels. A re-encode keeps the source's own
// quality unless the user chose one, so a turn never silently lowers a photo's quality; the
// row then says what was done.

#include <QString>
#include <optional>

#include "core/imaging/ImageFiles.h"

namespace tolvane::batch {

struct TurnOutcome {
    std::optional<int> jpegQuality;  // the quality to re-encode at, instead of the run's
    QString note;                    // for the row; empty when the turn was exact
};

TurnOutcome DescribeTurn(const imaging::JpegTurnAttempt& attempt, const imaging::EncodeOptions& encode);

// The same for a crop (after a turn or not): whether the part was cut without re-encoding,
// and when not, why, since a corner a few pixels off the block grid is easy to miss.
TurnOutcome DescribeCrop(const imaging::JpegTurnAttempt& attempt, const imaging::EncodeOptions& encode);

}  // namespace tolvane::batch
