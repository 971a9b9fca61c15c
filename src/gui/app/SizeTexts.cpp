/*
 * Builds the size texts and the progress position with integer arithmetic. Kilobyte tenths and bar
 * positions are rounded by DivideRoundingHalfToEven.
 */
#include "gui/app/SizeTexts.h"

#include "core/common/FileSystem.h"
#include "core/imaging/ImageFiles.h"
#include "gui/common/ShownImageReading.h"

namespace tolvane::gui {

namespace {

// numerator / denominator rounded to the nearest integer, halves to even (both >= 0).
std::int64_t DivideRoundingHalfToEven(std::int64_t numerator, std::int64_t denominator) {
    std::int64_t quotient = numerator / denominator;
    const std::int64_t twiceRemainder = 2 * (numerator % denominator);
    // A remainder above half rounds up, and exactly half rounds up only from an odd quotient: 3/2
    // gives 2, and 5/2 gives 2.
    if (twiceRemainder > denominator || (twiceRemainder == denominator && quotient % 2 != 0)) ++quotient;
    return quotient;
}

}  // namespace

QString ImageSizeText(int width, int height) { return QStringLiteral("%1 * %2").arg(width).arg(height); }

QString ImageSizeText(const QString& fullPath) {
    // Anything that is not a regular file gives an empty text without its header being read.
    if (!IsRegularFile(fullPath)) return {};
    try {
        const imaging::ImageInfo info = imaging::ReadImageInfo(fullPath, ShownImageReadOptions());
        return ImageSizeText(info.width, info.height);
    } catch (const std::exception&) {
        return {};  // not an image we can read: the cell stays empty
    }
}

QString KilobytesWithOneDecimal(std::int64_t bytes, const QLocale& locale) {
    // Negative sizes count as 0. For 1536 bytes, 15360/1024 gives 15 tenths, which are shown as 1,
    // the decimal point, then 5.
    const std::int64_t tenths = DivideRoundingHalfToEven(std::max<std::int64_t>(bytes, 0) * 10, 1024);
    return QString::number(tenths / 10) + locale.decimalPoint() + QString::number(tenths % 10) + QStringLiteral(" KB");
}

QString FileSizeText(const QString& fullPath, const QLocale& locale) {
    const qint64 size = RegularFileSize(fullPath);
    if (size < 0) return {};
    return KilobytesWithOneDecimal(size, locale);
}

QString WholeKilobytesText(std::int64_t bytes) {
    // 500 bytes give 1 KB, 2047 give 1 KB and 0 gives 0 KB.
    const std::int64_t kilobytes = (bytes > 0 && bytes < 1024) ? 1 : std::max<std::int64_t>(bytes, 0) / 1024;
    return QString::number(kilobytes) + QStringLiteral(" KB");
}

int ProgressPosition(std::int64_t index, std::int64_t count) {
    if (count <= 1 || index >= count - 1) return 100;
    if (index <= 0) return 0;
    // 1 of 5 gives 100/4 = 25. 1 of 9 gives 100/8 = 12.5, which rounds to 12 because halves go to
    // even.
    return static_cast<int>(DivideRoundingHalfToEven(index * 100, count - 1));
}

}  // namespace tolvane::gui
