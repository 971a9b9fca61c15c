/*
 * Gathers the parameter descriptions into one table per operation, in the order its window shows
 * them. Each table is handed out as a span over a static array, and AllOperationParameters joins
 * them once. helpText adds the range and the default to the help line only for numbers with a real
 * range.
 */
#include "core/settings/OperationParameters.h"

#include <vector>

namespace tolvane::settings {

namespace {

using namespace parameters;

// The entries point at the header's inline constexpr objects, so one pointer identifies one
// parameter across the whole program.
const OperationParameter* const kResize[] = {
    &kResizeByWidthAndHeight, &kResizeWidth, &kResizeHeight,     &kResizeKeepRatio, &kResizePercentage,
    &kResizeBoxMode,          &kResizeSide,  &kResizeShrinkOnly, &kResizeEnlarge,   &kResizeFilter};
const OperationParameter* const kRotateAll[] = {&kRotate, &kRotateClockwise, &kRotateAngle, &kMirrorHorizontal};
const OperationParameter* const kStamp[] = {&kStampDate, &kStampTime, &kStampFromPhoto, &kStampFont,   &kStampColor,
                                            &kStampSize, &kStampX,    &kStampY,         &kStampAnchor, &kStampMargin};
const OperationParameter* const kWatermark[] = {&kWatermarkWeight, &kWatermarkCenter, &kWatermarkX,
                                                &kWatermarkY,      &kWatermarkAnchor, &kWatermarkMargin,
                                                &kWatermarkScale,  &kWatermarkTile,   &kWatermarkSpacing};
const OperationParameter* const kCrop[] = {&kCropMode,   &kCropX,     &kCropY,      &kCropWidth,
                                           &kCropHeight, &kCropRatio, &kCropAnchor, &kCropTolerance};
const OperationParameter* const kCanvas[] = {&kCanvasMode,  &kCanvasWidth, &kCanvasHeight,
                                             &kCanvasRatio, &kCanvasColor, &kCanvasAnchor};
const OperationParameter* const kConvert[] = {&kConvertFormat};
const OperationParameter* const kRename[] = {&kRenamePattern};

}  // namespace

bool OperationParameter::limited() const {
    // Flags (0 to 1) and texts (0 to 0) never count. A number counts when either bound differs
    // from its sentinel, so kStampSize (1 to 99) is limited and kResizeWidth is not.
    return (type == ParameterType::Integer || type == ParameterType::Number) &&
           (minimum != kNoMinimum || maximum != kNoMaximum);
}

QString OperationParameter::helpText() const {
    const QString line = QString::fromLatin1(help);
    if (!limited()) return line;
    // kStampSize gives "the size in points (1 to 99, default 12)". The default is the stored text
    // as it is.
    return QStringLiteral("%1 (%2 to %3, default %4)").arg(line).arg(minimum).arg(maximum).arg(defaultValue());
}

std::span<const OperationParameter* const> ResizeParameters() { return kResize; }
std::span<const OperationParameter* const> RotateParameters() { return kRotateAll; }
std::span<const OperationParameter* const> StampParameters() { return kStamp; }
std::span<const OperationParameter* const> WatermarkParameters() { return kWatermark; }
std::span<const OperationParameter* const> CropParameters() { return kCrop; }
std::span<const OperationParameter* const> CanvasParameters() { return kCanvas; }
std::span<const OperationParameter* const> ConvertParameters() { return kConvert; }
std::span<const OperationParameter* const> RenameParameters() { return kRename; }
std::span<const OperationParameter* const> AllOperationParameters() {
    // Built once, on the first call, and kept for the program's life, so the returned span stays
    // valid. Option names repeat across operations (x, anchor, mode), so this list cannot be keyed
    // by option alone.
    static const std::vector<const OperationParameter*> all = [] {
        std::vector<const OperationParameter*> joined;
        for (const auto table : {ResizeParameters(), RotateParameters(), StampParameters(), WatermarkParameters(),
                                 CropParameters(), CanvasParameters(), ConvertParameters(), RenameParameters()})
            joined.insert(joined.end(), table.begin(), table.end());
        return joined;
    }();
    return all;
}

}  // namespace tolvane::settings
