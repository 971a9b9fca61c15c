#include "core/imaging/ops/DateStamp.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QStringList>
#include <mutex>

#include "core/common/Error.h"

namespace tolvane::imaging::ops {

namespace {

// Results never depend on the screen: points are converted at a fixed 96 per inch.
constexpr int kPixelsPerInch = 96;
constexpr int kPointsPerInch = 72;

// The font database is shared state; stamps may be drawn on several workers at once, so
// the family list is read once, under a lock, and looked up from there.
std::mutex& FontLock() {
    static std::mutex lock;
    return lock;
}

bool HasGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

QString StampText(const QString& date, const QString& time) { return date + QStringLiteral("     ") + time; }

QColor ColorFromColorRef(std::uint32_t colorRef) {
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

std::uint32_t ColorRefFromColor(const QColor& color) {
    return std::uint32_t(color.red()) | (std::uint32_t(color.green()) << 8) | (std::uint32_t(color.blue()) << 16);
}

int PointsToPixels(int points) {
    // points * 4 / 3 never ends in a half, so plain rounding is also halves-to-even.
    const long long scaled =
        (static_cast<long long>(points) * kPixelsPerInch * 2 + kPointsPerInch) / (kPointsPerInch * 2);
    return scaled < 1 ? 1 : scaled > 100000 ? 100000 : int(scaled);
}

QString ResolveFontFamily(const QString& family) {
    if (!HasGuiApplication()) throw Error(QStringLiteral("Fonts are not available without the graphical environment."));
    std::lock_guard<std::mutex> guard(FontLock());
    static const QStringList installed = QFontDatabase::families();
    if (!family.isEmpty()) {
        for (const QString& candidate : installed)
            if (candidate.compare(family, Qt::CaseInsensitive) == 0) return candidate;
    }
    return QGuiApplication::font().family();
}

QImage DrawDateStamp(QImage image, const DateStampParams& params) {
    if (image.isNull()) return image;
    if (!HasGuiApplication())
        throw Error(QStringLiteral("The date and time stamp needs the graphical environment to draw text."));
    // A picture with transparency keeps it: the text is drawn over it as over any other.
    if (image.format() != QImage::Format_BGR888 && image.format() != QImage::Format_ARGB32) {
        image = image.convertToFormat(QImage::Format_BGR888);
        if (image.isNull()) throw Error(QStringLiteral("Not enough memory to draw the date and time stamp."));
    }
    // Text starting right of or below the image shows nothing (and far offsets must not
    // overflow the baseline arithmetic below).
    if (params.anchor == Anchor::Custom && (params.x >= image.width() || params.y >= image.height())) return image;
    QFont font(ResolveFontFamily(params.fontFamily));
    font.setPixelSize(PointsToPixels(params.pointSize));
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    const QString text = StampText(params.date, params.time);
    const QFontMetrics metrics(font);
    QPoint origin(params.x, params.y);
    if (params.anchor != Anchor::Custom)
        origin = AnchoredOrigin(image.size(), QSize(metrics.horizontalAdvance(text), metrics.height()), params.anchor,
                                params.margin);

    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(ColorFromColorRef(params.colorRef));
    painter.setBrush(Qt::NoBrush);
    painter.setBackgroundMode(Qt::TransparentMode);
    // (x, y) is the top-left corner of the text cell; Qt places text by its baseline.
    painter.drawText(QPoint(origin.x(), origin.y() + metrics.ascent()), text);
    painter.end();
    return image;
}

}  // namespace tolvane::imaging::ops
