#pragma once
// Rotation by any angle. Quarter turns (multiples of 90, 0 and 360 included) are exact
// pixel permutations that keep the depth; other angles give a 24-bit image on a canvas
// grown to hold the whole turned picture, sampled bilinearly, with the uncovered corners
// filled with a background colour.

#include <QColor>
#include <QImage>

namespace tolvane::imaging::ops {

// What fills the corners a free turn uncovers: the classic button-face grey, the same for the
// windows and the command line whatever the look of the desktop, so that a result never
// depends on where it was made.
inline constexpr QRgb kFreeTurnFill = 0xFFF0F0F0;

// The anticlockwise angle a run hands to RotateImage: 360 - a for clockwise, else a.
double AnticlockwiseAngle(double angle, bool clockwise);

struct RotateParams {
    double angle = 90;  // degrees, fraction kept
    bool clockwise = true;
    QColor background = QColor::fromRgb(kFreeTurnFill);
};

// Turns `image` anticlockwise by `anticlockwiseDegrees` (negative turns clockwise).
QImage RotateImage(const QImage& image, double anticlockwiseDegrees,
                   QColor background = QColor::fromRgb(kFreeTurnFill));

// The run's rotation: RotateImage with AnticlockwiseAngle(params.angle, params.clockwise).
QImage RotateImage(const QImage& image, const RotateParams& params);

}  // namespace tolvane::imaging::ops
