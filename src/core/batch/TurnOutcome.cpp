/*
 * Turns the result of a lossless JPEG turn or crop attempt into a row's outcome. An exact result
 * sets no quality. A failed attempt on a JPEG whose quality was read keeps the source's quality
 * unless the user chose one, and the note says which quality was used.
 */
#include "core/batch/TurnOutcome.h"

namespace tolvane::batch {

TurnOutcome DescribeTurn(const imaging::JpegTurnAttempt& attempt, const imaging::EncodeOptions& encode) {
    TurnOutcome outcome;
    if (attempt.turned) {
        if (attempt.trimmed) outcome.note = QStringLiteral("turned without loss, partial edge blocks trimmed");
        // An exact turn with nothing trimmed leaves the note empty.
        return outcome;
    }
    // Not a JPEG the transformer takes at all (e.g. CMYK): an ordinary re-encode.
    if (!attempt.sourceQuality) return outcome;
    if (!encode.jpegQualityChosen) outcome.jpegQuality = attempt.sourceQuality;
    outcome.note = QStringLiteral("re-encoded at quality %1, no lossless turn possible")
                       .arg(outcome.jpegQuality.value_or(encode.jpegQuality));
    return outcome;
}

TurnOutcome DescribeCrop(const imaging::JpegTurnAttempt& attempt, const imaging::EncodeOptions& encode) {
    TurnOutcome outcome;
    if (attempt.turned) {
        outcome.note = QStringLiteral("cropped without re-encoding");
        return outcome;
    }
    if (!attempt.sourceQuality) return outcome;
    if (!encode.jpegQualityChosen) outcome.jpegQuality = attempt.sourceQuality;
    const int quality = outcome.jpegQuality.value_or(encode.jpegQuality);
    if (attempt.cropMiss == imaging::CropMiss::OffGrid) {
        const QSize grid = attempt.cropGrid;
        // A square grid of 8 by 8 reads "8-pixel"; a grid of 16 by 8 reads "16 x 8 pixel".
        const QString blocks = grid.width() == grid.height()
                                   ? QStringLiteral("%1-pixel").arg(grid.width())
                                   : QStringLiteral("%1 x %2 pixel").arg(grid.width()).arg(grid.height());
        outcome.note = QStringLiteral("re-encoded at quality %1, the crop's left or top edge is off the %2 block grid")
                           .arg(quality)
                           .arg(blocks);
    } else {
        outcome.note = QStringLiteral("re-encoded at quality %1, no lossless crop possible").arg(quality);
    }
    return outcome;
}

}  // namespace tolvane::batch
