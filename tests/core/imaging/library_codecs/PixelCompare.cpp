/*
 * Measures how far two pictures differ, channel by channel, and runs GraphicsMagick and
 * ImageMagick to make reference files. SameShape guards both difference measures: a null or
 * mismatched pair records a test failure and yields 255, so no tolerance can pass. ForEachChannel
 * converts both pictures to 24-bit BGR and hands each absolute channel difference to a visitor,
 * which the maximum and mean fold into one number.
 */
#include "core/imaging/library_codecs/PixelCompare.h"

#include <gtest/gtest.h>

#include <QStandardPaths>
#include <cstdlib>

#include "support/TestFiles.h"

namespace tolvane::test {

namespace {

// Two pictures that cannot be compared pixel for pixel fail the test that compares them, and
// the difference reported is the largest there is, so that no bound on it can pass either.
bool SameShape(const QImage& a, const QImage& b) {
    if (!a.isNull() && !b.isNull() && a.size() == b.size()) return true;
    ADD_FAILURE() << "pictures of different sizes compared: " << a.width() << "x" << a.height()
                  << (a.isNull() ? " (null)" : "") << " and " << b.width() << "x" << b.height()
                  << (b.isNull() ? " (null)" : "");
    return false;
}

template <typename Visit>
void ForEachChannel(const QImage& a, const QImage& b, Visit visit) {
    const QImage x = a.convertToFormat(QImage::Format_BGR888);
    const QImage y = b.convertToFormat(QImage::Format_BGR888);
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        // Stepping 3 × width bytes keeps any row padding out of the comparison; channels of 200
        // and 197 give 3.
        for (int i = 0; i < 3 * x.width(); ++i) visit(std::abs(int(p[i]) - int(q[i])));
    }
}

}  // namespace

int MaxChannelDifference(const QImage& a, const QImage& b) {
    if (!SameShape(a, b)) return 255;
    int worst = 0;
    ForEachChannel(a, b, [&](int d) { worst = std::max(worst, d); });
    return worst;
}

double MeanChannelDifference(const QImage& a, const QImage& b) {
    if (!SameShape(a, b)) return 255.0;
    double sum = 0;
    ForEachChannel(a, b, [&](int d) { sum += d; });
    // Each pixel counts three channels, e.g. a 2x1 pair whose differences total 12 gives 12 / 6 =
    // 2.0.
    return sum / (3.0 * a.width() * a.height());
}

QImage DecodeWithGmAsRgb(const QString& path) {
    QByteArray ppm;
    // "[0]" asks for the first frame or layer only.
    if (RunProgram(QStringLiteral("gm"),
                   {QStringLiteral("convert"), path + QStringLiteral("[0]"), QStringLiteral("-colorspace"),
                    QStringLiteral("RGB"), QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("ppm:-")},
                   &ppm) != 0)
        return {};
    return QImage::fromData(ppm, "PPM").convertToFormat(QImage::Format_BGR888);
}

bool RunImageMagick(const QStringList& arguments) {
    // Decided once, on the first call; plain "convert" is used when the versioned name is not
    // found.
    static const QString program = QStandardPaths::findExecutable(QStringLiteral("convert-im6.q16")).isEmpty()
                                       ? QStringLiteral("convert")
                                       : QStringLiteral("convert-im6.q16");
    return RunProgram(program, arguments) == 0;
}

}  // namespace tolvane::test
