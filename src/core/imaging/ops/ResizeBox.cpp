/*
 * Works out target sizes for the box modes Fit, Fill, LongSide and ShortSide, which scale both
 * sides by one factor so the aspect ratio holds. BoxTarget first rejects sizes below 1 through
 * ResizeRefusal, then picks which side sets the scale. It falls back to the source size when the
 * result would enlarge and the request shrinks only. FillCut then gives the centred rectangle that
 * trims a Fill result to the box, and mode names for settings and messages come from
 * kBoxModeNames.
 */
#include "core/imaging/ops/ResizeBox.h"

#include <algorithm>
#include <cstdint>

#include "core/common/Error.h"
#include "core/imaging/ops/PixelLayout.h"

namespace tolvane::imaging::ops {

namespace {

using detail::RoundHalfEven;

// `length` * numerator / denominator, halves to even, at least 1; formed in 64 bits.
int Scaled(int length, int numerator, int denominator) {
    // The floor of 1 keeps a thin side from vanishing: a 4000 x 10 image with its long side made
    // 100 would get a height of 0.25, which rounds to 0, so 1.
    return std::max(1, RoundHalfEven(double(std::int64_t(length) * numerator) / denominator));
}

// The source scaled so that its width becomes `width` (height following), or its height `height`.
QSize ByWidth(QSize source, int width) { return {width, Scaled(source.height(), width, source.width())}; }
// Both helpers divide by a source side, so they are only reached with a non-empty source.
QSize ByHeight(QSize source, int height) { return {Scaled(source.width(), height, source.height()), height}; }

}  // namespace

bool IsBoxMode(ResizeMode mode) {
    return mode == ResizeMode::Fit || mode == ResizeMode::LongSide || mode == ResizeMode::ShortSide ||
           mode == ResizeMode::Fill;
}

std::optional<ResizeMode> BoxModeFromName(const QString& name) {
    for (const BoxModeName& entry : kBoxModeNames)
        if (name.trimmed().compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) return entry.mode;
    return std::nullopt;
}

QString NameOf(ResizeMode boxMode) {
    for (const BoxModeName& entry : kBoxModeNames)
        if (entry.mode == boxMode) return QString::fromLatin1(entry.name);
    // A mode outside the name table gives an empty name.
    return {};
}

std::optional<QString> ResizeRefusal(const ResizeParams& params) {
    switch (params.mode) {
        case ResizeMode::Fit:
        case ResizeMode::Fill:
            if (params.width < 1 || params.height < 1)
                return QStringLiteral("The box to %1 needs a width and a height of at least 1 pixel (%2 x %3 given).")
                    .arg(NameOf(params.mode))
                    .arg(params.width)
                    .arg(params.height);
            return std::nullopt;
        case ResizeMode::LongSide:
        case ResizeMode::ShortSide:
            if (params.side < 1)
                return QStringLiteral("The %1 side needs a length of at least 1 pixel (%2 given).")
                    .arg(NameOf(params.mode))
                    .arg(params.side);
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

QSize BoxTarget(QSize source, const ResizeParams& params) {
    // The refusal comes before the empty-source check, so a bad request throws even for an empty
    // image.
    if (const std::optional<QString> refusal = ResizeRefusal(params)) throw Error(*refusal);
    if (source.isEmpty()) return source;
    const int w = source.width();
    const int h = source.height();
    // Whether the width decides the scale: compare width / w with height / h without division.
    const auto widthDecides = [&](bool smallerScale) {
        const std::int64_t across = std::int64_t(params.width) * h;
        const std::int64_t down = std::int64_t(params.height) * w;
        // Fit takes the smaller scale so the whole image fits; Fill takes the larger so the box is
        // covered. Example, box 800 x 600 and source 4000 x 2000: 800 x 2000 = 1.6M against 600 x
        // 4000 = 2.4M, so Fit goes by width to 800 x 400 and Fill by height to 1200 x 600.
        return smallerScale ? across <= down : across >= down;
    };
    QSize target;
    bool enlarges = false;
    switch (params.mode) {
        case ResizeMode::Fit:
            target = widthDecides(true) ? ByWidth(source, params.width) : ByHeight(source, params.height);
            // Fit enlarges only when both sides are below the box; Fill enlarges when either is,
            // since covering the box then needs growth.
            enlarges = w < params.width && h < params.height;
            break;
        case ResizeMode::Fill:
            target = widthDecides(false) ? ByWidth(source, params.width) : ByHeight(source, params.height);
            enlarges = w < params.width || h < params.height;
            break;
        case ResizeMode::LongSide:
            target = w >= h ? ByWidth(source, params.side) : ByHeight(source, params.side);
            enlarges = std::max(w, h) < params.side;
            break;
        case ResizeMode::ShortSide:
            target = w <= h ? ByWidth(source, params.side) : ByHeight(source, params.side);
            enlarges = std::min(w, h) < params.side;
            break;
        default:
            return source;
    }
    return enlarges && ShrinksOnly(params) ? source : target;
}

QRect FillCut(QSize scaled, const ResizeParams& params) {
    if (params.mode != ResizeMode::Fill) return QRect(QPoint(0, 0), scaled);
    const QSize kept = scaled.boundedTo(QSize(params.width, params.height));
    // The excess is halved and rounded down, so an odd pixel falls to the right or bottom: 1200 x
    // 600 cut to 800 x 600 starts at x 200. A scaled size below the box, as from a shrink-only
    // Fill, is kept whole at the origin.
    return QRect(QPoint((scaled.width() - kept.width()) / 2, (scaled.height() - kept.height()) / 2), kept);
}

}  // namespace tolvane::imaging::ops
