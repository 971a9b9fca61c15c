/*
 * Holds shared helpers for the image operations. The rounding helpers turn doubles into ints,
 * saturating at the int range. CheckResultSize refuses result sizes below 1 x 1 or above
 * PixelLimit. MakeLike applies that check and then allocates an uninitialised image in the
 * source's format, carrying over its colour table and resolution.
 */
#include "core/imaging/ops/PixelLayout.h"

#include <climits>
#include <cmath>

#include "core/common/Error.h"
#include "core/imaging/ImageFiles.h"

namespace tolvane::imaging::ops::detail {

namespace {

int ClampToInt(double value) {
    // NaN gives 0, and values beyond the int range saturate, because converting such a double to
    // int directly is undefined.
    if (std::isnan(value)) return 0;
    if (value >= double(INT_MAX)) return INT_MAX;
    if (value <= double(INT_MIN)) return INT_MIN;
    return int(value);
}

}  // namespace

// nearbyint follows the current rounding mode, which is round-to-nearest-even unless
// somebody changed it; rint-style rounding is what "halves to even" means.
int RoundHalfEven(double value) { return ClampToInt(std::nearbyint(value)); }

int WholePart(double value) { return ClampToInt(std::trunc(value)); }

void CheckResultSize(QSize size) {
    const std::int64_t pixels = std::int64_t(size.width()) * size.height();
    // The product is taken in 64 bits: 50000 x 50000 is 2.5 billion, which would overflow int
    // before the limit test.
    if (size.width() < 1 || size.height() < 1 || pixels > PixelLimit())
        throw Error(QStringLiteral("The resulting image of %1 x %2 pixels is larger than the limit of %3 pixels.")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(PixelLimit()));
}

QImage MakeLike(const QImage& like, QSize size) {
    CheckResultSize(size);
    QImage result(size, like.format());
    if (result.isNull())
        throw Error(
            QStringLiteral("Not enough memory for an image of %1 x %2 pixels.").arg(size.width()).arg(size.height()));
    // The palette is copied only when the source has one, so indexed results keep their colours.
    if (!like.colorTable().isEmpty()) result.setColorTable(like.colorTable());
    result.setDotsPerMeterX(like.dotsPerMeterX());
    result.setDotsPerMeterY(like.dotsPerMeterY());
    return result;
}

}  // namespace tolvane::imaging::ops::detail
