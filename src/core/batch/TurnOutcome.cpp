#include "core/batch/TurnOutcome.h"

namespace tolvane::batch {

TurnOutcome DescribeTurn(const imaging::JpegTurnAttempt& attempt, const imaging::EncodeOptions& encode) {
    TurnOutcome outcome;
    if (attempt.turned) {
        if (attempt.trimmed) outcome.note = QStringLiteral("turned without loss, partial edge blocks trimmed");
        return outcome;
    }
    // Not a JPEG the transformer takes at all (e.g. CMYK): an ordinary re-encode.
    if (!attempt.sourceQuality) return outcome;
    if (!encode.jpegQualityChosen) outcome.jpegQuality = attempt.sourceQuality;
    outcome.note = QStringLiteral("re-encoded at quality %1, no lossless turn possible")
                       .arg(outcome.jpegQuality.value_or(encode.jpegQuality));
    return outcome;
}

}  // namespace tolvane::batch
