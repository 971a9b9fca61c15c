/*
 * Turns crop parameters into the rectangle to keep, and cuts images to it. CropRefusal checks the
 * parameters for each mode, and CropRect calls it before anything else, throwing its text.
 * CropRect then works from the picture's size alone: it clips a Rectangle, sizes a Ratio or Size
 * part and places it by its anchor, and returns the whole picture for Trim. CropImage then swaps
 * in TrimRect, which reads the pixels.
 */
#include "core/imaging/ops/Crop.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstdint>

#include "core/common/Error.h"
#include "core/imaging/ops/PixelLayout.h"
#include "core/imaging/ops/Trim.h"

namespace tolvane::imaging::ops {

namespace {

// The largest size of `ratio` inside `picture`, at least 1 x 1.
QSize LargestInside(QSize picture, AspectRatio ratio) {
    // Cross-multiplying compares the picture's shape with the ratio without dividing, and 64 bits
    // hold any product of two ints. For example, 4000 x 2000 at 3:2 gives 8000 against 6000.
    const std::int64_t across = std::int64_t(picture.width()) * ratio.down;
    const std::int64_t down = std::int64_t(picture.height()) * ratio.across;
    if (across >= down) {  // wider than the ratio: the height decides
        // In that example the width is round(2000 * 3 / 2) = 3000, so the part is 3000 x 2000.
        const int width = detail::RoundHalfEven(double(picture.height()) * ratio.across / ratio.down);
        // The clamp keeps extreme ratios at 1 pixel or more. For example, 1:1000 on a 10 x 10
        // picture rounds to width 0 and becomes 1.
        return QSize(std::clamp(width, 1, picture.width()), picture.height());
    }
    const int height = detail::RoundHalfEven(double(picture.width()) * ratio.down / ratio.across);
    return QSize(picture.width(), std::clamp(height, 1, picture.height()));
}

}  // namespace

std::optional<AspectRatio> ParseAspectRatio(const QString& text) {
    // One to six digits per part keeps toInt well inside int. The parts are split by a colon, an x
    // or a slash, with optional spaces around them.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,6})\\s*[:x/]\\s*(\\d{1,6})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const AspectRatio ratio{match.captured(1).toInt(), match.captured(2).toInt()};
    // Digits alone still allow "0:5", which is refused here.
    if (ratio.across < 1 || ratio.down < 1) return std::nullopt;
    return ratio;
}

QString AspectRatioText(const AspectRatio& ratio) { return QStringLiteral("%1:%2").arg(ratio.across).arg(ratio.down); }

std::optional<QString> CropRefusal(const CropParams& params) {
    switch (params.mode) {
        case CropMode::Rectangle:
            if (params.x < 0 || params.y < 0)
                return QStringLiteral("The crop's corner (%1, %2) lies outside the picture.")
                    .arg(params.x)
                    .arg(params.y);
            // A Rectangle must also pass the size check of the Size mode.
            [[fallthrough]];
        case CropMode::Size:
            if (params.width < 1 || params.height < 1)
                return QStringLiteral("The crop needs a width and a height of at least 1 pixel (%1 x %2 given).")
                    .arg(params.width)
                    .arg(params.height);
            return std::nullopt;
        case CropMode::Ratio:
            if (params.ratio.across < 1 || params.ratio.down < 1)
                return QStringLiteral("The crop's aspect ratio %1 needs two parts of at least 1.")
                    .arg(AspectRatioText(params.ratio));
            return std::nullopt;
        case CropMode::Trim:
            if (params.tolerance < 0 || params.tolerance > kMaxTrimTolerance)
                return QStringLiteral("The trim's tolerance %1 lies outside 0 to %2.")
                    .arg(params.tolerance)
                    .arg(kMaxTrimTolerance);
            return std::nullopt;
    }
    // Reached only for a mode value that is none of the enumerators.
    return std::nullopt;
}

bool CutsByPosition(const CropParams& params) { return params.mode != CropMode::Trim; }

QRect CropRect(QSize picture, const CropParams& params) {
    if (const std::optional<QString> refusal = CropRefusal(params)) throw Error(*refusal);
    const QRect whole(QPoint(0, 0), picture);
    // This is a placeholder rectangle; CropImage replaces it with TrimRect.
    if (params.mode == CropMode::Trim) return whole;
    if (params.mode == CropMode::Rectangle) {
        // A rectangle that sticks out is shortened. For example, (900, 0, 200 x 100) on a 1000 x
        // 800 picture keeps (900, 0, 100 x 100).
        const QRect kept = QRect(params.x, params.y, params.width, params.height).intersected(whole);
        if (kept.isEmpty())
            throw Error(QStringLiteral("The crop (%1, %2, %3 x %4) lies outside the %5 x %6 picture.")
                            .arg(params.x)
                            .arg(params.y)
                            .arg(params.width)
                            .arg(params.height)
                            .arg(picture.width())
                            .arg(picture.height()));
        return kept;
    }
    // This skips the sizing, whose clamps need an upper bound of at least 1.
    if (picture.isEmpty()) return whole;
    const QSize size = params.mode == CropMode::Ratio ? LargestInside(picture, params.ratio)
                                                      : QSize(params.width, params.height).boundedTo(picture);
    // Crop has no position of its own for Custom, and it places the part with no margin.
    const Anchor anchor = params.anchor == Anchor::Custom ? Anchor::Center : params.anchor;
    return QRect(AnchoredOrigin(picture, size, anchor, Margin{}), size);
}

QImage CropImage(const QImage& image, const CropParams& params) {
    // A null image comes back before the parameters are checked, so it never throws.
    if (image.isNull()) return image;
    QRect kept = CropRect(image.size(), params);  // throws for a refused request
    if (params.mode == CropMode::Trim) kept = TrimRect(image, params.tolerance);
    // A part that covers the whole picture returns the image itself rather than a copy.
    if (kept == QRect(QPoint(0, 0), image.size())) return image;
    QImage cut = image.copy(kept);
    if (cut.isNull()) throw Error(QStringLiteral("Not enough memory to crop the picture."));
    return cut;
}

}  // namespace tolvane::imaging::ops
