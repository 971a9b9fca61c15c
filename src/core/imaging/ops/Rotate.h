#pragma once
// Rotation by any angle. Quarter turns (multiples of 90, 0 and 360 included) are exact
// pixel permutations that keep the depth; other angles give a 24-bit image on a canvas
// grown to hold the whole turned picture, sampled bilinearly, with the uncovered corners
// filled with a background colour.

#include <QColor>
#include <QImage>

namespace tolvane::imaging::ops {

// The toolkit's button-face colour when a QGuiApplication exists, else #F0F0F0. Call it on
// the GUI thread (or before starting workers) and hand the colour to the operations.
QColor DefaultButtonFace();

// The anticlockwise angle a run hands to RotateImage: 360 - a for clockwise, else a.
double AnticlockwiseAngle(double angle, bool clockwise);

struct RotateParams {
    double angle = 90;  // degrees, fraction kept
    bool clockwise = true;
    QColor background = QColor(0xF0, 0xF0, 0xF0);
};

// Turns `image` anticlockwise by `anticlockwiseDegrees` (negative turns clockwise).
QImage RotateImage(const QImage& image, double anticlockwiseDegrees, QColor background = QColor(0xF0, 0xF0, 0xF0));

// The run's rotation: RotateImage with AnticlockwiseAngle(params.angle, params.clockwise).
QImage RotateImage(const QImage& image, const RotateParams& params);

}  // namespace tolvane::imaging::ops
