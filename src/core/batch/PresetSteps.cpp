/*
 * Builds the advanced steps a preset stands for, reading each stored field the way the window's
 * fields would. Numbers are clamped to their field's range, unknown names fall back to a fixed
 * choice, and custom anchors are turned into Center where a step does not allow them. The stamp
 * font is resolved through one case-insensitive sorted list of installed families, which both the
 * position lookup and the family lookup rebuild on each call, so they agree on the order.
 */
#include "core/batch/PresetSteps.h"

#include <QDateTime>
#include <QFontDatabase>
#include <algorithm>

#include "core/imaging/OutputFormats.h"
#include "core/imaging/PhotoDate.h"
#include "core/imaging/ops/Anchor.h"
#include "core/imaging/ops/ResampleFilterNames.h"
#include "core/imaging/ops/ResizeBox.h"

namespace tolvane::batch {

namespace {

namespace ops = imaging::ops;
namespace parameters = settings::parameters;

// A number as its field keeps it: text that is not a number reads 0, then the field's range.
int Kept(const settings::OperationParameter& parameter, long long value) {
    // Clamps before narrowing to int, so a huge stored value becomes the field's maximum and never
    // wraps.
    return static_cast<int>(std::clamp<long long>(value, parameter.minimum, parameter.maximum));
}
int Kept(const settings::OperationParameter& parameter, const QString& text) {
    // Trimming lets " 640 " read 640, while text such as "640px" fails toLongLong as a whole and
    // reads 0, which the clamp then lifts to the minimum.
    return Kept(parameter, text.trimmed().toLongLong());
}

ops::AdvancedResizeParams ResizeOf(const settings::OperationPreferences& p) {
    ops::AdvancedResizeParams params;
    params.mode = p.resizeByWidthAndHeight ? ops::ResizeMode::WidthHeight : ops::ResizeMode::Percentage;
    // A box mode, when one is stored, stands before the older width-and-height choice.
    const std::optional<ops::ResizeMode> box = ops::BoxModeFromName(p.resizeBoxMode);
    if (box) params.mode = *box;
    params.width = Kept(parameters::kResizeWidth, p.resizeWidth);
    params.height = Kept(parameters::kResizeHeight, p.resizeHeight);
    params.preserveRatio = p.resizePreserveRatio;
    params.percentage = Kept(parameters::kResizePercentage, p.resizePercentage);
    // An unknown filter name gets the first entry of the filter names list.
    params.filter = ops::ResampleFilterFromName(p.resizeFilter).value_or(ops::ResampleFilterNames().front().filter);
    params.side = Kept(parameters::kResizeSide, p.resizeSide);
    const QString shrink = p.resizeShrinkOnly.trimmed();
    // Empty text keeps the default of the params type. Any other text except "1" turns shrink-only
    // off.
    if (!shrink.isEmpty()) params.shrinkOnly = shrink == QLatin1String("1");
    return params;
}

RotateOrMirror RotateOf(const settings::OperationPreferences& p) {
    // With rotate off the step is a mirror, and horizontal off means vertical.
    if (!p.rotate) return {p.mirrorHorizontal ? ops::MirrorDirection::Horizontal : ops::MirrorDirection::Vertical};
    ops::RotateParams params;
    // Non-numeric text reads 0.0 before the clamp, like the integer fields.
    params.angle = std::clamp<double>(p.rotateAngle.trimmed().toDouble(), parameters::kRotateAngle.minimum,
                                      parameters::kRotateAngle.maximum);
    params.clockwise = p.rotateClockwise;
    return {params};
}

ops::DateStampParams StampOf(const settings::OperationPreferences& p, int fontPosition) {
    ops::DateStampParams params;
    // The stamp text is the current date and time, taken when the steps are built, so two calls
    // can give different stamps.
    const QDateTime now = QDateTime::currentDateTime();
    params.date = imaging::StampDateText(now.date());
    params.time = imaging::StampTimeText(now.time());
    params.fontFamily = StampFontFamilyAt(fontPosition);
    params.pointSize = Kept(parameters::kStampSize, p.dateTimeSize);
    // The stored value goes to a colour and back, so the params hold it in the form
    // ColorRefFromColor produces.
    params.colorRef = ops::ColorRefFromColor(ops::ColorFromColorRef(static_cast<std::uint32_t>(p.dateTimeColor)));
    params.x = Kept(parameters::kStampX, p.dateTimeX);
    params.y = Kept(parameters::kStampY, p.dateTimeY);
    params.usePhotoDate = p.dateTimeFromPhoto;
    params.anchor = ops::AnchorFromName(p.dateTimeAnchor).value_or(ops::Anchor::Custom);
    // An unparsable margin becomes {-1, false}, which is left to the run's anchor check to judge.
    params.margin = ops::ParseMargin(p.dateTimeMargin).value_or(ops::Margin{-1, false});
    return params;
}

AdvancedWatermark WatermarkOf(const settings::Preset& preset) {
    const settings::OperationPreferences& p = preset.preferences;
    AdvancedWatermark mark;
    mark.file = preset.watermarkFile;
    // Center placement when the stored flag is set; otherwise the x and y below place the mark.
    mark.params.placement = p.watermarkCenter ? ops::WatermarkPlacement::Center : ops::WatermarkPlacement::Custom;
    mark.params.x = Kept(parameters::kWatermarkX, p.watermarkX);
    mark.params.y = Kept(parameters::kWatermarkY, p.watermarkY);
    mark.params.weight = Kept(parameters::kWatermarkWeight, p.watermarkTransparency);
    mark.params.anchor = ops::AnchorFromName(p.watermarkAnchor).value_or(ops::Anchor::Custom);
    mark.params.margin = ops::ParseMargin(p.watermarkMargin).value_or(ops::Margin{-1, false});
    mark.params.scalePercent = Kept(parameters::kWatermarkScale, p.watermarkScale);
    mark.params.tiled = p.watermarkTile;
    mark.params.spacing = Kept(parameters::kWatermarkSpacing, p.watermarkSpacing);
    return mark;
}

ops::CropParams CropOf(const settings::OperationPreferences& p) {
    ops::CropParams params;
    const QString mode = p.cropMode.trimmed().toLower();
    // The mode text is trimmed and lower-cased, and anything other than "rect", "size" or "trim"
    // means Ratio.
    params.mode = mode == QLatin1String("rect")   ? ops::CropMode::Rectangle
                  : mode == QLatin1String("size") ? ops::CropMode::Size
                  : mode == QLatin1String("trim") ? ops::CropMode::Trim
                                                  : ops::CropMode::Ratio;
    params.x = Kept(parameters::kCropX, p.cropX);
    params.y = Kept(parameters::kCropY, p.cropY);
    params.width = Kept(parameters::kCropWidth, p.cropWidth);
    params.height = Kept(parameters::kCropHeight, p.cropHeight);
    // An unparsable ratio becomes 0:0 rather than a default shape.
    params.ratio = ops::ParseAspectRatio(p.cropRatio).value_or(ops::AspectRatio{0, 0});
    params.anchor = ops::AnchorFromName(p.cropAnchor).value_or(ops::Anchor::Center);
    // A crop has no custom anchor: both an unknown name and Custom end up as Center.
    if (params.anchor == ops::Anchor::Custom) params.anchor = ops::Anchor::Center;
    params.tolerance = Kept(parameters::kCropTolerance, p.cropTolerance);
    return params;
}

ops::CanvasParams CanvasOf(const settings::OperationPreferences& p) {
    ops::CanvasParams params;
    params.mode =
        p.canvasMode.trimmed().toLower() == QLatin1String("size") ? ops::CanvasMode::Size : ops::CanvasMode::Ratio;
    params.width = Kept(parameters::kCanvasWidth, p.canvasWidth);
    params.height = Kept(parameters::kCanvasHeight, p.canvasHeight);
    params.ratio = ops::ParseAspectRatio(p.canvasRatio).value_or(ops::AspectRatio{0, 0});
    // RRGGBB, as the field takes it; anything else is no colour, which the run refuses.
    const QString digits = p.canvasColor.trimmed();
    // Exactly six hex digits are needed. "FF8800" gives 0xFF8800, while "#FF8800" has seven
    // characters and gives an invalid QColor.
    bool ok = digits.size() == 6;
    const uint rgb = ok ? digits.toUInt(&ok, 16) : 0;
    params.colour = ok ? QColor::fromRgb(rgb) : QColor();
    params.anchor = ops::AnchorFromName(p.canvasAnchor).value_or(ops::Anchor::Center);
    if (params.anchor == ops::Anchor::Custom) params.anchor = ops::Anchor::Center;
    return params;
}

QString ConvertOf(const settings::OperationPreferences& p) {
    int index = imaging::OutputFormatIndexOf(p.convertFormat.trimmed());
    // An unknown format, or an index at or past the custom extension entry, falls back to the
    // first output format, so a custom extension is never used here.
    if (index < 0 || index >= imaging::kCustomExtensionIndex) index = 0;
    return imaging::OutputExtensionAt(index);
}

QStringList SortedFamilies() {
    // Needs a QGuiApplication. The list is rebuilt on every call, so it follows the fonts
    // installed at that moment.
    QStringList families = QFontDatabase::families();
    std::sort(families.begin(), families.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return families;
}

}  // namespace

std::optional<int> StampFontPositionOf(const QString& family) {
    // An empty family name never matches, even if an installed family were listed as empty.
    if (family.isEmpty()) return std::nullopt;
    const qsizetype position = SortedFamilies().indexOf(family);
    if (position < 0) return std::nullopt;
    return static_cast<int>(position);
}

int PresetStampFontPosition(const settings::Preset& preset) {
    // The stored family name wins when it is installed, so the preset keeps its font even if the
    // installed list has shifted; otherwise the stored position is used.
    return StampFontPositionOf(preset.dateTimeFontFamily).value_or(preset.preferences.dateTimeFont);
}

QString StampFontFamilyAt(int position) {
    const QStringList families = SortedFamilies();
    if (families.isEmpty()) return {};
    // Positions past the end give the last family and positions below -1 the first, so any integer
    // yields a family when fonts exist.
    if (position >= families.size()) return families.last();
    if (position < -1) return families.first();
    if (position >= 0) return families.at(position);
    const QString classic = QStringLiteral("MS Sans Serif");
    // Position -1 without the classic family installed gives an empty name, meaning the
    // application's default font.
    return families.contains(classic) ? classic : QString();
}

// Only ticked steps are filled in; unticked ones stay unset and are skipped by the run.
AdvancedSteps PresetSteps(const settings::Preset& preset) {
    const settings::OperationPreferences& p = preset.preferences;
    AdvancedSteps steps;
    if (preset.rotate) steps.rotateOrMirror = RotateOf(p);
    if (preset.crop) steps.crop = CropOf(p);
    if (preset.resize) steps.resize = ResizeOf(p);
    if (preset.canvas) steps.canvas = CanvasOf(p);
    // The font position is resolved here so that the family name stored in the preset takes part.
    if (preset.dateTime) steps.stamp = StampOf(p, PresetStampFontPosition(preset));
    if (preset.watermark) steps.watermark = WatermarkOf(preset);
    if (preset.convert) steps.convertExtension = ConvertOf(p);
    return steps;
}

}  // namespace tolvane::batch
