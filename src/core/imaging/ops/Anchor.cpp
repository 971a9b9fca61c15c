/*
 * Converts anchor names and margin text to values and back, and places an item by them. Across and
 * Down split each anchor into a horizontal and a vertical edge choice. MarginPixels turns the
 * margin into pixels per axis, and Place computes one coordinate from those. AnchoredOrigin checks
 * the margin and combines one Place call per axis; Custom returns (0, 0) before any check.
 */
#include "core/imaging/ops/Anchor.h"

#include "core/common/Error.h"
#include "core/imaging/ops/PixelLayout.h"

namespace tolvane::imaging::ops {

namespace {

// Custom comes first, so NameOf falls back to its name for a value that is not listed.
constexpr AnchorName kAnchorNames[] = {
    {Anchor::Custom, "custom"}, {Anchor::TopLeft, "top-left"},
    {Anchor::Top, "top"},       {Anchor::TopRight, "top-right"},
    {Anchor::Left, "left"},     {Anchor::Center, "center"},
    {Anchor::Right, "right"},   {Anchor::BottomLeft, "bottom-left"},
    {Anchor::Bottom, "bottom"}, {Anchor::BottomRight, "bottom-right"},
};

// -1: the low edge (left, top), 0: centred, 1: the high edge (right, bottom).
int Across(Anchor anchor) {
    switch (anchor) {
        case Anchor::TopLeft:
        case Anchor::Left:
        case Anchor::BottomLeft:
            return -1;
        case Anchor::TopRight:
        case Anchor::Right:
        case Anchor::BottomRight:
            return 1;
        default:
            return 0;
    }
}

int Down(Anchor anchor) {
    switch (anchor) {
        case Anchor::TopLeft:
        case Anchor::Top:
        case Anchor::TopRight:
            return -1;
        case Anchor::BottomLeft:
        case Anchor::Bottom:
        case Anchor::BottomRight:
            return 1;
        default:
            return 0;
    }
}

// Formed in 64 bits: a picture's side times its item's never wraps.
int Place(int picture, int item, int margin, int edge) {
    // Example: with a picture of 100, an item of 30 and a margin of 5, the low edge gives 5, the
    // high edge 65 (100 - 30 - 5), and centring 35, where the margin is ignored. A leftover of 71
    // gives 35, leaving the odd pixel on the right or bottom. An item larger than the picture
    // gives a negative origin.
    if (edge < 0) return margin;
    if (edge > 0) return int(qint64(picture) - item - margin);
    return int((qint64(picture) - item) / 2);
}

}  // namespace

std::span<const AnchorName> AnchorNames() { return kAnchorNames; }

std::optional<Anchor> AnchorFromName(const QString& name) {
    // Surrounding spaces are ignored, so " Bottom-Right " matches.
    for (const AnchorName& entry : kAnchorNames)
        if (name.trimmed().compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) return entry.anchor;
    return std::nullopt;
}

QString NameOf(Anchor anchor) {
    for (const AnchorName& entry : kAnchorNames)
        if (entry.anchor == anchor) return QString::fromLatin1(entry.name);
    return QString::fromLatin1(kAnchorNames[0].name);
}

// A trailing % marks a percentage, and spaces before the % are allowed, so "2.5 %" is 2.5 percent.
// The test !(value >= 0) refuses NaN as well. Pixels must be whole: 12 passes and 12.5 is refused,
// but 12.5% is accepted. The 1e9 cap keeps the qint64 cast in range.
std::optional<Margin> ParseMargin(const QString& text) {
    QString digits = text.trimmed();
    Margin margin;
    if (digits.endsWith(QLatin1Char('%'))) {
        margin.percent = true;
        digits.chop(1);
    }
    bool ok = false;
    margin.value = digits.trimmed().toDouble(&ok);
    if (!ok || !(margin.value >= 0) || (margin.percent && margin.value > 100) || margin.value > 1e9)
        return std::nullopt;
    if (!margin.percent && margin.value != double(qint64(margin.value))) return std::nullopt;  // whole pixels
    return margin;
}

QString MarginText(const Margin& margin) {
    return QString::number(margin.value) + (margin.percent ? QStringLiteral("%") : QString());
}

std::optional<QString> AnchorRefusal(Anchor anchor, const Margin& margin) {
    if (anchor == Anchor::Custom) return std::nullopt;
    // Checks only the sign, which NaN also fails, and the 100% cap; whole pixels are left to
    // ParseMargin.
    if (!(margin.value >= 0) || (margin.percent && margin.value > 100))
        return QStringLiteral("The margin needs whole pixels or a percentage from 0 to 100 (12 or 2%).");
    return std::nullopt;
}

QSize MarginPixels(QSize picture, const Margin& margin) {
    // Pixel margins are cast to int. Percentages round half to even on each axis: 2% of a 1025 by
    // 75 picture is 20.5 and 1.5, which become 20 and 2.
    if (!margin.percent) return {int(margin.value), int(margin.value)};
    return {detail::RoundHalfEven(picture.width() * margin.value / 100.0),
            detail::RoundHalfEven(picture.height() * margin.value / 100.0)};
}

QPoint AnchoredOrigin(QSize picture, QSize item, Anchor anchor, const Margin& margin) {
    if (anchor == Anchor::Custom) return {0, 0};
    if (const std::optional<QString> refusal = AnchorRefusal(anchor, margin)) throw Error(*refusal);
    const QSize pixels = MarginPixels(picture, margin);
    // Only an axis that names an edge checks its margin, since centring ignores the margin. A
    // margin equal to the picture side is still allowed.
    if ((Across(anchor) != 0 && pixels.width() > picture.width()) ||
        (Down(anchor) != 0 && pixels.height() > picture.height()))
        throw Error(QStringLiteral("The margin of %1 lies beyond the %2 x %3 picture.")
                        .arg(MarginText(margin))
                        .arg(picture.width())
                        .arg(picture.height()));
    return {Place(picture.width(), item.width(), pixels.width(), Across(anchor)),
            Place(picture.height(), item.height(), pixels.height(), Down(anchor))};
}

}  // namespace tolvane::imaging::ops
