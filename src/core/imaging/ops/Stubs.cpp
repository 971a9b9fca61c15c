// Placeholders until the operations land.
#include "core/common/Error.h"
#include "core/imaging/ops/DateStamp.h"
#include "core/imaging/ops/Mirror.h"
#include "core/imaging/ops/Resize.h"
#include "core/imaging/ops/Rotate.h"
#include "core/imaging/ops/Thumbnail.h"
#include "core/imaging/ops/Watermark.h"

namespace tolvane::imaging::ops {
namespace {
// Marked [[noreturn]], so each function below that returns a value can end in this call without a
// return statement: it throws Error and control never comes back.
[[noreturn]] void NotYet() { throw Error(QStringLiteral("not built yet")); }
}  // namespace
QSize ComputeResizeTarget(QSize, const ResizeParams&) { NotYet(); }
QSize ComputeAdvancedResizeTarget(QSize, const AdvancedResizeParams&) { NotYet(); }
QSize ResolveResampleSize(QSize, QSize) { NotYet(); }
QImage ResizeNearest(const QImage&, QSize) { NotYet(); }
// The same opaque grey, 240 in each channel, as kFreeTurnFill and the thumbnail's default button
// face.
QColor DefaultButtonFace() { return QColor(0xF0, 0xF0, 0xF0); }
// A clockwise angle a becomes 360 - a anticlockwise, so 90 clockwise gives 270; 0 clockwise gives
// 360, a full turn.
double AnticlockwiseAngle(double angle, bool clockwise) { return clockwise ? 360.0 - angle : angle; }
QImage RotateImage(const QImage&, double, QColor) { NotYet(); }
QImage RotateImage(const QImage&, const RotateParams&) { NotYet(); }
QImage MirrorImage(const QImage&, MirrorDirection) { NotYet(); }
// Five spaces separate the date from the time, so an empty date leaves the text starting with five
// spaces.
QString StampText(const QString& date, const QString& time) { return date + QStringLiteral("     ") + time; }
QColor ColorFromColorRef(std::uint32_t) { NotYet(); }
std::uint32_t ColorRefFromColor(const QColor&) { NotYet(); }
int PointsToPixels(int) { NotYet(); }
QString ResolveFontFamily(const QString&) { NotYet(); }
QImage DrawDateStamp(QImage, const DateStampParams&) { NotYet(); }
QPoint WatermarkOrigin(QSize, QSize, const WatermarkParams&) { NotYet(); }
void BlendWatermark(QImage&, const QImage&, QPoint, int) { NotYet(); }
void ApplyWatermark(QImage&, const QImage&, const WatermarkParams&) { NotYet(); }
void DrawFrame3D(QImage&, int, int, int, int, FrameStyle) { NotYet(); }
QImage MakeThumbnail(const QImage&, QColor) { NotYet(); }
QImage MakeThumbnail(const QString&, QColor) { NotYet(); }
bool IsJpegName(const QString&) { NotYet(); }
}  // namespace tolvane::imaging::ops
