#pragma once
// Pixel comparison and reference tools shared by the image-format tests.

#include <QImage>
#include <QString>
#include <QStringList>

namespace tolvane::test {

// Largest difference of any colour channel between two images of the same size, both
// compared as 24-bit colour. Images of different sizes (or a null one) fail the calling test
// and give 255, the largest difference there is.
int MaxChannelDifference(const QImage& a, const QImage& b);
// Mean absolute channel difference (same conditions, 255 on mismatch).
double MeanChannelDifference(const QImage& a, const QImage& b);

// GraphicsMagick's decode converted to RGB first (its PPM output of a CMYK file would
// otherwise carry the C, M, Y channels); null on failure.
QImage DecodeWithGmAsRgb(const QString& path);

// Runs ImageMagick's convert (the real one, by its versioned name when installed) with
// `arguments`; true on success.
bool RunImageMagick(const QStringList& arguments);

}  // namespace tolvane::test
